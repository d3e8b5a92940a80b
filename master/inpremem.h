#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class DBEdit;
class FormHost;

// The member details window ("회원정보수정"): the member's company record (registration number,
// names, addresses, telephones, tax contact, classes), its mail and price preferences, its seal
// picture and the member and master passwords. Nothing reaches the server until "저장/종료" is
// answered Yes: then the member row, the company row, the seal and a password change are saved
// in one work unit, and the company record goes to the central database, so partners find the
// member by its number. A changed registration number must be valid and no other member's.
// A view-only right disables the window. Opened only after the administrator check
// (FormCreate); it frees itself when closed.
class TfrmInpReMem final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpReMem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpReMem() override;

    // The administrator check (refused: the window does not open), then load().
    Result<void> FormCreate() override;
    // The window's lists and boxes, once the check passed.
    Result<void> load();

    ClientDataSet cdstMember;
    ClientDataSet cdstEnter;
    ClientDataSet cdstStamp;
    QWidget *pnlMain = nullptr;
    QLineEdit *edtMid = nullptr;
    QLineEdit *edtMmsid = nullptr;
    QPushButton *spedPw = nullptr;    // member password
    QPushButton *spedPw2 = nullptr;   // master password
    QRadioButton *rbtnJ = nullptr;    // 사업자
    QRadioButton *rbtnP = nullptr;    // 개인
    QLabel *lblNo = nullptr;
    QLabel *lblName = nullptr;
    QWidget *pnlJno = nullptr;
    QWidget *pnlPno = nullptr;
    QLineEdit *edtJno1 = nullptr;
    QLineEdit *edtJno2 = nullptr;
    QLineEdit *edtJno3 = nullptr;
    QLineEdit *edtPno1 = nullptr;
    QLineEdit *edtPno2 = nullptr;
    DBEdit *dedtName = nullptr;
    DBEdit *dedtEname = nullptr;
    DBEdit *dedtRno = nullptr;
    DBEdit *dedtOwner = nullptr;
    DBEdit *dedtMan = nullptr;
    DBEdit *dedtZCode = nullptr;
    QPushButton *sbtnZCode = nullptr;
    DBEdit *dedtAddr1 = nullptr;
    DBEdit *dedtAddr2 = nullptr;
    DBEdit *dedtAddr3 = nullptr;
    DBEdit *dedtAddrOld1 = nullptr;
    DBEdit *dedtAddrOld2 = nullptr;
    DBEdit *dedtDDD = nullptr;
    DBEdit *dedtTel = nullptr;
    DBEdit *dedtFaxDDD = nullptr;
    DBEdit *dedtFax = nullptr;
    DBEdit *dedtCtelDDD = nullptr;
    DBEdit *dedtCtel = nullptr;
    DBEdit *dedtStatus = nullptr;
    DBEdit *dedtItem = nullptr;
    DBEdit *dedtEmail = nullptr;
    DBEdit *dedtUrl = nullptr;
    DBEdit *dedtTno = nullptr;
    DBEdit *dedtTname = nullptr;
    QPushButton *sbtnTax = nullptr;
    DBEdit *dedtEdate = nullptr;
    DBEdit *dedtTman = nullptr;
    DBEdit *dedtTemail = nullptr;
    DBEdit *dedtThp = nullptr;
    QComboBox *cbCgroup = nullptr;
    QComboBox *cbArea = nullptr;
    QComboBox *cbIfield = nullptr;
    QRadioButton *rbMailYes = nullptr;   // 수신
    QRadioButton *rbMailNo = nullptr;    // 미수신
    QRadioButton *rbOpen = nullptr;      // 공개
    QRadioButton *rbClosed = nullptr;    // 미공개
    QLabel *imgStamp = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;   // 도장등록
    QPushButton *AdvGlowButton3 = nullptr;   // 도장삭제
    QPushButton *bbtnClose = nullptr;        // 저장/종료
    QGroupBox *pnlPass = nullptr;
    QLineEdit *edtPwOld = nullptr;
    QLineEdit *edtPw = nullptr;
    QLineEdit *edtPwC = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 변경작업

    // Handlers (public for the tests that drive them as a user would).
    void spedPwClick(bool master);
    void edtPwOldExit();
    void edtPwCExit();
    void BitBtn1Click();
    void edtJno3Exit();
    void edtPno2Exit();
    void rbtnJClick();
    void dedtZCodeClickBtn();
    void DBAdvEditBtn1ClickBtn(const QString &field);
    void DBAdvEditBtn3ClickBtn();
    void AdvGlowButton2Click();
    // The picture file chosen for the seal; false when it was refused.
    bool spnphotoCanClose(const QString &fileName);
    void AdvGlowButton3Click();
    void bbtnCloseClick();
    // A password change waiting for "저장/종료" (empty kind: none).
    QString pendingPasswordKind() const { return m_pwKind; }

private:
    void buildUi();
    QWidget *buildCompany();
    QWidget *buildPassPanel();
    void connectEvents();
    // data (inpremem_data.cpp)
    bool openRows();
    void fillCombo(QComboBox *combo, const QString &sql, const QString &provider,
                   const QString &storedCode);
    void showKind(bool business, bool clearOther);
    void showStamp();
    QString typedNumber() const;
    bool numberCheck();
    bool save();

    bool m_viewOnly = false;
    QString m_pwKind;   // "member" or "master" while a change waits
    QString m_pwOld, m_pwNew;
    bool m_pwMaster = false;   // the panel is the master password's
    bool m_saving = false;
};

}   // namespace korvo
