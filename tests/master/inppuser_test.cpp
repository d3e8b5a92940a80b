// The users window on the local network: new users and their passwords, the user checks on
// every save, enabling a user with its rights, the rights popup, view only, deleting a user
// with its rights, and the administrator change.
#include "master/inppuser.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// The window as the menu opens it once the administrator check passed.
struct PuserFixture : MasterFixture
{
    PuserFixture()
    {
        // The rights are made from these menu entries, so the expected rights below depend on
        // exactly these three codes. The rows may already be there from another test, hence do
        // nothing on conflict.
        company.db.exec(u"insert into prgmenu(program_prgcode, pmcode, pmname) values "
                        u"('11', 'Customer', '거래처정보'), ('11', 'Sup', '거래명세서작성'), "
                        u"('11', 'PUser', '사용자정보') on conflict do nothing"_s);
    }
    // Builds the window directly, past the menu and its administrator check. It is loaded before
    // it is shown, and the tests close it themselves when they are done.
    TfrmInpPuser *open()
    {
        auto *w = new TfrmInpPuser(company.ctx, host);
        EXPECT_TRUE(w->load().ok());
        w->show();
        return w;
    }
    // The first value of the result, or an empty text when there is no row. As in column(), $1 is
    // the member id.
    QString value(const QString &sql) { return column(sql).value(0); }
};

// Moves the data set to the user. Double clicks, deletes and edits act on the current record, so a
// test must check the result before going on.
bool gotoUser(TfrmInpPuser *w, const QString &puid)
{
    return w->cdstPuser.locate(u"puid"_s, {puid});
}

}   // namespace

TEST(InpPuser, NewUserIsStoredUpperCaseDisabledWithAHashedPassword)
{
    PuserFixture f;
    MsgBoxScript script;
    TfrmInpPuser *w = f.open();
    ClientDataSet &ds = w->cdstPuser;
    // The fixture brings two users, U1 and U2; the counts and lists below build on that.
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_TRUE(w->passwordStored(u"U1"_s));

    ASSERT_TRUE(ds.append());
    // Typed in lower case; the queries below find it only as U3.
    ds.fieldByName(u"puid"_s).setValue(u"u3"_s);
    ds.fieldByName(u"puname"_s).setValue(u"박신입"_s);
    ds.fieldByName(u"pupw"_s).setValue(u"pass3"_s);
    ASSERT_TRUE(ds.post().ok());
    // Nothing is left waiting in the data set, so the post itself has already written to the
    // server.
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    // Four flags joined, each "1". For pcuse that means not in use: a new user has to be enabled
    // first.
    EXPECT_EQ(f.value(u"select pcuse || pustate || pbuse || peuse from puser "
                      u"where member_mid = $1 and puid = 'U3'"_s),
              u"1111"_s);
    // crypt() with the stored hash as its salt gives the same hash back only for the right
    // password. The first half makes sure that the plain text itself was not stored.
    EXPECT_EQ(f.value(u"select (pupw <> 'pass3' and crypt('pass3', pupw) = pupw)::text from puser "
                      u"where member_mid = $1 and puid = 'U3'"_s),
              u"true"_s);
    EXPECT_TRUE(w->passwordStored(u"U3"_s));
    // A new user has no rights yet; they are added when the user is enabled.
    EXPECT_EQ(f.value(u"select count(*) from menulimit where puser_member_mid = $1 "
                      u"and puser_puid = 'U3'"_s),
              u"0"_s);
    w->close();
}

