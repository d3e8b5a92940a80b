#pragma once

#include "app/host/formbase.h"
#include "app/print/handover.h"
#include "platform/ui/named.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QStatusBar;

namespace korvo {

// The print-choice dialog "출력선택": whether to print, whether the remarks carry the site name,
// and for statements which copy to print. "출  력" keeps the answers (option(), copyKind());
// "취  소" rejects the dialog.
class TfrmHlpPrt final : public DialogForm
{
public:
    TfrmHlpPrt(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Caption, the two questions (an empty second question hides its choice) and whether the
    // copy choice "양식구분" is offered ("1").
    void setup(const QString &caption, const QString &title, const QString &title1,
               const QString &copyChoice);
    // The answers after "출  력": "0" with the site line, "2" without (also when not asked);
    // the buyer's copy "0", the supplier's "1" (also when not offered).
    QString option() const { return m_option; }
    QString copyKind() const { return m_copyKind; }

private:
    void buildUi();
    void AdvGlowButton1Click();

    QString m_option;
    QString m_copyKind;
    QLabel *lblTitle = nullptr;
    QLabel *lblTitle1 = nullptr;
    QRadioButton *rbPrint = nullptr;
    QRadioButton *rbNoPrint = nullptr;
    QGroupBox *pnlGubn = nullptr;
    QRadioButton *rbBuyer = nullptr;
    QRadioButton *rbSupplier = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *AdvGlowButton3 = nullptr;
    QStatusBar *stbStatus = nullptr;
};

// Runs the print-choice dialog; true when it closed with "출  력", its answers then in the
// request's gsPrtOption and gsPrtCopyKind (a cancel leaves the request as it was). A second call
// while one is open answers false at once. The document flag is accepted for the callers' sake
// and not used.
bool fHlpPrt(AppContext &ctx, FormHost &host, PrintRequest &request, const QString &caption,
             const QString &title, const QString &title1, const QString &docFlag,
             const QString &copyChoice, QWidget *parent = nullptr);

// Closes an open one-pick lookup dialog ("frmHlpOne"), as the common dialogs do before they open.
void closeOpenLookup();

// The open top-level window of that object name, or nullptr.
QWidget *findOpenDialog(const QString &name);

}   // namespace korvo
