#pragma once

#include "app/host/formbase.h"
#include "app/messages/sendrules.h"
#include "app/partners/partnercopy.h"
#include "platform/data/result.h"
#include "platform/os/softassert.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace korvo {

class AppContext;
class Connection;
class FormHost;

// The member's own company row, the columns that sending and e-mailing a document use.
struct OwnCompany
{
    QString ename, eemail, eowner, eman;
    QString eaddr1, eaddr2, eaddr3;
    QString ddd_ddno, etel, ddd_ddno_efax, efax, ddd_ddno_ectel, ectel;
    QString eno;
};
// Reads it from the member's own server; an empty row when the member has none.
Result<OwnCompany> readOwnCompany(Connection &member, const QString &memberId);

// The document a send dialog sends, as the window that opens it shows it.
struct SentDocument
{
    QString date8;          // its day, "yyyymmdd"
    QString customerCode;   // trimmed
    QString customerName;
    QString siteName;         // the customer's site; blank for a document without one
    QString total;            // the total as shown
    QString receiverMobile;   // the customer's mobile number on record, trimmed
};

// The text message that goes along with a document's e-mail, as its send dialog prepared it.
struct SmsAlong
{
    bool send = false;
    QString sender, receiverName, receiver, text;
};

// The base of the dialogs that send a document to the partner company it is addressed to
// (statements, estimates and later orders): the document's date, customer, site and total, the
// text message that goes with the send (receiver's mobile number, the sender's number from the
// member's company row, the short text with its byte counter), the notes and the buttons the
// dialog adds. The dialog is modal and owned by its opener, which hands it the document as a
// value before it opens (TakesHandOver). Its result is Accepted when the document changed on the
// server (sent, or e-mailed from the mail window it opened), so the opener shows it anew.
class DocSendDialog : public DialogForm
{
    Q_OBJECT
public:
    QGroupBox *grpInfo = nullptr;   // date, customer, site, total: shown only
    QLabel *lblYear = nullptr;
    QLineEdit *edtYear = nullptr, *edtCmp = nullptr, *edtCmpH = nullptr, *edkumk = nullptr;
    QCheckBox *chkSMS = nullptr;
    QComboBox *cbTo = nullptr, *cbFrom = nullptr;
    QLineEdit *edtto1 = nullptr, *edtTo2 = nullptr, *edtFrom1 = nullptr, *edtFrom2 = nullptr;
    QLineEdit *edtMsg = nullptr;
    QLabel *laLength = nullptr;
    // "단가 전송" (rg2), in the dialogs that offer it (addPriceChoice)
    QRadioButton *rbPrice = nullptr;     // "단가 포함", chosen at start
    QRadioButton *rbNoPrice = nullptr;   // "단가 미포함"

    // The boxes as they stand.
    PhoneBoxes senderNow() const;
    PhoneBoxes receiverNow() const;
    // Prefix and both parts, as the message gateway gets them.
    QString senderNumber() const;
    QString receiverNumber() const;
    // The message text as it is sent: trimmed and cut to 90 bytes.
    QString shortText() const;
    // "단가 미포함" is chosen.
    bool withoutPrices() const;
    const OwnCompany &ownCompany() const { return m_own; }
    // The text message as the boxes stand, for the mail window.
    SmsAlong smsAlong() const;

    // Closes with Accepted when the document changed, whatever closed the dialog.
    void done(int result) override;

protected:
    DocSendDialog(AppContext &ctx, FormHost &host, const QString &name, const QString &caption,
                  const QString &dateLabel, QWidget *parent);

    struct Note
    {
        QString text;
        QColor color;
    };
    void setNotes(const QList<Note> &notes);
    // The document's date, customer, site and total into the boxes.
    void showDocument(const SentDocument &doc);
    // The document changed on the server: the dialog's result is Accepted.
    void documentChanged() { m_changed = true; }
    // For documents without a site: the site's row is not shown.
    void hideSiteRow();
    // The captions of the customer's, the site's and the total's rows, for documents that name
    // them otherwise (the tax invoice: "공급받는자", "공급받는현장", "합계금액").
    void setInfoCaptions(const QString &customer, const QString &site, const QString &total);
    // Room below the document's boxes for the dialog's own choices, and the button row.
    QVBoxLayout *optionArea() const { return m_options; }
    QHBoxLayout *buttonRow() const { return m_buttons; }

