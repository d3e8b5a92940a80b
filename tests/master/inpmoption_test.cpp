// The settings window against the company's own settings row.
#include "master/inpmoption.h"
#include "platform/data/clientdataset.h"
#include "tests/master/master_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// Opens by form name through the host, so a window that is already open is handed back instead of
// a second one.
TfrmInpMoption *openSettings(MasterFixture &f)
{
    return f.open<TfrmInpMoption>(u"frmInpMoption"_s, u"환경설정"_s);
}

// Unlocks the settings as the administrator would. The id must be in place before edtSPWExit,
// which checks both. The blank in front of the password is deliberate and must be ignored.
bool confirmAdministrator(TfrmInpMoption *w)
{
    w->edtSID->setText(u"BOSS"_s);
    w->edtSPW->setText(u" boss"_s);
    return w->edtSPWExit();
}

// Asks the database for today's date, because the release is stored with the server's day and the
// sign-in date in the state may be old.
QString serverToday(MasterFixture &f)
{
    return f.company.db.value(u"select to_char(localtimestamp, 'YYYYMMDD')"_s);
}

}   // namespace

TEST(InpMoption, WithoutARowOnlyTheAdministratorOpensTheSettings)
{
    MasterFixture f;
    // The fixture's company has a settings row. Removing it is not enough: the sign-in state must
    // also say that no settings were made.
    ASSERT_TRUE(f.company.db.exec(u"delete from moption where member_mid = $1"_s, {f.company.mid}));
    f.company.ctx.signIn.gsOptionDone = u"0"_s;
    f.company.ctx.signIn.gsOptionState = u"NO"_s;
    auto *w = openSettings(f);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->grpxEday->isEnabled());
    EXPECT_TRUE(w->pnlLogin->isEnabled());
    // Without a row no default price is chosen, so none of the eight buttons may be checked.
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(w->rbtnUpr[k]->isChecked());
    EXPECT_EQ(w->AdvEdit[0]->text(), u"표준단가"_s);
    EXPECT_EQ(w->rbtnUpr[7]->text(), u"단가6"_s);

    MsgBoxScript script;
    // Saving while locked only closes.
    w->edtSPW->setText(u"wrong"_s);
    w->edtSID->setText(u"BOSS"_s);
    // A wrong password shows its message and leaves the settings locked.
    EXPECT_FALSE(w->edtSPWExit());
    EXPECT_EQ(boxes(script), QStringList{u"입력 값 확인|패스워드가 틀립니다."_s});
    EXPECT_FALSE(w->grpxEday->isEnabled());
    script.clear();

    ASSERT_TRUE(confirmAdministrator(w));
    EXPECT_TRUE(w->grpxEday->isEnabled());
    // isHidden() reads the widget's own setting, whereas isVisible() would also depend on its
    // parents being shown. There is no release today, so the box for releasing is offered and the
    // one for ending it is not.
    EXPECT_FALSE(w->chkFree->isHidden());
    EXPECT_TRUE(w->chkxFree->isHidden());
    w->edtEday->clear();   // a blank closing day is stored as 0
    // Answers the question whether to save; the second box only reports the result.
    script.answer(IDYES);
    w->bbtnSaveClick();
    EXPECT_EQ(boxes(script), (QStringList{u"종료|저장하고 종료 하시겠습니까?"_s,
                                          u"|변경된 환경이 저장되었습니다."_s}));
    // coalesce marks a null mupr as <null>, so the check can tell it from an empty text. No price
    // was picked, and null is what must be stored.
    const QList<QStringList> row = f.company.db.query(
        u"select moeday, coalesce(mupr, '<null>'), meuprname1, meuprname8, motax from moption"
        u" where member_mid = $1"_s,
        {f.company.mid});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0], (QStringList{u"0"_s, u"<null>"_s, u"표준단가"_s, u"단가6"_s, u"0"_s}));
    const SignInState &s = f.company.ctx.signIn;
    EXPECT_EQ(s.gsOptionDone, u"1"_s);   // the menu stops asking for settings at once
    EXPECT_EQ(s.gsOptionState, u"0"_s);
    EXPECT_EQ(s.gsCloseDay, u"00"_s);
    EXPECT_EQ(s.giDefaultUpr, -1);
}

