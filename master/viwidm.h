#pragma once

#include "app/host/formbase.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class FormHost;

// The administrator check ("관리자 확인"): the member's master id and master password, asked
// before the windows that only the administrator may change. It ends with OK only when both
// match; the password is checked on the server, never on this computer.
class TfrmViwIdM final : public DialogForm
{
    Q_OBJECT
public:
    TfrmViwIdM(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    QLineEdit *edtID = nullptr;
    QLineEdit *edtPW = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool idFits(bool tell);
    bool passwordFits(bool tell);
};

// Shows the administrator check modally; true when the administrator confirmed.
bool pViwID(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

}   // namespace korvo
