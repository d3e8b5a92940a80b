#pragma once

#include "app/messages/maildialog.h"
#include "sales/sendrequests.h"

namespace korvo {

// "메일 발송": the estimate as an HTML e-mail. At opening it fills the member's template with the
// estimate window's estimate and writes the page that "미리보기" shows; "메일발송" sends the page,
// written anew to name the "작성자" the window shows as the person in charge (as body and as attached file), then marks the estimate e-mailed, posts the notice and, when
// the send dialog asks, queues the text message. Opened modally by the estimate send dialog,
// which hands it the estimate.
class TfrmmailE final : public DocMailDialog, public TakesHandOver<EstMailRequest>
{
    Q_OBJECT
public:
    TfrmmailE(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const EstMailRequest &request) override;

    // Fills the boxes and writes the page; false (after saying why) when the template cannot be
    // read or used.
    Result<void> FormCreate() override;

protected:
    bool makePage(const QString &writer) override;
    void afterSent() override;

private:
    EstSendRequest m_estimate;
};

}   // namespace korvo
