#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/messages/senddialog.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace korvo {

class AppContext;
class FormHost;

// The page an e-mail window wrote, handed to the preview window ("frmviwpreview") it opens.
struct PreviewPage
{
    QString path;
};

// The base of the windows that e-mail a document as an HTML page ("메일 발송": estimates,
// purchase orders). At opening the window fills the member's template file of the work folder
// with the document and writes the page, which "미리보기" shows without scripts; "메일발송" sends
// the page from the member's own address over the installation's mail server (the account's
// password from the keyring, the server's certificate checked) and, only when the mail left,
// queues the text message the send dialog prepared (when ticked there) and runs what the
// document does afterwards (afterSent). A failed transfer changes nothing and says why. The
// window is modal and owned by the send dialog that opens it, which hands it the document, the
// member's company row and the text message as a value (TakesHandOver). Its result is Accepted
// once a mail left, so the send dialog tells its opener that the document changed.
class DocMailDialog : public DialogForm
{
    Q_OBJECT
public:
    QLineEdit *edmail = nullptr;    // "보내는이": the member's own address, not editable
    QLineEdit *edname = nullptr;    // "작성자"
    QLineEdit *lbname = nullptr;    // "받는이": one or more addresses
    QLineEdit *edtitle = nullptr;   // "제목"
    QPushButton *btnPreview = nullptr, *btnSend = nullptr, *btnClose = nullptr;
    QStatusBar *stsbMail = nullptr;
    QLabel *laStatus = nullptr;

    void btnPreviewClick();
    void btnSendClick();

    // The filled page as it is sent.
    const QStringList &page() const { return m_page; }

    // Closes with Accepted when a mail left, whatever closed the window.
    void done(int result) override;

protected:
    // The document's files: `document` names it in messages ("견적서"), `attachment` is the
    // name of the page attached to the mail (empty: the page is the body only).
    struct Files
    {
        QString document;
        QString templatePath;
        QString outputPath;
        QString attachment;
    };
    DocMailDialog(AppContext &ctx, FormHost &host, const QString &name, Files files,
                  QWidget *parent);

    // What the send dialog hands over besides the document: the member's company row and the
    // text message that goes along.
    void takeSending(const OwnCompany &own, const SmsAlong &sms);
    const OwnCompany &ownCompany() const { return m_own; }

    // Fills the boxes and writes the page: the member's own address, the customer's address
    // `address` (when it is blank the user is told, with the customer's name, and types it), the
    // writer (the document's, the company's contact of record when it names none) and the
    // subject. False (after saying why) when the page cannot be written.
    bool openWith(const QString &address, const QString &customerName, const QString &writer,
                  const QString &subject);
    // Fills the template with the document, naming `writer` as its person in charge, and keeps
    // the page (writePage); false after saying why. Run at opening, and again with the writer
    // the "작성자" box holds at the preview and at the send, so the page names that writer.
    virtual bool makePage(const QString &writer) = 0;
    // The template's lines; false (after saying why) when it cannot be read.
    bool readTemplate(QStringList *lines);
    // Keeps the filled page and writes it to the output file in the template's encoding;
    // false (after saying why) when it cannot be written.
    bool writePage(const QStringList &page);
    // What the document does once the mail has left and the text message is queued (state,
    // notice, message).
    virtual void afterSent() = 0;
    void showStatus(const QString &text);

private:
    void buildUi();

    const Files m_files;
    OwnCompany m_own;
    SmsAlong m_sms;
    bool m_sent = false;
    QStringList m_page;
    QByteArray m_charset;
};

}   // namespace korvo
