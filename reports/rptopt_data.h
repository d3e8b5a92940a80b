#pragma once

// The report catalogue and a member's report options on the member's server: completing the
// option rows, the group, sub-report and total-kind lists, one option row and its writes,
// moving a group between the used and unused lists, the approval lines, the company row and
// the delivery lines of the export. Every value travels as a parameter.
#include "platform/data/result.h"
#include "reports/rptopt_rules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

class Connection;
class QueryResult;

struct RptCatalogueRow
{
    QString ricode, riname;
    RptKey key;
    QString riname1, riname2, riname3, riname4;
    QString risource, rifdate, ritdate, ricselect;
};

struct RptOptionRow
{
    QString member, ricode;
    QString rotitle;
    QString rolmargin, rotmargin, robmargin;   // millimetres as text; empty: not set
    QString roisono, ropsize;
    QString rosicode1, rosicode2;
    QString roposiso, roposename, ropospsize;
    QString rochk;   // "0" used, "1" unused
    bool operator==(const RptOptionRow &) const = default;
};

// One line of a list: its code (one level of the key) and name.
struct RptListRow
{
    QString c, g;   // the group of the row
    QString code;   // the level's own code (ricode2, ricode3 or ricode4)
    QString name;
};

struct RptApprovalLine
{
    QString siname;
    QStringList approvers;   // sdname in sdseq order
};

struct RptCompany
{
    QString ename;
    QByteArray elogo;
};

Result<QList<RptCatalogueRow>> readRptCatalogue(Connection &conn);
// Adds the member's missing option rows, one per catalogue row without one, with the defaults
// (title = report name, margins 10, paper "A4", places "0"/"1"/"2", in use); rows already there
// keep their values. Answers how many were added.
Result<int> completeRptOptions(Connection &conn, const QString &member);
// The member's groups of a list ("0" used, "1" unused) in the ticked categories ("X" for an
// unticked one), by category and group.
Result<QList<RptListRow>> readRptGroups(Connection &conn, const QString &member,
                                        const QString &listFlag, const QStringList &categories);
Result<QList<RptListRow>> readRptSubReports(Connection &conn, const QString &member,
                                            const QString &c, const QString &g);
Result<QList<RptListRow>> readRptTotalKinds(Connection &conn, const QString &member,
                                            const RptKey &key);
Result<std::optional<RptOptionRow>> readRptOption(Connection &conn, const QString &member,
                                                  const QString &ricode);
// Writes the editable columns of the row; a row that is no longer there is an error.
Result<void> saveRptOption(Connection &conn, const RptOptionRow &row);
// Moves every option row of the group (category + group, "204") of one list to the other, in
// one statement. Answers how many moved.
Result<int> moveRptGroup(Connection &conn, const QString &member, const QString &fromFlag,
                         const QString &prefix);
// The approvers of a line in use (empty for an empty code or a line not in use).
Result<RptApprovalLine> readRptApprovalLine(Connection &conn, const QString &member,
                                            const QString &sicode);
Result<RptCompany> readRptCompany(Connection &conn, const QString &member);

// The delivery lines of the export: the member's statements between the two keys (date +
// number), in the user's chosen warehouses and customers, by names (nameOrder) or codes first.
// Columns: id, scode, ssname, smccode, cname, smscode, stitem_stcode, stname, stsize, stunit,
// upr, nqty, nkumk, smdate, smno, sdremark.
Result<QueryResult> readRptDeliveryLines(Connection &conn, const QString &member,
                                         const QString &user, const QString &fromKey,
                                         const QString &toKey, bool nameOrder, bool zeroHidden);

}   // namespace korvo
