#pragma once

#include "platform/data/result.h"

#include <QString>

#include <array>

namespace korvo {

class AppContext;
class ClientDataSet;
class Connection;

// The key of one side of a slip-line link: warehouse (an estimate's site code), date, number,
// sub-contract code, customer code, material code, cost-item code.
using SlipLinkKeys = std::array<QString, 7>;

// The two-digit text of a slip kind ("07", "12").
QString slipKindText(int kind);

// Appends one relslip row (a line of a source slip carried into a line of a target slip) to
// the link dataset, an open dataset over relslip, and applies it at once. A blank sub-contract
// code is stored as "##########". Which of the sub-contract and customer columns a side gets
// follows its kind: 1-7 and 18-19 the sub-contract code, 8 the customer code, 9-17 both.
// A row the server refuses is returned as the error (and stays pending in the dataset).
Result<void> pSlipLink(AppContext &ctx, int sourceKind, const SlipLinkKeys &source,
                       double sourceLine, int targetKind, const SlipLinkKeys &target,
                       double targetLine, ClientDataSet &links);

// The same row written with a statement on the connection, for a caller that holds a work unit.
Result<void> insertSlipLink(Connection &conn, const QString &memberId, int sourceKind,
                            const SlipLinkKeys &source, double sourceLine, int targetKind,
                            const SlipLinkKeys &target, double targetLine);

// One line of a slip, as the links name it.
struct SlipLineRef
{
    QString scode;   // warehouse (site code of an estimate)
    QString date;
    QString no;
    QString stcode;   // material
    QString sno;      // line number
};

// What an entry window's line delete does with links, in one work unit on the connection:
// - as a target line of `kind`: its link rows are deleted, and the source line the first of
//   them names gets its carried-on flag back to "0" when no link to that source line remains;
// - as a source line (asSource): the links made from it are deleted.
// Estimates (8) name no warehouse. Errors roll the whole unit back and are returned.
Result<void> deleteLineLinks(Connection &conn, const QString &memberId, int kind,
                             const SlipLineRef &line, bool asTarget, bool asSource);

}   // namespace korvo
