// The schedule and the business cards while their server is stopped (a test of its own: it stops
// and starts a server of the local network, so it runs alone).
#include "aids/forms.h"
#include "aids/inpbusicard.h"
#include "aids/monthgrid.h"
#include "aids/viwsche.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/spinpress.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class AidsOutage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
    }
    // The frame active, as under the user's hands, so that the keyboard moves between boxes.
    void activate()
    {
        QApplication::setActiveWindow(host.frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.frame()));
    }
    // Korean text as the input method commits it into a box.
    static void type(QWidget *box, const QString &text)
    {
        box->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(box, &typed);
    }
    // Read in a session of its own: the company's session ends with the server's stop.
    QString stored(const QString &date)
    {
        test::PgSession db(company.address);
        return db.value(u"select smemo from schedule where member_mid = $1 and sdate = $2 "
                        "order by sseq limit 1"_s,
                        {company.mid, date});
    }

    test::Company company;
    test::FakeHost host{company.ctx};
};

// One click on the month's down arrow while the server is down, the button held until the
// message shows and let go on it: one message, and the month moves at most the one step the
// click asked for, neither while the message shows nor after it. A memo typed and left
// unsaved keeps the month where it is (its message is the month change's, not a second one
// for leaving the memo); without one the month goes back one and says it could not be read.
TEST_F(AidsOutage, OneClickOnTheMonthArrowInAnOutageStepsOnceAndTellsOnce)
{
    struct Case
    {
        const char *name;
        bool typed;   // a memo typed into the 7th, the keyboard still in it
    };
    for (const Case &c : {Case{"memo to save", true}, Case{"month to read", false}}) {
        SCOPED_TRACE(c.name);
        QPointer<TfrmViwSche> w =
            qobject_cast<TfrmViwSche *>(host.openForm(u"frmViwSche"_s, u"일정관리"_s));
        ASSERT_NE(w, nullptr);
        const int year = w->spedYY->value();
        const int month = w->spedMM->value();
        ASSERT_GT(month, 2);
        const QString day7 = u"%1%2"_s.arg(year).arg(month, 2, 10, QLatin1Char('0')) + u"07"_s;
        QPlainTextEdit *memo = nullptr;
        for (int row = 1; row <= 2 && !memo; ++row)
            for (int column = 1; column <= 7; ++column)
                if (w->calendar->cell(column, row).day == 7)
                    memo = w->memo(column, row);
        ASSERT_NE(memo, nullptr);
        activate();
        if (c.typed) {
            memo->setFocus();
            ASSERT_TRUE(memo->hasFocus());
            memo->setPlainText(u"정전 중 메모"_s);
        }
        {
            test::StoppedServer down(u"member1"_s);   // the company's server
            test::RealBoxesOverSpin boxes(w->spedMM);
            QTest::mousePress(w->spedMM, Qt::LeftButton, {},
                              test::spinArrow(w->spedMM, QStyle::SC_SpinBoxDown));
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).startsWith(c.typed ? u"일정을 저장하지 못했습니다"_s
                                                               : u"일정을 읽지 못했습니다"_s))
                << qPrintable(boxes.texts().at(0));
            const int shown = c.typed ? month : month - 1;
            EXPECT_EQ(w->spedMM->value(), shown);
            test::holdTimePasses(w->spedMM);
            test::holdTimePasses(w->spedMM);
            EXPECT_EQ(w->spedMM->value(), shown);
            EXPECT_EQ(w->spedYY->value(), year);
            EXPECT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_EQ(memo->toPlainText(), c.typed ? u"정전 중 메모"_s : QString());
            down.restart();
        }
        MsgBoxScript script;
        ASSERT_TRUE(closeMdiChild(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u'|'));
        // What was typed is stored once the server is back (and the later case leaves it).
        EXPECT_EQ(stored(day7), u"정전 중 메모"_s);
    }
}

// A card begun while the server is down, its name typed and left: the save is refused with the
// reason and the card stays as typed; once the server is back, leaving a box of it again stores
// it with its number, its member, day and group. No card is ever stored without a number.
TEST_F(AidsOutage, ACardBegunInAnOutageIsStoredWithItsNumberOnceTheServerIsBack)
{
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname, bcgcode) "
                                "values ($1, 4, '가나', '00')"_s,
                                {company.mid}));
    QPointer<TfrmInpBusiCard> w =
        qobject_cast<TfrmInpBusiCard *>(host.openForm(u"frminpBusiCard"_s, u"명함관리"_s));
    ASSERT_NE(w, nullptr);
    ClientDataSet &cards = w->cdstBusiCard;
    auto leave = [](QWidget *box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    };
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        w->btnInsert->click();
        ASSERT_EQ(cards.state(), ClientDataSet::State::Insert);
        type(w->edtName, u"정전중"_s);
        leave(w->edtName);
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).startsWith(u"저장하지 못했습니다."_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_EQ(cards.fieldByName(u"bcname"_s).asString(), u"정전중"_s);
        EXPECT_EQ(w->edtName->text(), u"정전중"_s);
        down.restart();
    }
    boxes.clear();
    type(w->edtPosition, u"과장"_s);
    leave(w->edtPosition);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(cards.state(), ClientDataSet::State::Browse);
    EXPECT_EQ(cards.changeCount(), 0);
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(u"select string_agg(bcname || '/' || coalesce(bcseq::text, '-') "
                       "|| '/' || coalesce(bcposition, '-') || '/' "
                       "|| coalesce(bcdate, '-') || '/' || coalesce(bcgcode, '-'), ',' "
                       "order by bcseq) from busicard where member_mid = $1"_s,
                       {company.mid}),
              u"가나/4/-/-/00,정전중/5/과장/20261213/00"_s);
    ASSERT_TRUE(closeMdiChild(w));
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

}   // namespace
}   // namespace korvo