TEST(InpPuser, UserChecksRunOnEverySave)
{
    struct Case
    {
        QString puid;
        QString password;
        QString message;
    };
    // Each case breaks one check only, so the message is certain. The ID boss is in lower case and
    // must still be taken as the administrator's BOSS.
    const Case cases[] = {
        {QString(), u"pw"_s, u"사용자 ID를 입력해 주세요"_s},
        {u"boss"_s, u"pw"_s, u"사용자 ID 는 관리자 ID 와 같을 수 없습니다. "_s},
        {u"U4"_s, QString(), u"비밀번호를 입력해 주세요"_s},
    };
    PuserFixture f;
    TfrmInpPuser *w = f.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.puid));
        // A script per case, so the list of boxes holds only the message of this post.
        MsgBoxScript script;
        ASSERT_TRUE(w->cdstPuser.append());
        w->cdstPuser.fieldByName(u"puid"_s).setValue(c.puid);
        w->cdstPuser.fieldByName(u"pupw"_s).setValue(c.password);
        EXPECT_FALSE(w->cdstPuser.post().ok());
        EXPECT_EQ(boxes(script), QStringList{u"|"_s + c.message});
        // The refused record is still being inserted. It has to be dropped before the next append.
        w->cdstPuser.cancel();
    }
    // The member id, typed in lower case.
    MsgBoxScript script;
    ASSERT_TRUE(w->cdstPuser.append());
    // Not in the table above because the member id is known only once the fixture exists.
    w->cdstPuser.fieldByName(u"puid"_s).setValue(f.company.mid.toLower());
    w->cdstPuser.fieldByName(u"pupw"_s).setValue(u"pw"_s);
    EXPECT_FALSE(w->cdstPuser.post().ok());
    EXPECT_EQ(boxes(script), QStringList{u"|사용자 ID 는 회원ID 와 같을 수 없습니다. "_s});
    w->cdstPuser.cancel();
    // None of the refused users reached the table; the two from the fixture remain.
    EXPECT_EQ(f.value(u"select count(*) from puser where member_mid = $1"_s), u"2"_s);
    w->close();
}

TEST(InpPuser, EnablingAddsExactlyTheMissingRights)
{
    PuserFixture f;
    // Set before the window loads, so that the first double click on U2 enables the user instead
    // of disabling it.
    ASSERT_TRUE(
        f.company.db.exec(u"update puser set pcuse = '1' where member_mid = $1 and puid = 'U2'"_s,
                          {f.company.mid}));
    // Two rights to tell apart: Sup is in the menu and has a limit of its own, which must be kept;
    // Gone is not in the menu and must disappear.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into menulimit(puser_member_mid, puser_program_prgcode, puser_puid, mncode, "
        u"mnlimit) values ($1, '11', 'U2', 'Sup', '1'), ($1, '11', 'U2', 'Gone', '2')"_s,
        {f.company.mid}));
    MsgBoxScript script;
    TfrmInpPuser *w = f.open();
    ASSERT_TRUE(gotoUser(w, u"U2"_s));
    EXPECT_EQ(w->cdstPuser.fieldByName(u"calcuse"_s).asString(), u"미사용"_s);
    // A double click on this column switches the use of the current user and saves it at once.
    w->dbgUserDblClick(u"calcuse"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    EXPECT_EQ(f.value(u"select pcuse from puser where member_mid = $1 and puid = 'U2'"_s), u"0"_s);
    // Customer and PUser were missing and are added with limit 0, Sup keeps its 1, and Gone is
    // removed. That leaves three rights.
    EXPECT_EQ(f.column(u"select mncode || mnlimit from menulimit where puser_member_mid = $1 "
                       u"and puser_puid = 'U2' order by mncode"_s),
              QStringList({u"Customer0"_s, u"PUser0"_s, u"Sup1"_s}));
    EXPECT_EQ(w->cdstMenuLimit.recordCount(), 3);

    // The popup sets a right at once.
    ASSERT_TRUE(w->cdstMenuLimit.locate(u"mncode"_s, {u"Customer"_s}));
    EXPECT_EQ(w->cdstMenuLimit.fieldByName(u"menuname"_s).asString(), u"거래처정보"_s);
    // Writes the limit of the current right straight to the server; the test posts nothing itself.
    w->setLimit(u"2"_s);
    EXPECT_EQ(w->cdstMenuLimit.fieldByName(u"callimit"_s).asString(), u"접근불가"_s);
    EXPECT_EQ(f.value(u"select mnlimit from menulimit where puser_member_mid = $1 "
                      u"and puser_puid = 'U2' and mncode = 'Customer'"_s),
              u"2"_s);

    // Disabling keeps the rights.
    w->dbgUserDblClick(u"calcuse"_s);
    EXPECT_EQ(f.value(u"select pcuse from puser where member_mid = $1 and puid = 'U2'"_s), u"1"_s);
    EXPECT_EQ(f.value(u"select count(*) from menulimit where puser_member_mid = $1 "
                      u"and puser_puid = 'U2'"_s),
              u"3"_s);

    // Releasing a signed-in user.
    ASSERT_TRUE(f.company.db.exec(
        u"update puser set puauthkey = 'K1', pustate = '0' where member_mid = $1 and puid = 'U1'"_s,
        {f.company.mid}));
    w->close();
    w = f.open();
    ASSERT_TRUE(gotoUser(w, u"U1"_s));
    EXPECT_EQ(w->cdstPuser.fieldByName(u"calstate"_s).asString(), u"사용중"_s);
    w->dbgUserDblClick(u"calstate"_s);
    // The key is gone and pustate is back to "1". Joined, the two give "1" only if the key is
    // empty.
    EXPECT_EQ(f.value(u"select coalesce(puauthkey, '') || pustate from puser "
                      u"where member_mid = $1 and puid = 'U1'"_s),
              u"1"_s);
    w->close();
}

