#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvo {

// The materials marked in the handled-materials window, as it hands them to its tools.
struct MarkedMaterials
{
    QStringList codes;
};
class AppContext;
class ButtonEdit;
class FormHost;
class RoundingChoice;

// "회원자재 내용변경": changes the category, a price (scaled and made whole), the name, size,
// unit or classification of the materials marked in the handled-materials window, or one price
// of all the member's materials. A run is one statement: every marked material or none. Modal;
// on "작업종료" after a change, materialsChanged() tells the materials window to release its
// range and read its list again.
class TfrmUpdMitm final : public DialogForm, public TakesHandOver<MarkedMaterials>
{
    Q_OBJECT
public:
    TfrmUpdMitm(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const MarkedMaterials &marked) override { m_codes = marked.codes; }

    void btnRunClick();     // "변경작업"
    void btnCloseClick();   // "작업종료"
    void itemLookup();
    void groupLookup(int level);   // 1 to 4
    bool changed() const { return m_changed; }

    QCheckBox *chkIcode = nullptr, *chkPrice = nullptr, *chkName = nullptr, *chkSize = nullptr,
              *chkUnit = nullptr, *chkClass = nullptr;
    ButtonEdit *edit1 = nullptr;      // category code
    QLineEdit *edit2 = nullptr;       // its name
    QComboBox *cmbWork = nullptr;     // 작업단가: the eight prices and "이"
    QComboBox *cmbSource = nullptr;   // 원본단가
    QComboBox *cmbTarget = nullptr;   // 대상단가
    QLineEdit *edtRate = nullptr;
    QRadioButton *rbtnCut = nullptr, *rbtnRound = nullptr, *rbtnRaise = nullptr;
    QRadioButton *rbtnSelected = nullptr, *rbtnAll = nullptr;
    QLineEdit *edtName = nullptr, *edtSize = nullptr, *edtUnit = nullptr;
    std::array<ButtonEdit *, 4> editg{};
    std::array<QLineEdit *, 4> edtGName{};
    QPushButton *btnRun = nullptr;
    QPushButton *btnClose = nullptr;

Q_SIGNALS:
    void materialsChanged();

private:
    void buildUi();
    QWidget *buildPricePanel();
    QWidget *buildClassPanel();
    void enablePanels();

    QStringList m_codes;
    std::array<QWidget *, 6> m_panels{};
    RoundingChoice *m_rounding = nullptr;
    bool m_changed = false;
};

}   // namespace korvo
