#pragma once

#include "tax/taxinvoiceform.h"
#include "tax/taxsendrequest.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace korvo {

// The sales tax-invoice window ("매출 세금계산서관리"): the invoice frame for the sales side with
// the buyer's site, the partner send state and its label, the send to the buying member and
// the prints of the linked delivery statements.
class TfrmInpTax : public TaxInvoiceForm
{
    Q_OBJECT
public:
    TfrmInpTax(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // " 건설사로  계산서발송": the checks and the question, then the send dialog.
    void BitBtn4Click();
    // "거래A4" / "거래½": the delivery statements linked to the invoice.
    void btnPrtClick(bool halfPage);
    void siteLookup();
    // What the send dialog gets: the invoice as this window shows it.
    TaxSendRequest sendRequest() const;

    DBEdit *dedtCscode = nullptr;
    QPushButton *btnSiteHelp = nullptr;
    QLineEdit *edtCname1 = nullptr;
    QPushButton *BitBtn4 = nullptr, *btnPrt1 = nullptr, *btnPrt = nullptr;

protected:
    // The window of the older flow: its own name and caption, its send dialog and prints.
    TfrmInpTax(AppContext &ctx, FormHost &host, const QString &name, const QString &caption,
               QWidget *parent);
    // The send dialog (" 건설사로  계산서발송") and the suffix of the statement prints' codes.
    virtual QString sendDialogName() const;
    virtual QString statementPrintSuffix() const { return {}; }

    void applyLock(const SlipLock &lock) override;
    // The buyer's site: tmcscode, named by the customers' sites of the central database.
    QString siteColumn() const override { return QStringLiteral("tmcscode"); }
    QString siteNameOf(const QString &ccode, const QString &site) override;
    void showOwnBoxes() override;
    void customerChanged() override;
    bool printSiteName(QString &siteName) override;

private:
    void dedtCscodeExit();

    // The last site named: (customer, site) and its name.
    std::optional<std::pair<QStringList, QString>> m_siteName;
};

}   // namespace korvo
