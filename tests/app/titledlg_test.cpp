// The title dialog against the local network: free titles, customer codes that must exist, new
// customer codes, the box limits and the cancel.
#include "app/core/appcontext.h"
#include "app/kit/titledlg.h"
#include "app/print/printchoice.h"
#include "platform/ui/msgbox.h"
#include "platform/data/serversettings.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

// Runs `act` once the window of that name shows (from inside its modal loop).
void whenOpen(const QString &name, std::function<void(QWidget *)> act)
{
    // A zero timer fires on the next turn of an event loop, here the modal loop that the caller
    // enters afterwards. The call has to come before the one that blocks.
    QTimer::singleShot(0, qApp, [name, act] {
        QWidget *w = findOpenDialog(name);
        if (!w) {
            // The dialog may not be up yet, so the wait queues itself again. There is no limit: a
            // name that never shows keeps it polling as long as an event loop runs.
            whenOpen(name, act);
            return;
        }
        // The modal loop is still running below this call, so `act` has to close the window or the
        // blocked caller never returns.
        act(w);
    });
}

// A member with customers A1 and B22 and warehouse W0000001, and a caller window.
class TitleDialog : public ::testing::Test
{
protected:
    // The customer and warehouse rows go in through the session `m1`, while the context gets a
    // connection of its own for the same member id. Without that match the codes typed in the
    // tests would not be found.
    void SetUp() override
    {
        ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(u"insert into customer (member_mid, ccode, cname) values "
                            "($1, 'A1', '가나상사'), ($1, 'B22', '다라건설')"_s,
                            {mid}));
        ASSERT_TRUE(m1.exec(
            u"insert into site (member_mid, scode, sname) values ($1, 'W0000001', '본점')"_s,
            {mid}));
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, mid, net().member1));
        ctx.signIn.gsMemberId = mid;
        ctx.signIn.gsUserId = u"U1"_s;
        caller.setObjectName(u"frmInpSup"_s);
        caller.show();
    }

    // Queues `act` first and then blocks in the dialog until `act` has confirmed or cancelled it.
    // An empty optional means no code was chosen. `act` uses the pointer unchecked, so the window
    // must really be a TfrmHlpTitle.
    std::optional<QString> askCustomer(const std::function<void(TfrmHlpTitle *)> &act)
    {
        whenOpen(u"frmHlpTitle"_s, [act](QWidget *w) { act(dynamic_cast<TfrmHlpTitle *>(w)); });
        return fHlpTitle(ctx, host,
                         {u"납품전표 거래처 넣기"_s, u"납품전표 거래처를 넣어주십시오."_s,
                          u"거래처"_s, TitleKind::Customer},
                         &caller);
    }

    PgSession m1{net().member1};
    // A fresh id for each test keeps its rows apart from those of other tests and earlier runs.
    QString mid = uniqueId(u"td"_s);
    AppContext ctx{ServerSettings::load(net().settingsFile)};
    // Built from a reference to `ctx`, so it must stay declared after it: members are constructed
    // in this order and destroyed in reverse.
    korvo::test::FakeHost host{ctx};
    QWidget caller;
};

TEST_F(TitleDialog, ExistingCustomerCodeIsTheAnswer)
{
    MsgBoxScript script;
    int maxLength = 0;
    bool pickerShown = false;
    const std::optional<QString> answer = askCustomer([&](TfrmHlpTitle *d) {
        EXPECT_TRUE(d->sbtnCust->isVisible());
        // The focus change is delivered before the length is read, so a limit the box takes on
        // focus is counted too.
        d->edtTitle->setFocus();
        QApplication::processEvents();
        maxLength = d->edtTitle->maxLength();
        d->edtTitle->setText(u"A-1"_s);
        d->AdvGlowButton1->click();   // refused: letters and digits only
        EXPECT_TRUE(d->isVisible());
        d->edtTitle->setText(u"Z9"_s);
        // Queued before the click, because the click does not return while the picker is open. The
        // picker should start with the rejected code in its search box, and closing it lets the
        // click finish.
        whenOpen(u"frmHlpOne"_s, [&](QWidget *picker) {
            pickerShown = picker->findChild<QLineEdit *>(u"edtSearch"_s)->text() == u"Z9"_s;
            picker->close();
        });
        d->AdvGlowButton1->click();   // unknown code: the picker opens, the dialog stays
        EXPECT_TRUE(d->isVisible());
        // A1 is one of the customers from SetUp, so this click ends the dialog and the blocked
        // call returns.
        d->edtTitle->setText(u"A1"_s);
        d->AdvGlowButton1->click();
    });
    EXPECT_EQ(answer.value_or(QString()), u"A1"_s);
    EXPECT_EQ(maxLength, 4);
    EXPECT_TRUE(pickerShown);
    // Only the first message, the one for A-1, is compared. The size is asserted first because
    // indexing an empty list would crash the test.
    ASSERT_GE(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, u"거래처코드는 영문과 숫자 조합으로 구성합니다."_s);
    EXPECT_EQ(script.shown()[0].caption, u"입력오류"_s);
}

