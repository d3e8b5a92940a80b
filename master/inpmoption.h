#pragma once

#include "app/host/formbase.h"
#include "master/inpmoption_rules.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvo {

class AppContext;
class ClientDataSet;
class FormHost;

// The member's program settings ("환경설정"): closing day, the one-day release of the closing,
// the names of the eight unit prices, the default price and whether the seal is printed. The
// settings stay locked until the member's administrator is confirmed in the top panel, also for
// a member without settings yet; a view-only right on the entry locks the top panel too.
// Saving writes the member's row at once and brings the sign-in values up to date (the menu
// stops asking for settings). One settings window is open at a time; it frees itself when closed.
class TfrmInpMoption final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpMoption(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpMoption() override;

    Result<void> FormCreate() override;
    void edtSIDExit();
    bool edtSPWExit();
    void bbtnSaveClick();

    ClientDataSet &cdstMoption;
    QGroupBox *pnlLogin = nullptr;
    QLineEdit *edtSID = nullptr;
    QLineEdit *edtSPW = nullptr;
    QGroupBox *grpxEday = nullptr;
    QCheckBox *chkFree = nullptr;
    QCheckBox *chkxFree = nullptr;
    QLabel *lblFree = nullptr;
    QLabel *lblxFree = nullptr;
    QSpinBox *edtEday = nullptr;
    std::array<QLineEdit *, 8> AdvEdit{};
    QGroupBox *rdgUpr = nullptr;
    std::array<QRadioButton *, 8> rbtnUpr{};
    QRadioButton *rbtnTaxSeal = nullptr;
    QRadioButton *rbtnTaxNoSeal = nullptr;
    QRadioButton *rbtnSupSeal = nullptr;
    QRadioButton *rbtnSupNoSeal = nullptr;
    QPushButton *bbtnSave = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildSettingsPanel();
    void connectEvents();
    void showForm(const MoptionForm &form);
    MoptionForm formShown() const;
    std::optional<MoptionRow> storedRow();
    void storeRow(const MoptionRow &row);
    QString serverToday();
    bool leavingTowardsSave() const;

    QButtonGroup *m_uprGroup = nullptr;
    bool m_rowFound = false;
};

}   // namespace korvo
