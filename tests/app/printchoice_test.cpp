/*
 * Opens the print question through fHlpPrt and checks what the user's clicks leave in the
 * PrintRequest. Each test goes through runDialog, which queues a callback before making the call,
 * since the call returns only after the dialog has closed. The callback finds widgets by object
 * name, copies their state into locals captured by reference, and must end with a click that
 * closes the dialog. Expectations on those locals and on the request run after the call has
 * returned.
 */
#include "app/core/appcontext.h"
#include "app/print/printchoice.h"
#include "tests/support/fakehost.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Runs fHlpPrt and, once the dialog is up, lets `act` work on it.
bool runDialog(AppContext &ctx, PrintRequest &request, const QString &title1,
               const QString &copyChoice, const std::function<void(QWidget *)> &act)
{
    // Must be queued before fHlpPrt is called: the zero timer fires only once an event loop runs,
    // which here is the dialog's own. Capturing act by value keeps it valid until then.
    QTimer::singleShot(0, [act] {
        QWidget *dialog = findOpenDialog(u"frmHlpPrt"_s);
        // Returns from the lambda only, so a missing dialog is recorded as a failure and act never
        // gets a null pointer.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
    test::FakeHost host(ctx);
    return fHlpPrt(ctx, host, request, u"출력선택"_s, u"거래명세서를 출력하시겠습니까?"_s, title1,
                   u"1"_s, copyChoice);
}

void click(QWidget *dialog, const char *name)
{
    // Looked up as QAbstractButton so that one helper serves both radio and push buttons.
    auto *w = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    w->click();
}

TEST(PrintChoice, AnswersGoIntoThePrintRequest)
{
    const QString site = u"비고에 현장명을 출력하시겠습니까?"_s;
    // The last two fields are the expected answers. Picking rbNoPrint gives option "2" and
    // rbSupplier gives copy kind "1". A hidden question still yields a value: an empty title1
    // gives "2", and copyChoice "0" gives "1", not the "0" that the visible panel starts with.
    struct Case
    {
        const char *what;
        QString title1;
        QString copyChoice;
        const char *printChoice;   // radio to pick, or nullptr
        const char *copyPick;
        bool secondShown, panelShown;
        QString option, copyKind;
    } cases[] = {
        {"A4 statement, defaults", site, u"1"_s, nullptr, nullptr, true, true, u"0"_s, u"0"_s},
        {"A4 statement, no site, supplier's copy", site, u"1"_s, "rbNoPrint", "rbSupplier", true,
         true, u"2"_s, u"1"_s},
        {"half-page statement has no copy choice", site, u"0"_s, nullptr, nullptr, true, false,
         u"0"_s, u"1"_s},
        {"estimate has no second question", QString(), u"0"_s, nullptr, nullptr, false, false,
         u"2"_s, u"1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AppContext ctx;
        PrintRequest request;
        bool secondShown = false, panelShown = false;
        QString question;
        const bool ok = runDialog(ctx, request, c.title1, c.copyChoice, [&](QWidget *d) {
            // Visibility has to be read while the dialog is open, because isVisible is false for
            // children of a closed window.
            secondShown = d->findChild<QRadioButton *>(u"rbPrint"_s)->isVisible()
                          && d->findChild<QRadioButton *>(u"rbNoPrint"_s)->isVisible();
            panelShown = d->findChild<QGroupBox *>(u"pnlGubn"_s)->isVisible();
            question = d->findChild<QLabel *>(u"lblTitle"_s)->text();
            if (c.printChoice)
                click(d, c.printChoice);
            if (c.copyPick)
                click(d, c.copyPick);
            click(d, "AdvGlowButton1");
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(secondShown, c.secondShown);
        EXPECT_EQ(panelShown, c.panelShown);
        EXPECT_EQ(question, u"거래명세서를 출력하시겠습니까?"_s);
        EXPECT_EQ(request.gsPrtOption, c.option);
        EXPECT_EQ(request.gsPrtCopyKind, c.copyKind);
    }
}

// The dialog is as large as the questions it shows and cannot be resized, so the window system
// draws no resize handle under it; every shown control lies inside it.
TEST(PrintChoice, TheDialogTakesTheSizeOfItsQuestions)
{
    for (const QString &copyChoice : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(copyChoice.toStdString());
        AppContext ctx;
        PrintRequest request;
        QSize minimum, maximum;
        QStringList outside;
        runDialog(ctx, request, u"비고에 현장명을 출력하시겠습니까?"_s, copyChoice,
                  [&](QWidget *d) {
                      minimum = d->minimumSize();
                      maximum = d->maximumSize();
                      for (QWidget *w : d->findChildren<QWidget *>()) {
                          // Direct children only: geometry is in the parent's coordinates, so it
                          // compares with the dialog's rect only at this level.
                          if (w->isVisible() && w->parentWidget() == d
                              && !d->rect().contains(w->geometry()))
                              outside << w->objectName();
                      }
                      click(d, "AdvGlowButton3");
                  });
        EXPECT_EQ(minimum, maximum);
        EXPECT_EQ(outside, QStringList());
    }
}

TEST(PrintChoice, CancelKeepsTheValuesAndASecondCallIsRefused)
{
    AppContext ctx;
    PrintRequest request;
    // Neither "3" nor "9" is an answer the first test expects, so an overwrite would show.
    request.gsPrtOption = u"3"_s;
    request.gsPrtCopyKind = u"9"_s;
    // Starts true so that the check below fails if the inner call was never reached.
    bool nested = true;
    const bool ok = runDialog(ctx, request, u"질문"_s, u"1"_s, [&](QWidget *d) {
        PrintRequest other;
        test::FakeHost host(ctx);
        nested = fHlpPrt(ctx, host, other, u"출력선택"_s, u"다시"_s, QString(), u"0"_s, u"0"_s);
        click(d, "rbNoPrint");
        click(d, "AdvGlowButton3");
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(nested);
    EXPECT_EQ(request.gsPrtOption, u"3"_s);
    EXPECT_EQ(request.gsPrtCopyKind, u"9"_s);
    EXPECT_EQ(findOpenDialog(u"frmHlpPrt"_s), nullptr);
}

}   // namespace
}   // namespace korvo