// Enter in the box confirms the code typed there, past the picker button.
// The dialog is wide enough for its caption.
TEST_F(TitleDialog, EnterAfterACodeConfirmsIt)
{
    MsgBoxScript script;
    // Both flags start at the failing value, so a callback that never runs cannot pass the test.
    bool shownAfterEnter = true;
    bool captionFits = false;
    const std::optional<QString> answer = askCustomer([&](TfrmHlpTitle *d) {
        captionFits = d->width() >= d->fontMetrics().horizontalAdvance(d->windowTitle()) + 140;
        d->activateWindow();
        d->edtTitle->setFocus();
        QApplication::processEvents();
        // The keys go through the box's own key handling, and Return follows in the same widget,
        // which is the path under test. A click on the button would bypass it.
        QTest::keyClicks(d->edtTitle, u"B22"_s);
        QTest::keyClick(d->edtTitle, Qt::Key_Return);
        shownAfterEnter = d->isVisible();
        if (d->isVisible())   // anything else (the picker) would block here
            d->AdvGlowButton2->click();
    });
    EXPECT_FALSE(shownAfterEnter);
    EXPECT_TRUE(captionFits);
    EXPECT_EQ(answer.value_or(QString()), u"B22"_s);
    // B22 exists, so confirming it has to be silent; the joined texts show which box appeared if
    // one did.
    EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
}

TEST_F(TitleDialog, CancelAnswersNothing)
{
    MsgBoxScript script;
    const std::optional<QString> answer = askCustomer([](TfrmHlpTitle *d) {
        // B2 is only the start of B22 and no customer's code. Cancelling must not check it, so the
        // cancel notice is the one message expected.
        d->edtTitle->setText(u"B2"_s);
        d->AdvGlowButton2->click();
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(script.texts(), (QStringList{u"사용자가 작업을 취소하였습니다."_s}));
}

TEST_F(TitleDialog, FreeTitlesWarehouseCodesAndNewCustomerCodes)
{
    struct Case
    {
        const char *what;
        TitleKind kind;
        QString typed;
        bool ok;
        // A free title expects 32767, QLineEdit's own default, because titleBoxMaxLength gives 0
        // for that kind and the box keeps its default.
        int maxLength;
        // The complete list in order. A refused row has two entries: the refusal, then the notice
        // from the cancel that closes the dialog.
        QStringList messages;
    } cases[] = {
        {"free title", TitleKind::Free, u"3월 견적 - 본관"_s, true, 32767, {}},
        {"empty title is asked for",
         TitleKind::Free,
         u""_s,
         false,
         32767,
         {u"제목을 입력해 주십시오."_s, u"사용자가 작업을 취소하였습니다."_s}},
        {"existing warehouse code", TitleKind::Warehouse, u"W0000001"_s, true, 10, {}},
        {"new customer code", TitleKind::NewCustomer, u"C9"_s, true, 4, {}},
        {"a customer has the code already",
         TitleKind::NewCustomer,
         u"A1"_s,
         false,
         4,
         {u"같은 번호가 존재합니다. 다시 입력해 주심시오."_s,
          u"사용자가 작업을 취소하였습니다."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxScript script;
        // Zero matches no row, so a callback that never ran shows up here even for the warehouse
        // row, where the initial `buttonShown` would pass.
        int maxLength = 0;
        bool buttonShown = true;
        whenOpen(u"frmHlpTitle"_s, [&](QWidget *w) {
            auto *d = dynamic_cast<TfrmHlpTitle *>(w);
            buttonShown = d->sbtnCust->isVisible();
            d->edtTitle->setFocus();
            QApplication::processEvents();
            maxLength = d->edtTitle->maxLength();
            d->edtTitle->setText(c.typed);
            d->AdvGlowButton1->click();
            // An accepted text has already closed the dialog. A refused one leaves it open, and
            // without the cancel fHlpTitle would never return.
            if (d->isVisible())
                d->AdvGlowButton2->click();
        });
        const std::optional<QString> answer =
            fHlpTitle(ctx, host,
                      {u"견적전표 제목 넣기"_s, u"견적전표 제목을 넣어 주십시오."_s, u"제목"_s,
                       c.kind},
                      &caller);
        EXPECT_EQ(answer.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(answer.value_or(QString()), c.typed);
        }
        EXPECT_EQ(maxLength, c.maxLength);
        // Among these kinds only the warehouse offers the picker button: a new customer code
        // cannot be picked from existing ones. The customer kind has it as well, as the first test
        // checks.
        EXPECT_EQ(buttonShown, c.kind == TitleKind::Warehouse);
        EXPECT_EQ(script.texts(), c.messages);
    }
}

TEST(TitleDialogRules, CodesAndLimits)
{
    // Both letter cases, digits alone and a single character are all valid; a mix of letters and
    // digits is not required.
    for (const char *good : {"A1", "abc9", "0000", "Z"})
        EXPECT_TRUE(isLetterDigitCode(QString::fromLatin1(good))) << good;
    // The full-width Ａ and １ are letters and digits to Unicode, as 가 is a letter, so a check built
    // on QChar::isLetterOrNumber would wrongly accept them. Only the ASCII ones count.
    for (const QString &bad : {u"A-1"_s, u"가1"_s, u"Ａ1"_s, u"A 1"_s, u"１"_s})
        EXPECT_FALSE(isLetterDigitCode(bad)) << qPrintable(bad);
    EXPECT_EQ(titleBoxMaxLength(TitleKind::Customer), 4);
    EXPECT_EQ(titleBoxMaxLength(TitleKind::NewCustomer), 4);
    EXPECT_EQ(titleBoxMaxLength(TitleKind::Warehouse), 10);
    // Zero stands for no limit of its own, not for a box that takes nothing.
    EXPECT_EQ(titleBoxMaxLength(TitleKind::Free), 0);
}

}   // namespace
}   // namespace korvo