TEST(InpPuser, ViewOnlyChangesNothingAndDeleteTakesTheRights)
{
    PuserFixture f;
    // Gives U2 a right, so that the first half can show it unchanged and the second half can show
    // it deleted along with the user.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into menulimit(puser_member_mid, puser_program_prgcode, puser_puid, mncode, "
        u"mnlimit) values ($1, '11', 'U2', 'Sup', '1')"_s,
        {f.company.mid}));
    {
        // Must be set before the window is opened, as in the second half, which sets it back to 0
        // and opens a new window.
        f.host.setMenuTag(u"mitmPUser"_s, 1);
        MsgBoxScript script;
        TfrmInpPuser *w = f.open();
        EXPECT_FALSE(w->btnChange->isEnabled());
        ASSERT_TRUE(gotoUser(w, u"U2"_s));
        // Refused without a question or a message: the script must still be empty at the end of
        // this block.
        EXPECT_FALSE(w->cdstPuser.deleteRecord().ok());
        // Editing may begin even in view only; it is the post that is refused. The change is then
        // still in the data set, so it is cancelled.
        ASSERT_TRUE(w->cdstPuser.edit());
        w->cdstPuser.fieldByName(u"puname"_s).setValue(u"바뀜"_s);
        EXPECT_FALSE(w->cdstPuser.post().ok());
        w->cdstPuser.cancel();
        // Has no effect here: the limit read below is still the "1" stored above.
        w->setLimit(u"2"_s);
        EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
        EXPECT_EQ(f.value(u"select mnlimit from menulimit where puser_member_mid = $1"_s), u"1"_s);
        w->close();
    }
    f.host.setMenuTag(u"mitmPUser"_s, 0);
    MsgBoxScript script;
    // Yes to the delete question, queued before the delete asks it.
    script.answer(IDYES);
    TfrmInpPuser *w = f.open();
    ASSERT_TRUE(gotoUser(w, u"U2"_s));
    EXPECT_TRUE(w->cdstPuser.deleteRecord().ok());
    EXPECT_EQ(boxes(script), QStringList{u"삭제|삭제하시겠습니까?"_s});
    // U1 stays, so only the current user was deleted.
    EXPECT_EQ(f.column(u"select puid from puser where member_mid = $1"_s), QStringList{u"U1"_s});
    EXPECT_EQ(f.value(u"select count(*) from menulimit where puser_member_mid = $1"_s), u"0"_s);
    w->close();
}

