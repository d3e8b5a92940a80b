#pragma once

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
class TfrmInpEstChk;

// "메일 발송": the estimate as an HTML e-mail. At opening it fills the member's template with the
// estimate window's estimate and writes the page that "미리보기" shows; "메일발송" sends the page
// (as body and as attached file) from the member's own address over the installation's mail
// server, then marks the estimate e-mailed, posts the notice and, when the send dialog asks,
// queues the text message. A failed transfer changes nothing. Opened modally by the estimate
// send dialog, which it reads.
class TfrmmailE final : public QDialog
{
    Q_OBJECT
public:
    TfrmmailE(AppContext &ctx, FormHost &host, TfrmInpEstChk &sendDialog, QWidget *parent = nullptr);

    QLineEdit *edmail = nullptr;    // "보내는이": the member's own address, not editable
    QLineEdit *edname = nullptr;    // "작성자"
    QLineEdit *lbname = nullptr;    // "받는이": one or more addresses
    QLineEdit *edtitle = nullptr;   // "제목"
    QPushButton *btnPreview = nullptr, *btnSend = nullptr, *btnClose = nullptr;
    QStatusBar *stsbMail = nullptr;
    QLabel *laStatus = nullptr;

    // Fills the boxes and writes the page; false (after saying why) when the template cannot be
    // read or used.
    bool FormCreate();
    void btnPreviewClick();
    void btnSendClick();

    const QStringList &page() const { return m_page; }

private:
    void buildUi();
    bool pMakeMailBody();
    void showStatus(const QString &text);

    AppContext &m_ctx;
    FormHost &m_host;
    TfrmInpEstChk &m_send;
    QStringList m_page;
    QByteArray m_charset;
};

} // namespace korvo
