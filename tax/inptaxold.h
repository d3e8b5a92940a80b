#pragma once

#include "app/core/einvoicesettings.h"
#include "platform/data/mysqlconnection.h"
#include "tax/einvoice_due.h"
#include "tax/einvoice_rules.h"
#include "tax/einvoice_service.h"
#include "tax/inptax.h"

class QLabel;
class QPushButton;

namespace korvo {

class WorkUnit;

// The sales tax-invoice window of the older flow ("frmInpTaxOld"): the sales invoice window
// with the hand-over to the outside e-invoice service. It issues the shown invoice at the
// service (with or without its delivery statements attached), shows the invoice's state there
// in lblStatus, locks by that state, and removes or marks the service's rows when the invoice
// is deleted or discarded. The service's rows change in a transaction of the service's
// database that is committed only after the member's server committed; that unit also records
// the service's removal as due (taxeinvdue), so a service commit that fails afterwards is
// carried out again the next time the window reaches the service.
class TfrmInpTaxOld final : public TfrmInpTax
{
    Q_OBJECT
public:
    TfrmInpTaxOld(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // What an issue at the service is built from: the shown invoice as its header record has
    // it (the buyer's block, persons and site, its date and whole-won totals) and the supplier's
    // block as the member's company record has it, whatever the boxes hold.
    struct IssueSource
    {
        bool shown = false;
        QString date;                      // tmdate: the service's doc_num of a new row
        einvoice::Party supplier, buyer;   // the buyer's site name as its empsector
        Decimal supply, tax, total;        // whole won, as shown, printed and itemised
        bool hasLines = false;
    };
    IssueSource issueSource() const;

    Result<void> FormCreate() override;

    // "전자세금계산서 발행 /업체메일발송(tavnet)" and the home-page button.
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    // The state lookup of the shown invoice (also sets lblStatus): its code.
    int pBillStatus();
    // The month rule: the service buttons and the second status panel for a month "yyyymm".
    void applyMonthRule(const QString &yyyymm);

    int stateCode() const { return m_code; }
    bool serviceUp() const { return m_service.connected(); }
    const einvoice::OldLock &oldLock() const { return m_oldLock; }
    // Which session the window uses (tests read back through their own).
    MySqlConnection &service() { return m_service; }

    // Shows the service's issue page of a stored invoice and returns when it is closed; the
    // page window (frmInpWeb) unless a test runs the page itself.
    std::function<void(const QString &sellerId, const QString &docNum, qint64 docSeq)> pageRunner;
    // Runs between the member's commit of a delete or discard and the service's commit (tests
    // break the service's session there).
    std::function<void()> beforeServiceCommit;
    // Carries out the removals at the service still due from earlier deletes and discards
    // (their service commit failed); answers whether none is left. Needs the connection.
    bool settleDues();

    QLabel *lblStatus = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;
    QPushButton *AdvGlowButton3 = nullptr;

protected:
    QString sendDialogName() const override;
    QString statementPrintSuffix() const override { return QStringLiteral("Old"); }
    TaxLock taxLockFor(const TaxLockInput &input) const override;
    void applyLock(const SlipLock &lock) override;
    void afterHeaderReaction() override;
    void monthChanged() override;
    void openAtPlace(const QString &site, int slipKind) override;
    bool removalReady(bool discard) override;
    bool runRemoval(bool discard, const std::function<bool()> &local) override;
    Result<void> removalSideRows(Connection &conn, bool discard) override;

private:
    QString einvoiceSettingsFile() const;
    bool connectService();
    // Reads the shown invoice's row at the service: the code, the label, the row.
    void lookupState() const;
    QString statusPanelText() const;
    // The issue once the checks passed: the service's rows in one transaction, then the header.
    bool issue(const IssueSource &src, bool attach, const QString &sellerId);
    Result<qint64> writeBill(einvoice::Service &svc, const IssueSource &src, bool attach,
                             const QString &sellerId, qint64 &dealSeq);
    Result<void> sendDealStmt(einvoice::Service &svc, const IssueSource &src,
                              const einvoice::Columns &bill, const QString &docNum, qint64 billSeq,
                              QString &dealStmtNum, qint64 &dealSeq);
    // A column of the member's company record (cdstEnter), trimmed; empty without one.
    QString companyText(const QString &field) const;
    QList<QVariantMap> invoiceLines() const;
    QList<QVariantMap> linkedStatementLines(QString &error) const;
    QVariantMap buyerCustomerRow() const;
    QString ownEgubn() const;
    QString billKeyOfShown() const;
    QDateTime serverNow() const;
    void showServiceError(const DbError &error);
    // Once the service committed a removal: its due record dropped (and `unit` committed,
    // when the record was held in one), then the buyer's notice sent by whoever dropped it.
    bool finishDue(const einvoice::DueRemoval &due, WorkUnit *unit = nullptr);
    void sendNotice(const einvoice::DiscardNotice &notice);

    mutable MySqlConnection m_service;
    EinvoiceSettings m_settings;
    mutable int m_code = einvoice::kNeverIssued;
    mutable std::optional<einvoice::LiveBill> m_bill;   // the row last read by the lookup
    mutable einvoice::OldLock m_oldLock;
    std::optional<einvoice::DueRemoval> m_due;   // recorded by the removal's work unit
    mutable QString m_stateLabel;
    bool m_monthShown = false;
    QString m_openAtMonth;   // the month before a caller opened the window at an invoice
};

}   // namespace korvo
