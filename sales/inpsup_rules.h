#pragma once

#include "platform/data/decimal.h"

#include <QString>

#include <array>
#include <optional>

// Pure rules of the transaction statement window: what a statement allows in its state, the
// texts of its state labels, the checks of a new statement, the delete questions and the small
// conversions the window shows. No widgets, no server.

namespace korvo {

// What the lock rules look at for the current statement.
struct SupLockInput
{
    bool viewOnly = false;     // the menu entry's right is view only
    bool dayHasSlips = false;  // the day shows at least one statement
    QString date8;             // smdate of the current statement ("" on an empty day)
    bool dateOpen = true;      // the date is still open for entry
    QString state;             // smchk ("" on an empty day)
    bool hasHistory = false;   // the statement has sup2mast rows (opened by "수정")
    QString refer;             // smrefer ("재전송" in it marks a statement sent again)
};

// What the window enables and shows for it.
struct SupLocks
{
    bool insertButton = true;  // "전표추가"
    bool headerPanel = true;   // warehouse, customer, site boxes and their lookups
    bool headerBoxes = true;   // person, place, terms, remark and total boxes
    bool deleteSlip = true;    // "전표삭제"
    bool applyPrices = true;   // "단가적용"
    bool send = true;          // "납품발송"
    bool addItem = true;       // "자재추가"
    bool taxTransfer = true;   // "세금계산서전송"
    bool gridEditable = true;  // quantity, price, remark and maker cells
    bool appendOnArrowDown = false;
    bool modifyVisible = false;   // "수정"
    bool resendVisible = false;   // "재전송"
    bool resendEnabled = false;
    bool orderViewVisible = false;  // "발주대비 납품조회"
    bool countHistory = false;      // the history decides (send is disabled)
    QString laSupchk;              // green state label
    QString lblSup;                // red notice label
};

// The locks of a statement: the view-only right and the closed date first, then the state and
// its history. The view-only right and a closed date also keep the line grid read-only.
SupLocks supLocks(const SupLockInput &in);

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

// A mobile number without "-", split into the three boxes of the text-message window: 3 + 3 + 4
// digits for up to 10 digits, else 3 + 4 + 4.
std::array<QString, 3> splitMobile(const QString &phone);

// The receivables pane: earlier invoices and collections, the month's invoices and collections.
struct Receivables
{
    Decimal kumk1, kumk2, kumk3, kumk4;
};
Receivables receivables(const Decimal &invoicesBefore, const Decimal &invoicesMonth,
                        const Decimal &collectedBefore, const Decimal &collectedMonth);
// An amount of the pane: thousands separators, blank for 0, right-aligned in 15 characters.
QString receivableText(const Decimal &amount);

// A line's amount: quantity times unit price, unrounded (a missing value counts as 0).
Decimal lineAmount(const Decimal &qty, const Decimal &upr);

// Prints: "출력할 전표가 선택되지 않았습니다" without a statement, "출력할 데이터가 없습니다."
// without lines, and the half page takes at most 10 lines.
std::optional<QString> printRefusal(bool slipOpen, int lineCount, bool halfPage);

} // namespace korvo
