#pragma once

#include "app/host/formbase.h"
#include "app/signin/signin.h"
#include "platform/data/connection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

// The sign-in dialog ("로그인"): member id and password, then a user id and password or the
// master id and password. Its own connection reaches the base server during the sign-in only;
// the member's server is reached on the host's connection (SQLConnection()). Ends with OK
// (signed in), Cancel (end the program) or Yes (the sign-up window, then end).
//
// It runs before anyone is signed in: its host is the main window, made but not yet connected,
// and it asks the host for nothing but that connection. What the sign-in does to the main
// window afterwards (menu rights, notices) goes through its hooks. The remembered ids are read
// in the constructor (the registry file and the keyring, never the server).
class TfrmMemLogin final : public DialogForm
{
    Q_OBJECT
public:
    enum Answer { Cancel = QDialog::Rejected, OK = QDialog::Accepted, Yes = 2 };

    TfrmMemLogin(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmMemLogin() override;

    // What the sign-in does to the main window and the data module; none until set.
    void setHooks(SignInHooks hooks);
    // Deployment settings (hosts, maker's phone, program name); read from the settings file at
    // creation.
    void setSettings(const SignInSettings &settings);
    SignInFlow &flow() { return *m_flow; }
    Connection &baseConnection() { return m_base; }

    void btnConnectClick();
    void btnMemClick();
    void btnCancelClick();
    // The remember boxes: unticked, the remembered values are forgotten at once; ticked, they
    // are written after the next successful sign-in.
    void ckRememberAnchorClick();
    void ckURememberClick();

    QLineEdit *edtMid = nullptr;
    QLineEdit *edtMpw = nullptr;
    QLineEdit *edtPuid = nullptr;
    QLineEdit *edtPupw = nullptr;
    QCheckBox *ckRemember = nullptr;
    QCheckBox *ckURemember = nullptr;
    QPushButton *btnConnect = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnMem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    // The ids (and the member password from the keyring) remembered at the last sign-in.
    void showRemembered();
    // Writes the member id (its password into the keyring) and the user id as the boxes say,
    // empty when unticked.
    void rememberMember();
    void rememberUser();
    // A new sign-in flow on the present settings and hooks.
    void rebuildFlow();
    void FormShow();
    void applyOutcome(const SignInOutcome &outcome);
    void openHomePage();

    Connection m_base;
    SignInSettings m_settings;
    SignInHooks m_hooks;
    std::unique_ptr<SignInFlow> m_flow;
    QLabel *m_logo = nullptr;
    QLabel *m_webAddress = nullptr;
    QLabel *m_makerName = nullptr;
    QLabel *m_makerPhone = nullptr;
    QString m_homePage;
    bool m_busy = false;
};

}   // namespace korvo
