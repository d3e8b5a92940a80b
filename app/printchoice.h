#pragma once

#include "platform/ui/named.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QStatusBar;

namespace korvo {

class AppContext;

// The print-choice dialog "출력선택": whether to print, whether the remarks carry the site name,
// and for statements which copy to print. "출  력" writes the answers into the print hand-over
// values gsPrtOption and gsPrtCopyKind; "취  소" leaves them as they were.
class TfrmHlpPrt final : public QDialog
{
public:
    explicit TfrmHlpPrt(AppContext &ctx, QWidget *parent = nullptr);

    // Caption, the two questions (an empty second question hides its choice) and whether the
    // copy choice "양식구분" is offered ("1").
    void setup(const QString &caption, const QString &title, const QString &title1,
               const QString &copyChoice);

private:
    void buildUi();
    void AdvGlowButton1Click();

    AppContext &m_ctx;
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

// Runs the print-choice dialog; true when it closed with "출  력". A second call while one is open
// answers false at once. The document flag is accepted for the callers' sake and not used.
bool fHlpPrt(AppContext &ctx, const QString &caption, const QString &title, const QString &title1,
             const QString &docFlag, const QString &copyChoice, QWidget *parent = nullptr);

// Closes an open one-pick lookup dialog ("frmHlpOne"), as the common dialogs do before they open.
void closeOpenLookup();

// The open top-level window of that object name, or nullptr.
QWidget *findOpenDialog(const QString &name);

} // namespace korvo
