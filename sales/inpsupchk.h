#pragma once

#include "app/messages/senddialog.h"

class QPushButton;

namespace korvo {

class TfrmInpSup;

// "납품 발송": sends the statement window's current statement to the buyer company: marks it
// sent with or without prices and addressed to the buyer, copies it into the buyer's database
// (in one work unit with the mark, so a copy that fails leaves the statement as it was),
// posts the notice and, when ticked, queues the template message to the buyer's mobile phone.
// Opened modally by the statement window, which it reads; it closes after a send, sent or not.
class TfrmInpSupChk : public DocSendDialog
{
    Q_OBJECT
public:
    TfrmInpSupChk(AppContext &ctx, FormHost &host, TfrmInpSup &statement,
                  QWidget *parent = nullptr);

    QPushButton *btnTrans = nullptr;    // "납품자료전송"
    QPushButton *btnCancel = nullptr;   // "취   소"

    // Fills the boxes from the statement window; false when the dialog cannot be used (it then
    // closes as soon as it runs).
    Result<void> FormCreate() override;
    void btnTransClick();

protected:
    TfrmInpSupChk(AppContext &ctx, FormHost &host, TfrmInpSup &statement, bool resend,
                  QWidget *parent);

private:
    void buildOwnUi();

    TfrmInpSup &m_statement;
    const bool m_resend;
};

// "납품 발송(재전송)": sends a statement again; the statement's note and its history rows
// record the resend.
class TfrmInpSupChkRe final : public TfrmInpSupChk
{
    Q_OBJECT
public:
    TfrmInpSupChkRe(AppContext &ctx, FormHost &host, TfrmInpSup &statement,
                    QWidget *parent = nullptr);
};

}   // namespace korvo
