#pragma once

#include "app/kit/slipstate.h"
#include "platform/data/decimal.h"

#include <QString>

#include <optional>

// Pure rules of the transaction statement window: what a statement allows in its state, the
// texts of its state labels, the checks of a new statement, the delete questions and the small
// conversions the window shows. No widgets, no server.

namespace korvo {

// What the statement window shows beside the kit's lock (slipLock): the state labels, and
// whether "재전송" and "발주대비 납품조회" are shown.
struct SupStateDisplay
{
    bool resendVisible = false;      // "재전송": for statements that cannot be sent anew
    bool orderViewVisible = false;   // "발주대비 납품조회": when the day has statements
    QString laSupchk;                // green state label
    QString lblSup;                  // red notice label ("\r" between its lines)
};
SupStateDisplay supStateDisplay(const SlipLock &lock, const QString &state, const QString &refer,
                                bool dayHasSlips);

// A state that sent the statement to the buyer ("1", "5"), confirmed by the buyer ("0", "6"),
// mailed ("4").
bool isSentState(const QString &state);
bool isConfirmedState(const QString &state);

// "전표추가": the trimmed warehouse and customer codes must be there. The message, or nothing.
std::optional<QString> newStatementRefusal(const QString &scode, const QString &ccode);
// The confirmation text of "전표추가".
QString newStatementQuestion(const QString &sname, const QString &cname, int year, int month,
                             int day, const QString &number);

// The builder who orders only through order requests (its business number is a setting).
bool isOrderOnlyBuilder(const QString &cno, const QString &builderCno);

// What a line delete asks or refuses before it goes on.
struct DeleteStep
{
    enum Kind { Ask, Refuse };
    Kind kind = Ask;
    QString text;
    QString caption;
    QString cancelMessage;   // shown after No ("" shows nothing)
};
// Deleting one line of a statement (not the whole statement).
DeleteStep lineDeleteStep(const QString &state, const QString &basecode, bool orderOnlyBuilder);
// Deleting the whole statement.
DeleteStep slipDeleteStep(const QString &state, const QString &basecode);
// The question for a line already carried into a tax invoice, before it is deleted or repriced.
QString carriedLineQuestion(bool deleting);

// The order request behind a statement: "2024년 03월 05일 0001번", or "발주요청서가 없습니다."
QString orderRequestText(const QString &basecode);

// A line's amount: quantity times unit price, unrounded (a missing value counts as 0).
Decimal lineAmount(const Decimal &qty, const Decimal &upr);

// Prints: "출력할 전표가 선택되지 않았습니다" without a statement, "출력할 데이터가 없습니다."
// without lines, and the half page takes at most 10 lines.
std::optional<QString> printRefusal(bool slipOpen, int lineCount, bool halfPage);

}   // namespace korvo
