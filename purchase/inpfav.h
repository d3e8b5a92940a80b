#pragma once

#include "purchase/inpfav_rules.h"
#include "purchase/purchaseform.h"

class QFrame;
class QLabel;
class QListWidget;

namespace korvo {

class MaskDateEdit;

// "견적의뢰서": the member's requests for quotation. A request lists the materials the member
// asks prices for (quantity and date needed, no prices) and the suppliers (customers) it goes
// to. "의뢰발송" sends it to every supplier not sent yet: suppliers on the member's own server
// read it here, the suppliers of another server get one copy there carrying only their own
// recipient rows; each delivery is one outcome, a failed one is marked and can be sent later.
// Once sent, only the title may change. The answers are compared in "업체견적비교".
class TfrmInpFav final : public PurchaseForm
{
    Q_OBJECT
public:
    TfrmInpFav(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // "전표추가": warehouse and day, the question, the title; then the number and the header.
    InsertResult btnMastInsertClick() override;

    // header boxes of the request
    QLineEdit *edtTitle = nullptr, *edtPlaceF = nullptr;
    MaskDateEdit *dpSdate = nullptr, *dpEdate = nullptr;
    DataGrid *DBGrid1 = nullptr;   // the recipients
    QLabel *laFAVchk = nullptr, *laAsschk = nullptr, *laAsschk1 = nullptr;
    QPushButton *btnCustSel = nullptr, *btnResult = nullptr, *btnok = nullptr;
    // toolbar
    QPushButton *AdvGlowButton7 = nullptr, *btnTnsSlip = nullptr, *btnTnsF = nullptr,
                *btnMovSub = nullptr, *AdvGlowButton2 = nullptr;
    // the two popups: send result and answers
    QFrame *plTns = nullptr, *plTns1 = nullptr;
    QListWidget *sSend = nullptr, *Msend = nullptr, *sOk = nullptr, *sOk1 = nullptr;
    QPushButton *AdvGlowButton3 = nullptr, *btnTns1Close = nullptr;

    ClientDataSet cdstAss;   // the recipients of the current request, with the customer name

    // "거래처선택": the customer picker, then the recipients replaced by the chosen customers.
    void btnCustSelClick();
    // The recipients replaced by the customers the user has chosen (tm_customer), each with
    // its member id, title and deadline. False (shown) when nothing changed.
    bool replaceRecipients();
    // "의뢰발송".
    void btnTnsFClick();
    void btnResultClick();
    void btnokClick();
    void btnTnsSlipClick();
    void btnMovSubClick();
    void AdvGlowButton7Click();
    void AdvGlowButton2Click();
    // The recipients of the current request as the rules see them.
    QList<RfqRecipient> recipients() const;

protected:
    SlipLock stateLock(const SlipLockInput &input) const override;
    bool hasHistory() override;
    void applyLock(const SlipLock &lock) override;
    void showHeader() override;
    void afterHeaderReaction() override;
    bool askDeleteDocument() override;
    bool askDeleteLine(ClientDataSet &line) override;
    Result<void> cleanLine(Connection &conn, const SlipLineRef &line) override;
    Result<void> cleanDocument(Connection &conn, const QStringList &key) override;
    std::pair<QString, QString> printQuestion() const override;
    bool documentPrintable() override;

private:
    void buildRequestUi();
    QFrame *buildPopup(const QString &name, const QString &leftCaption, QListWidget *&left,
                       const QString &rightCaption, QListWidget *&right, QPushButton *&close);
    void showPopup(QFrame *popup, bool on);
    bool loadRecipients();
    void showRegistration();
    void edtTitleExit();
    void writeBox(const QString &field, QWidget *box, bool sentToo = false);
    // One delivery per server group; answers whether every delivery went through, the
    // recipients delivered and the notices that could not be left.
    struct SendOutcome
    {
        bool complete = true;
        QStringList noticeErrors;
    };
    std::optional<SendOutcome> deliver();
    void showCurrent();

    RfqState m_state;
    bool m_stateRead = false;   // the header reaction's lock read the recipients
};

}   // namespace korvo