TEST(InpPuser, AdministratorChange)
{
    PuserFixture f;
    TfrmInpPuser *w = f.open();
    // btnChangeClick opens the panel again for each attempt, because the loop below leaves it with
    // AdvGlowButton2Click. The values follow in the order of the arguments.
    const auto fill = [w](const QString &oldId, const QString &oldPw, const QString &newId,
                          const QString &newPw, const QString &confirm) {
        w->btnChangeClick();
        w->edtOldid->setText(oldId);
        w->edtOldpw->setText(oldPw);
        w->edtNewId->setText(newId);
        w->edtNewpw->setText(newPw);
        w->edtNPass->setText(confirm);
    };
    struct Case
    {
        QStringList boxes;   // old id, old pw, new id, new pw, confirmation
        QString shown;
    };
    // Each entry is refused for one reason. CH-1 is long enough with four characters, so only the
    // dash can stop it; AB has valid letters but only two of them.
    const Case refused[] = {
        {{u"BOSS"_s, u"boss"_s, u"CHIEF"_s, QString(), u"x"_s}, u"|변경할 내용을 입력하십시오."_s},
        {{u"BOSS"_s, u"wrong"_s, u"CHIEF"_s, u"new1"_s, u"new1"_s},
         u"|기존관리자 ID, 패스워드가 일치하지않습니다. 확인하십시오. "_s},
        {{u"BOSS"_s, u"boss"_s, u"CHIEF"_s, u"new1"_s, u"new2"_s},
         u"| 신규관리자 패스워드와 확인 패스워드가 일치하지않습니다. 확인하십시오. "_s},
        {{u"BOSS"_s, u"boss"_s, u"CH-1"_s, u"new1"_s, u"new1"_s},
         u"입력오류|ID는 영문과 숫자만 가능합니다."_s},
        {{u"BOSS"_s, u"boss"_s, u"AB"_s, u"new1"_s, u"new1"_s},
         u"자릿수 오류|관리자ID는 4자리이상 입력해야 합니다."_s},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(qPrintable(c.shown));
        MsgBoxScript script;
        // Yes is ready in case the question comes up before the check that refuses. For the same
        // reason only the last box is compared.
        script.answer(IDYES);
        fill(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3], c.boxes[4]);
        w->AdvGlowButton1Click();
        EXPECT_EQ(boxes(script).last(), c.shown);
        w->AdvGlowButton2Click();
    }
    // After five refusals the old administrator is still stored.
    EXPECT_EQ(f.value(u"select mmsid from member where mid = $1"_s), u"BOSS"_s);

    MsgBoxScript script;
    script.answer(IDYES);
    // Blanks around the old password are ignored, and the new ID is stored in upper case as CHIEF.
    // The new password New1 is checked below as NEW1.
    fill(u"BOSS"_s, u" boss "_s, u"chief"_s, u"New1"_s, u"New1"_s);
    // The user list is locked while the panel is open and is released again after the change.
    EXPECT_FALSE(w->dbgUser->isEnabled());
    w->AdvGlowButton1Click();
    EXPECT_EQ(boxes(script), QStringList({u"관리자변경 |관리자 ID, 패스워드를 변경하시겠습니까?"_s,
                                          u"|성공적으로 변경되었습니다."_s}));
    // The running program must know the new ID at once, without another sign-in.
    EXPECT_EQ(f.company.ctx.signIn.gsMasterUserId, u"CHIEF"_s);
    EXPECT_EQ(f.value(u"select mmsid || ' ' || korvo_password_fits('NEW1', mmspw)::text "
                      u"from member where mid = $1"_s),
              u"CHIEF true"_s);
    EXPECT_FALSE(w->pnlPass->isVisible());
    EXPECT_TRUE(w->dbgUser->isEnabled());
    w->close();
}
