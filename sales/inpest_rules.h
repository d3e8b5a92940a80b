#pragma once

#include "sales/inpsup_rules.h"

#include <QString>

#include <optional>

// Pure rules of the estimate window: what an estimate allows in its state, its state labels,
// the new-estimate check and question, and the questions before lines are added or deleted.

namespace korvo {

// Estimates in state "3" (written) and "4" (e-mailed) are open for change; every other state
// (sent "1", confirmed "0", anything else) is locked.
bool estEditable(const QString &state);

// The green and red state labels of an estimate.
struct EstStateDisplay
{
    QString laEstchk;
    QString lblEst;
};
EstStateDisplay estStateDisplay(const QString &state);

// "전표추가": a customer code and a day must be there. The message, or nothing.
std::optional<QString> newEstimateRefusal(const QString &ccode, const QString &day);
// The confirmation text of "전표추가".
QString newEstimateQuestion(const QString &cname, int year, int month, int day,
                            const QString &number);

// Adding lines through the picker: what the window asks or refuses first.
struct AddLinesStep
{
    enum Kind { Go, Ask, Refuse };
    Kind kind = Go;
    QString text;
};
// `askMailed`: the question of an e-mailed estimate is still to be asked.
AddLinesStep estAddLinesStep(const QString &state, const QString &basecode, bool hasCustomer,
                             bool askMailed);

// Deleting one line (not the whole estimate), and the whole estimate.
DeleteStep estLineDeleteStep(const QString &state, const QString &basecode);
DeleteStep estSlipDeleteStep(const QString &state, const QString &basecode);

}   // namespace korvo