    // Reads the own company row and fills the sender's boxes; false (after showing the error)
    // when the row cannot be read.
    bool loadSender(SenderSplit split);
    // Fills the receiver's boxes from the customer's stored mobile number. Without a number, or
    // when `editable`, the boxes can be typed into.
    void fillReceiver(const QString &stored, bool editable);
    // The sender's number is a mobile one: the sender's list offers the mobile prefixes only,
    // the boxes show the company's contact mobile split at its dash, and without one the empty
    // item is chosen and the boxes are open for typing. "SMS 전송" then opens and closes the
    // sender's boxes with the receiver's. Call after loadSender.
    void useMobileSender();
    // The hint of the text-message group (the statement dialogs' only; the others have none).
    void setSmsHint(const QString &hint);
    // Adds the price choice "단가 전송" to the option area.
    void addPriceChoice();
    // The message shown when the copy did not reach the partner or was refused (default
    // kSendNotReached); a busy partner's server and too many documents in flight have their own.
    void setNotReachedText(const QString &text) { m_notReached = text; }
    // The checks of the numbers when a text message goes along; shows the first problem.
    bool smsChecksPass(SmsCheck kind);
    // What "메일전송" checks before its window opens: the numbers (when a text message goes
    // along), the template file (the shipped `defaultTemplate` is put there when the member has
    // none; `missingTemplate` is said when that fails) and the member's own mail address. Shows
    // the first problem.
    bool mailChecksPass(SmsCheck kind, const QString &templatePath, const QString &defaultTemplate,
                        const QString &missingTemplate);

    // How a copy to the partner ended, after the dialog showed what the user must know.
    enum class CopyOutcome { Sent, NotMember, NotSent };
    // Finds the partner behind the customer, then sends the document there in one server call,
    // which sets its state (`choice`) with the copy (nothing changes when the copy is not done).
    // Shows "no member" and each refusal's text itself; a document found sent, confirmed or gone
    // counts as changed, so the window reads it again. `receiver` gets the partner's member id.
    CopyOutcome copyDocument(PartnerDocKind kind, const QStringList &key,
                             const QString &customerCode, const SendChoice &choice,
                             QString *receiver);
    // Posts the notice to the partner; a failure is shown and the send goes on.
    void postNotice(const QString &receiver, const QString &text);

private:
    void buildUi(const QString &dateLabel);
    void chkSMSClick(bool on);
    void edtMsgChange(const QString &text);

    OwnCompany m_own;
    QLabel *m_siteLabel = nullptr;
    QLabel *m_customerLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    QGroupBox *m_sms = nullptr;
    QVBoxLayout *m_options = nullptr;
    QVBoxLayout *m_notes = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QString m_notReached;
    bool m_changed = false;
};

// The message shown when the copy did not reach the partner.
extern const QString kSendNotReached;
// The messages shown when the partner's server was busy with another send of the document, and
// when the sender has too many documents in flight there.
extern const QString kSendBusy;
extern const QString kSendTooMany;
// The messages shown when the server refused the send: another session is sending the document
// now, it was sent already, the partner confirmed it, the partner's server refused a header that
// disagrees with its lines, the document is no longer on the server.
extern const QString kSendSending;
extern const QString kSendAlready;
extern const QString kSendConfirmed;
extern const QString kSendTotals;
extern const QString kSendGone;
// The message shown when every link between the servers stayed taken until the wait ended (the
// partner's server itself may well answer).
extern const QString kSendNetworkBusy;

// The text a send dialog shows for a send that was not done (`notReached` for a partner that
// cannot be reached or any other refusal), and whether the refusal found the document changed
// on the server (sent, confirmed or gone), so that the window reads it again.
QString sendFailureText(const PartnerCopyResult &copy, const QString &notReached);
bool sendFailureChangedDocument(CopyFailure failure);

// The folder of a template file as messages name it: the real local folder.
QString templateFolder(const QString &templatePath);

}   // namespace korvo