TEST(InpMoption, ViewOnlyCannotConfirmTheAdministrator)
{
    // The outcome must be the same with and without a row, although the case without one is where
    // the administrator would otherwise have to set things up.
    for (bool withRow : {true, false}) {
        SCOPED_TRACE(withRow);
        MasterFixture f;
        if (!withRow) {
            ASSERT_TRUE(
                f.company.db.exec(u"delete from moption where member_mid = $1"_s, {f.company.mid}));
        }
        // Tag 1 makes the menu entry view only. It is set before the window opens, and the login
        // panel is then disabled from the start.
        f.host.setMenuTag(u"mitmConfig"_s, 1);
        auto *w = openSettings(f);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->pnlLogin->isEnabled());
        EXPECT_FALSE(w->grpxEday->isEnabled());
        MsgBoxScript script;
        // Saving asks nothing and writes nothing: the row count stays 1 or 0 as it was.
        w->bbtnSaveClick();
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(f.column(u"select count(*) from moption where member_mid = $1"_s),
                  QStringList{withRow ? u"1"_s : u"0"_s});
    }
}

TEST(InpMoption, ReleaseAndRestoreTheClosingOnTheServerDate)
{
    MasterFixture f;
    SignInState &s = f.company.ctx.signIn;
    s.gsServerDate = u"20200101"_s;   // read at sign-in, long ago: the release takes today's date
    // Emptied so that today's date found here later can only come from the save.
    s.gsCloseFree.clear();
    const QString today = serverToday(f);

    auto *w = openSettings(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->rbtnUpr[0]->isChecked());   // the fixture stores mupr "0"
    ASSERT_TRUE(confirmAdministrator(w));
    ASSERT_FALSE(w->chkFree->isHidden());
    w->chkFree->setChecked(true);
    w->rbtnUpr[2]->setChecked(true);
    // Index 2 in the window is column meuprname3, since the array counts from 0 and the columns
    // from 1. mupr stores the index, so "2" stands for this same price.
    w->AdvEdit[2]->setText(u"도매가"_s);
    // Turning the tax seal off is what puts the "1" into mbchk.
    w->rbtnTaxNoSeal->setChecked(true);
    MsgBoxScript script;
    script.answer(IDYES);
    w->bbtnSaveClick();
    EXPECT_EQ(f.column(u"select mofree || '/' || mupr || '/' || meuprname3 || '/' || mbchk"
                       u" from moption where member_mid = $1"_s),
              QStringList{today + u"/2/도매가/1"_s});
    EXPECT_EQ(s.gsCloseFree, today);
    EXPECT_EQ(s.giDefaultUpr, 2);
    EXPECT_EQ(s.gsUprNames[2], u"도매가"_s);

    // On the day of the release the administrator is offered its end.
    f.settle();
    EXPECT_EQ(f.host.findForm(u"frmInpMoption"_s), nullptr);
    w = openSettings(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rbtnUpr[2]->text(), u"도매가"_s);
    ASSERT_TRUE(confirmAdministrator(w));
    // mofree now equals the server's today, so the two boxes change places.
    EXPECT_TRUE(w->chkFree->isHidden());
    ASSERT_FALSE(w->chkxFree->isHidden());
    w->chkxFree->setChecked(true);
    script.answer(IDYES);
    w->bbtnSaveClick();
    // Null and empty both mean no release, so coalesce lets either pass.
    EXPECT_EQ(f.column(u"select coalesce(mofree, '') from moption where member_mid = $1"_s),
              QStringList{QString()});
    EXPECT_TRUE(s.gsCloseFree.isEmpty());
}

TEST(InpMoption, OneSettingsWindowAtATime)
{
    MasterFixture f;
    QWidget *first = openSettings(f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openSettings(f), first);
}
