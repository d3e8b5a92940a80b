#pragma once

#include "app/kit/showndoc.h"
#include "platform/data/decimal.h"
#include "platform/data/result.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ClientDataSet;
class Connection;
class FormHost;

// Which side of the member's books a partner pane shows: what the member owes its supplier
// (purchase invoices against payments) or what its customer owes it (sales invoices against
// collections).
enum class BalanceSide { Payables, Receivables };

// The four figures of a partner for one month: earlier invoices less earlier settlements, the
// month's invoices, the month's settlements, and what is open now. Invoices and settlements of
// later months do not count.
struct PartnerBalance
{
    Decimal kumk1, kumk2, kumk3, kumk4;
    bool any = false;   // the partner has an invoice or a settlement in or before the month
};

// The figures from invoice and settlement sums (a null sum counts as 0).
PartnerBalance partnerBalance(const Decimal &invoicesBefore, const Decimal &invoicesMonth,
                              const Decimal &settledBefore, const Decimal &settledMonth);

// Reads the figures of partner `ccode` for the month "yyyymm" from the member's tax invoices
// (taxmast, side "0" purchase / "1" sales) and settlements (adjdetail), in one query.
Result<PartnerBalance> readPartnerBalance(Connection &conn, const QString &mid, BalanceSide side,
                                          const QString &ccode, const QString &yyyymm);

// One figure as the pane shows it: thousands separators, right-aligned in 15 characters, blank
// for 0.
QString balanceText(const Decimal &amount);

// The partner pane of the entry windows: the partner's business number, telephone, fax and
// mobile number, the text-message button and the four figures of its balance, toggled by
// btnDetail ("닫기" while shown, "보기" while hidden).
// Components carry the names the windows and their tests look up.
class PartnerPane final : public QWidget
{
    Q_OBJECT
public:
    PartnerPane(BalanceSide side, QWidget *parent = nullptr);

    // Fills the boxes from `customers` when it holds `code` (found by locate on ccode; the
    // dataset is left on that row); clears them otherwise. Answers whether the code is known.
    bool showPartner(ClientDataSet &customers, const QString &code);
    // Shows the figures of the known partner for the month; clears them on an unknown one or
    // an error (returned).
    Result<void> showBalance(Connection &conn, const QString &mid, const QString &code,
                             const QString &yyyymm);
    void clear();
    // "문자보내기": the text-message window for the document's customer, named and reached as
    // the window's customer list has it (its name and mobile number), whatever the boxes show;
    // or why not ("거래처부터 선택해 주십시오.", "거래처 담당 핸드폰번호를 확인하십시오.").
    void sendTextMessage(AppContext &ctx, FormHost &host, const ShownDoc &doc);

    QPushButton *btnDetail = nullptr;
    QWidget *plDetail = nullptr;
    QLineEdit *edtCno = nullptr, *edtCtel = nullptr, *edtCfax = nullptr, *edtChp = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;   // "문자보내기"
    QLineEdit *edtKumk1 = nullptr, *edtKumk2 = nullptr, *edtKumk3 = nullptr, *edtKumk4 = nullptr;

private:
    void clearFigures();
    BalanceSide m_side;
};

}   // namespace korvo
