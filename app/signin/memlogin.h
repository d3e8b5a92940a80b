#pragma once

#include "app/signin/signin.h"
#include "platform/data/connection.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;

// The sign-in dialog ("로그인"): member id and password, then a user id and password or the
// master id and password. Its own connection reaches the base server during the sign-in only;
// the member's server is reached on the main window's connection. Ends with OK (signed in),
// Cancel (end the program) or Yes (the sign-up window, then end).
class TfrmMemLogin final : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel = QDialog::Rejected, OK = QDialog::Accepted, Yes = 2 };

    TfrmMemLogin(AppContext &ctx, Connection &member, SignInHooks hooks = {},
                 QWidget *parent = nullptr);
    ~TfrmMemLogin() override;

    // Deployment settings (hosts, maker's phone, program name); read from the settings file at
    // creation.
    void setSettings(const SignInSettings &settings);
    SignInFlow &flow() { return *m_flow; }
    Connection &baseConnection() { return m_base; }

    void btnConnectClick();
    void btnMemClick();
    void btnCancelClick();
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
    void FormCreate();
    void FormShow();
    void applyOutcome(const SignInOutcome &outcome);
    void openHomePage();

    AppContext &m_ctx;
    Connection &m_member;
    Connection m_base;
    SignInHooks m_hooks;
    std::unique_ptr<SignInFlow> m_flow;
    QLabel *m_logo = nullptr;
    QLabel *m_webAddress = nullptr;
    QLabel *m_makerName = nullptr;
    QLabel *m_makerPhone = nullptr;
    QString m_homePage;
    bool m_busy = false;
};

} // namespace korvo
