#pragma once

#include "app/host/formbase.h"
#include "master/inpmem_rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace korvo {

class AppContext;
class FormHost;

// The sign-up window ("dud arudoz - 회원가입"), shown modally from the sign-in dialog before
// anyone is signed in: the terms (three consents), the company's entry page, and a confirmation
// page. It works on the server that takes new members (its backup when that one cannot be
// reached). Whether an id or a registration number is free is asked of the server, at the boxes
// and again when the company signs up; the sign-up itself is one server call that writes every
// row of the new member, or nothing. The window closes after a successful sign-up; the program
// then ends and the new member signs in with its master id.
class TfrmInpMem final : public DialogForm
{
    Q_OBJECT
public:
    TfrmInpMem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpMem() override;

    // Connects to the new-member server and reads the lists; false (the error shown) when it
    // cannot.
    Result<void> FormCreate() override;

    QStackedWidget *pages = nullptr;
    QWidget *pnlMain1 = nullptr;
    QWidget *pnlMain2 = nullptr;
    QWidget *pnlMain3 = nullptr;
    QCheckBox *ckAgree1 = nullptr;
    QCheckBox *ckAgree2 = nullptr;
    QCheckBox *ckAgree3 = nullptr;
    QCheckBox *ckAll = nullptr;
    QPushButton *btnConnect = nullptr;   // 예. 동의합니다.
    QPushButton *btnDisagree = nullptr;
    QLineEdit *edtMid = nullptr;
    QPushButton *btnUseCheck = nullptr;
    QLineEdit *edtMpw = nullptr;
    QLineEdit *edtMpwC = nullptr;
    QLineEdit *edtMmsid = nullptr;
    QLineEdit *edtMmspw = nullptr;
    QLineEdit *edtMmspwC = nullptr;
    QRadioButton *rbtnJ = nullptr;
    QRadioButton *rbtnP = nullptr;
    QLabel *lblNo = nullptr;
    QLabel *lblName = nullptr;
    QWidget *pnlJno = nullptr;
    QWidget *pnlPno = nullptr;
    QLineEdit *edtJno1 = nullptr;
    QLineEdit *edtJno2 = nullptr;
    QLineEdit *edtJno3 = nullptr;
    QLineEdit *edtPno1 = nullptr;
    QLineEdit *edtPno2 = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtEname = nullptr;
    QLineEdit *edtRno = nullptr;
    QLineEdit *edtOwner = nullptr;
    QLineEdit *edtMan = nullptr;
    QLineEdit *edtZipcode = nullptr;
    QPushButton *sbtnZipcode = nullptr;
    QLineEdit *edtAddr1 = nullptr;
    QLineEdit *edtAddr2 = nullptr;
    QLineEdit *edtAddr3 = nullptr;
    QLineEdit *edtAddrOld1 = nullptr;
    QLineEdit *edtAddrOld2 = nullptr;
    QLineEdit *edtDDD = nullptr;
    QLineEdit *edtTel = nullptr;
    QLineEdit *edtFaxDDD = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtCtelDDD = nullptr;
    QLineEdit *edtCtel = nullptr;
    QLineEdit *edtStatus = nullptr;
    QLineEdit *edtItem = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtUrl = nullptr;
    QLineEdit *edtTname = nullptr;
    QLineEdit *edtTno = nullptr;
    QPushButton *sbtnTax = nullptr;
    QDateEdit *dtpEdate = nullptr;
    QComboBox *cbCgroup = nullptr;
    QComboBox *cbArea = nullptr;
    QComboBox *cbIfield = nullptr;
    QComboBox *cbIntrest = nullptr;
    QComboBox *cbOpport = nullptr;
    QComboBox *cbComm = nullptr;
    QRadioButton *rbMailYes = nullptr;
    QRadioButton *rbMailNo = nullptr;
    QLineEdit *edtTman = nullptr;
    QLineEdit *edtTemail = nullptr;
    QLineEdit *edtThp = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnOk = nullptr;     // 회원가입  >>
    QPushButton *btnExit = nullptr;   // 종  료
    QCheckBox *ckConfirm = nullptr;
    QPushButton *btnJoin = nullptr;   // 회원가입
    QPushButton *btnJoinCancel = nullptr;

    // Handlers (public for the tests that drive them as a user would).
    void btnConnectClick();
    void btnUseCheckClick();
    void btnOkClick();
    void btnJoinClick();
    void btnJoinCancelClick();
    void rbtnJClick();
    void boxExit(QLineEdit *box);
    void dedtZipcodeClickBtn();
    void dddClickBtn(QLineEdit *box);
    void sbtnTaxClick();
    SignUpForm form() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    QWidget *buildTerms();
    QWidget *buildEntry();
    QWidget *buildConfirm();
    void connectEvents();
    // data (inpmem_data.cpp)
    bool connectServer();
    void fillCombo(QComboBox *combo, const QString &sql);
    void showKind(bool business);
    QString typedNumber() const;
    std::optional<bool> idFree(const QString &id);
    std::optional<bool> numberFree(const QString &number);
    void numberExit();
    void stopAt(const SignUpStop &stop);
    bool signUp();

    QStringList m_areaCodes;
    bool m_connectedHere = false;
};

}   // namespace korvo
