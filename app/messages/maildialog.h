#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace korvo {

class AppContext;
class ClientDataSet;
class DocSendDialog;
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
// window is modal and owned by the send dialog that opens it, which it reads.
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
                  DocSendDialog &send, QWidget *parent);

    // Fills the boxes: the member's own address, the address of the customer `customerCode`
    // of `customers` (when it has none the user is told and types it), the writer and the
    // subject.
    void fillBoxes(ClientDataSet &customers, const QString &customerCode, const QString &writer,
                   const QString &subject);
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
    DocSendDialog &m_send;
    QStringList m_page;
    QByteArray m_charset;
};

}   // namespace korvo
