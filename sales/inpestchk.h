#pragma once

#include "app/host/formhandover.h"
#include "app/messages/senddialog.h"
#include "sales/sendrequests.h"

class QPushButton;

namespace korvo {

class Connection;

// The change of an estimate that goes with e-mailing it: the state ("4" e-mailed), the builder
// and the builder's site (a send to the builder sets its state on the server, korvo_doc_send).
// Fails when the estimate is gone.
Result<void> estSendChange(Connection &conn, const QString &mid, const QString &date,
                           const QString &no, const QString &state, const QString &receiver,
                           const QString &site);

// "견적 발송": sends the estimate window's current estimate back to the builder that asked for
// it: marks it sent and addressed to the builder and its site, copies it into the builder's
// database in one work unit with the mark, posts the notice and, when ticked, queues the template
// message; an estimate of the member's own making is refused there. "메일전송" opens the e-mail
// window for the same estimate, whatever its origin. Opened modally by the estimate window,
// which hands it the estimate.
class TfrmInpEstChk final : public DocSendDialog, public TakesHandOver<EstSendRequest>
{
    Q_OBJECT
public:
    TfrmInpEstChk(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const EstSendRequest &request) override { m_request = request; }

    QPushButton *btnTrans = nullptr;    // "견적자료전송"
    QPushButton *btnCancel = nullptr;   // "취   소"
    QPushButton *btnMail = nullptr;     // "메일전송"

    // Fills the boxes from the estimate; false when the dialog cannot be used (it then closes
    // as soon as it runs).
    Result<void> FormCreate() override;
    void btnTransClick();
    void btnMailClick();

    // What "메일전송" hands the mail window: the estimate, the company row, the text message.
    EstMailRequest mailRequest() const { return {m_request, ownCompany(), smsAlong()}; }
    // The template file of the estimate e-mail, and the page written from it.
    static QString templatePath();
    static QString outputPath();

private:
    EstSendRequest m_request;
};

}   // namespace korvo
