/*
 * Asks the user how a document is to be printed and writes the answers into the caller's
 * PrintRequest. fHlpPrt dismisses an open lookup, refuses a second choice dialog, then takes a
 * TfrmHlpPrt through setup() and exec(). setup() hides the questions that do not apply, and the
 * print button's handler reads that hidden state back, so setup() has to come before exec(). The
 * request changes only when the dialog is accepted.
 */
#include "app/print/printchoice.h"

#include "platform/ui/enterastab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Only visible windows count, so one that is hidden but still in memory is passed over. Answers
// the first match, compared without regard to case, or null.
QWidget *findOpenDialog(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void closeOpenLookup()
{
    if (QWidget *lookup = findOpenDialog(u"frmHlpOne"_s)) {
        // reject() ends a dialog with the result Rejected, so code waiting in its exec() sees a
        // cancelled lookup. A window that is no QDialog has no such result and is just closed.
        if (auto *dialog = qobject_cast<QDialog *>(lookup))
            dialog->reject();
        else
            lookup->close();
    }
}

TfrmHlpPrt::TfrmHlpPrt(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmHlpPrt"_s, u"출력선택"_s), parent)
{
    // Comes first, because the connections below need the buttons that it creates.
    buildUi();
    installEnterAsTab(this);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmHlpPrt::AdvGlowButton1Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmHlpPrt::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    lblTitle = makeNamed<QLabel>(this, u"lblTitle"_s);
    lblTitle1 = makeNamed<QLabel>(this, u"lblTitle1"_s);
    rbPrint = makeNamed<QRadioButton>(this, u"rbPrint"_s, u"출력"_s);
    rbNoPrint = makeNamed<QRadioButton>(this, u"rbNoPrint"_s, u"미출력"_s);
    rbPrint->setChecked(true);
    // Makes the two buttons exclude each other. The copy buttons below need no group, since they
    // are the only radio buttons under pnlGubn and Qt pairs siblings by default.
    auto *printGroup = new QButtonGroup(this);
    printGroup->addButton(rbPrint);
    printGroup->addButton(rbNoPrint);

    pnlGubn = makeNamed<QGroupBox>(this, u"pnlGubn"_s, u"양식구분"_s);
    rbBuyer = makeNamed<QRadioButton>(pnlGubn, u"rbBuyer"_s, u"공급받는자용"_s);
    rbSupplier = makeNamed<QRadioButton>(pnlGubn, u"rbSupplier"_s, u"공급자용"_s);
    rbBuyer->setChecked(true);
    auto *copyRow = new QHBoxLayout(pnlGubn);
    copyRow->addWidget(rbBuyer);
    copyRow->addWidget(rbSupplier);

    AdvGlowButton1 = makeNamed<QPushButton>(this, u"AdvGlowButton1"_s, u"출  력"_s);
    AdvGlowButton3 = makeNamed<QPushButton>(this, u"AdvGlowButton3"_s, u"취  소"_s);
    AdvGlowButton1->setDefault(true);
    stbStatus = makeNamed<QStatusBar>(this, u"StatusBar1"_s);
    stbStatus->setSizeGripEnabled(false);

    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(rbPrint);
    choiceRow->addWidget(rbNoPrint);
    choiceRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(AdvGlowButton1);
    buttonRow->addWidget(AdvGlowButton3);

    layout->addWidget(lblTitle);
    layout->addWidget(lblTitle1);
    layout->addLayout(choiceRow);
    layout->addWidget(pnlGubn);
    layout->addLayout(buttonRow);
    layout->addWidget(stbStatus);
    // As large as the questions shown and no larger: the window system draws no resize handle
    // under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmHlpPrt::setup(const QString &caption, const QString &title, const QString &title1,
                       const QString &copyChoice)
{
    setWindowTitle(caption);
    lblTitle->setText(title);
    lblTitle1->setText(title1);
    // An empty title1 removes the print question together with its label. With title1 empty and
    // copyChoice "1", only the title and the copy choice remain above the buttons.
    const bool second = !title1.isEmpty();
    lblTitle1->setVisible(second);
    rbPrint->setVisible(second);
    rbNoPrint->setVisible(second);
    pnlGubn->setVisible(copyChoice == u"1");
}

void TfrmHlpPrt::AdvGlowButton1Click()
{
    // A hidden question is answered as if its second button were chosen. With both questions shown
    // and the presets untouched the answers are "0" and "0"; with both hidden they are "2" and
    // "1". isHidden() reports what setup() hid, whereas isVisible() would also depend on the
    // dialog being on screen.
    m_option = (!rbPrint->isHidden() && rbPrint->isChecked()) ? u"0"_s : u"2"_s;
    m_copyKind = (!pnlGubn->isHidden() && rbBuyer->isChecked()) ? u"0"_s : u"1"_s;
    accept();
}

bool fHlpPrt(AppContext &ctx, FormHost &host, PrintRequest &request, const QString &caption,
             const QString &title, const QString &title1, const QString &docFlag,
             const QString &copyChoice, QWidget *parent)
{
    // Accepted from callers but without effect on the dialog or the request.
    Q_UNUSED(docFlag)
    closeOpenLookup();
    // exec() runs its own event loop, so another call can arrive while the dialog is open. It gets
    // false, the same answer as a cancel.
    if (findOpenDialog(u"frmHlpPrt"_s))
        return false;
    // Lives on the stack, so the answers are copied into the request before the dialog goes away
    // on return.
    TfrmHlpPrt dialog(ctx, host, parent);
    dialog.setup(caption, title, title1, copyChoice);
    // On a cancel gsPrtOption and gsPrtCopyKind keep their former values, so callers must go by
    // the return value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.gsPrtOption = dialog.option();
    request.gsPrtCopyKind = dialog.copyKind();
    return true;
}

}   // namespace korvo
