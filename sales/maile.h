#pragma once

#include "app/messages/maildialog.h"

namespace korvo {

class TfrmInpEstChk;

// "메일 발송": the estimate as an HTML e-mail. At opening it fills the member's template with the
// estimate window's estimate and writes the page that "미리보기" shows; "메일발송" sends the page
// (as body and as attached file), then marks the estimate e-mailed, posts the notice and, when
// the send dialog asks, queues the text message. Opened modally by the estimate send dialog,
// which it reads.
class TfrmmailE final : public DocMailDialog
{
    Q_OBJECT
public:
    TfrmmailE(AppContext &ctx, FormHost &host, TfrmInpEstChk &sendDialog,
              QWidget *parent = nullptr);

    // Fills the boxes and writes the page; false (after saying why) when the template cannot be
    // read or used.
    Result<void> FormCreate() override;

protected:
    void afterSent() override;

private:
    bool pMakeMailBody();

    TfrmInpEstChk &m_send;
};

}   // namespace korvo
