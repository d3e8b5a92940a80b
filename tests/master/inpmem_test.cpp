// The sign-up window on the local network: the consents, the id check, a whole sign-up with
// every row it writes here and in the central database, an id or number taken at submit by
// another sign-up (nothing left behind), and cancelling.
#include "app/core/appcontext.h"
#include "master/inpmem.h"
#include "platform/data/serversettings.h"
#include "tests/master/master_fixture.h"
#include "tests/support/gatelogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::net;
using korvo::test::PgSession;

namespace {

// The number of the other sign-up that takes the same id.
const QString kOtherNumber = u"111-11-11119"_s;   // used by no other test

// A client at its sign-in dialog (nobody signed in) with the sign-up window open.
struct SignUpFixture
{
    // Declaration order matters: host is built on ctx, and the two sessions must exist before the
    // constructor body calls clean().
    AppContext ctx{ServerSettings::load(net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    PgSession member{net().member1};
    PgSession base{net().base};
    // Kept in upper case so that the queries by mid compare with the same spelling that the tests
    // expect to be stored.
    QString mid = korvo::test::uniqueId(u"NM"_s).toUpper();
    QString eno;
    TfrmInpMem *w = nullptr;

    // The number must have the form 3-2-5 digits with dashes, because fill() cuts it up by
    // position.
    explicit SignUpFixture(const QString &number = u"611-23-04576"_s)
        : eno(number)
    {
        // Nobody is signed in, so the test supplies where the new member is to live and where the
        // central database is. The sign-up test later expects member1Domain in mserver.
        ctx.signIn.gsNewMemberHost = net().member1Domain;
        ctx.signIn.gsBaseDbAddress = net().base;
        // Runs before the window exists, so rows left by a run that broke off cannot make the id
        // or the number look taken.
        clean();
        w = new TfrmInpMem(ctx, host);
        EXPECT_TRUE(w->FormCreate());
    }
    ~SignUpFixture()
    {
        // The window goes first, while ctx and host still exist. The sessions are members and
        // outlive this body, so clean() can still use them.
        delete w;
        clean();
    }
    // Removes the test's rows from both the member server and the central database. The rows that
    // belong to a member go first and the member row last.
    void clean()
    {
        for (PgSession *s : {&member, &base}) {
            // A table name cannot be a bound parameter, so it is put into the text from this fixed
            // list; the id itself is bound as $1.
            for (const QString &t : {u"item"_s, u"site"_s, u"enter"_s, u"korvo_signup_number"_s})
                s->exec(u"delete from %1 where member_mid = $1"_s.arg(t), {mid});
            // Leftovers of an earlier run, by number (numbers no other test uses).
            for (const QString &number : {eno, kOtherNumber}) {
                // The id of an earlier run may differ from this one's, so the deletes by
                // member_mid above could miss its rows while the number still counts as
                // registered.
                s->exec(u"delete from korvo_signup_number where eno = $1"_s, {number});
                s->exec(u"delete from enter where eno = $1"_s, {number});
            }
            // TAKEN1 is a fixed id that the tests insert or sign up themselves, so it has to be
            // removed by name.
            s->exec(u"delete from member where mid = $1 or mid = 'TAKEN1'"_s, {mid});
        }
    }
    // Every box the submit asks for, filled.
    void fill()
    {
        // The consents come first: without them btnConnectClick stays on the first page and shows
        // a box.
        w->ckAll->click();
        w->btnConnectClick();
        // The number is split by position: 611-23-04576 gives 611 from mid(0, 3), 23 from mid(4,
        // 2) and 04576 from mid(7), skipping the dashes at 3 and 6.
        const QList<std::pair<QLineEdit *, QString>> values = {{w->edtMid, mid},
                                                               {w->edtMpw, u"Pass1"_s},
                                                               {w->edtMpwC, u"Pass1"_s},
                                                               {w->edtMmsid, u"CHIEF1"_s},
                                                               {w->edtMmspw, u"boss1"_s},
                                                               {w->edtMmspwC, u"boss1"_s},
                                                               {w->edtJno1, eno.mid(0, 3)},
                                                               {w->edtJno2, eno.mid(4, 2)},
                                                               {w->edtJno3, eno.mid(7)},
                                                               {w->edtName, u"새건자재"_s},
                                                               {w->edtOwner, u"김대표"_s},
                                                               {w->edtZipcode, u"06236"_s},
                                                               {w->edtAddr1,
                                                                u"서울특별시 강남구 테헤란로 1"_s},
                                                               {w->edtAddr2, u"2층"_s},
                                                               {w->edtDDD, u"02"_s},
                                                               {w->edtTel, u"5551234"_s},
                                                               {w->edtMan, u"이담당"_s},
                                                               {w->edtCtelDDD, u"031"_s},
                                                               {w->edtCtel, u"7771234"_s},
                                                               {w->edtEmail, u"a@b.kr"_s},
                                                               {w->edtTman, u"박계산"_s},
                                                               {w->edtTemail, u"t@b.kr"_s},
                                                               {w->edtThp, u"010-1234-5678"_s}};
        for (const auto &[box, value] : values)
            box->setText(value);
        // The area is chosen by the data behind the entry, not by its shown text. The same 02 is
        // expected later in area_acode.
        w->cbArea->setCurrentIndex(w->cbArea->findData(u"02"_s));
    }
    // The statement must use $1 for the member id, which is the only value bound.
    QString on(PgSession &s, const QString &sql) { return s.value(sql, {mid}); }
};

// Another sign-up, straight to the server, as a second client would make it.
QString otherSignUp(PgSession &s, const QString &mid, const QString &eno)
{
    // Only the fields needed to claim an id and a number are sent. The window is not involved, so
    // none of its own checks run for this sign-up.
    const QJsonObject member{{u"mid"_s, mid},
                             {u"mpw"_s, u"other1"_s},
                             {u"mmsid"_s, u"OTHER9"_s},
                             {u"mmspw"_s, u"other9"_s}};
    const QJsonObject enter{{u"eno"_s, eno}, {u"ename"_s, u"다른회사"_s}};
    // Both objects travel as JSON text and are cast to jsonb on the server. The caller treats an
    // empty answer as an accepted sign-up.
    const QString answer =
        s.value(u"select korvo_gate_member_signup($1, $2::jsonb, $3::jsonb)"_s,
                {net().base,
                 QString::fromUtf8(QJsonDocument(member).toJson(QJsonDocument::Compact)),
                 QString::fromUtf8(QJsonDocument(enter).toJson(QJsonDocument::Compact))});
    // The central registration is prepared there until the sign-up's commit is settled, as the
    // sign-up window does right after its call.
    s.value(u"select korvo_gate_xfer_settle()"_s);
    return answer;
}

}   // namespace

TEST(InpMem, ConsentsAndTheIdCheck)
{
    SignUpFixture f;
    MsgBoxScript script;
    EXPECT_EQ(f.w->windowTitle(), u"dud arudoz - 회원가입"_s);
    // Two consents out of three are not enough: the window must stay on the first page and show
    // exactly one box. Ticking all with ckAll then opens the second page.
    f.w->ckAgree1->setChecked(true);
    f.w->ckAgree2->setChecked(true);
    f.w->btnConnectClick();
    EXPECT_EQ(f.w->pages->currentWidget(), f.w->pnlMain1);
    EXPECT_EQ(script.shown().size(), 1);
    f.w->ckAll->click();
    EXPECT_TRUE(f.w->ckAgree3->isChecked());
    f.w->btnConnectClick();
    EXPECT_EQ(f.w->pages->currentWidget(), f.w->pnlMain2);
    // The script keeps collecting boxes, so it is emptied before a step whose boxes are compared
    // as a whole list.
    script.clear();

    // The id is put only into the central database, so the check has to ask there to find it. It
    // is typed below as taken1, which must still match TAKEN1.
    ASSERT_TRUE(f.base.exec(u"insert into member(mid, mchk) values ('TAKEN1', '0')"_s));
    f.w->edtMid->setText(u"taken1"_s);
    f.w->btnUseCheckClick();
    EXPECT_EQ(boxes(script), QStringList{u"아이디 중복|이미 사용중인 아이디 입니다."_s});
    // A refused id is also removed from its box.
    EXPECT_TRUE(f.w->edtMid->text().isEmpty());
    script.clear();
    f.w->edtMid->setText(f.mid);
    f.w->btnUseCheckClick();
    EXPECT_EQ(boxes(script), QStringList{u"확인|사용가능한 아이디입니다."_s});
}

TEST(InpMem, SignUpWritesEveryRowInOneCall)
{
    SignUpFixture f;
    MsgBoxScript script;
    f.fill();
    f.w->btnOkClick();
    // Accepting the form only leads to the last page and shows nothing. The boxes are printed on
    // failure because they name the rule that stopped it.
    EXPECT_TRUE(script.shown().isEmpty()) << qPrintable(boxes(script).join(u'\n'));
    ASSERT_EQ(f.w->pages->currentWidget(), f.w->pnlMain3);
    // First attempt without ckConfirm: a notice appears and nothing may be written.
    f.w->btnJoinClick();
    // boxes() joins caption and text with a bar. The caption is empty here, so the nine characters
    // compared are the bar and the first eight characters of the notice.
    EXPECT_EQ(boxes(script).value(0).left(9), u"|  □ 본 내용"_s);
    EXPECT_EQ(f.on(f.member, u"select count(*) from member where mid = $1"_s), u"0"_s);
    script.clear();
    f.w->ckConfirm->setChecked(true);
    f.w->btnJoinClick();
    EXPECT_EQ(boxes(script), QStringList{u"회원가입 성공|KorvoPro 회원가입을 축하합니다.\r\r"
                                         u"프로그램을 재시작하여 관리자로 로그인 하세요."_s});
    EXPECT_EQ(f.w->result(), QDialog::Accepted);
    // The date comes from the server because the stored dates are compared with it; the clock of
    // the test machine could be on another day.
    const QString today = f.member.value(u"select to_char(korvo_server_date(), 'YYYYMMDD')"_s);
    // Reads CHIEF1 followed by 000 from mchk, mopen and mwebpage, then the server name, the end
    // date and two password checks. The member password is checked as typed, Pass1, while the
    // manager password typed as boss1 is checked in upper case, as BOSS1.
    EXPECT_EQ(f.on(f.member,
                   u"select mmsid || mchk || mopen || mwebpage || '|' || mserver || '|' || "
                   u"medate || '|' || korvo_password_fits('Pass1', mpw)::text || "
                   u"korvo_password_fits('BOSS1', mmspw)::text from member where mid = $1"_s),
              u"CHIEF1000|"_s + net().member1Domain + u"|"_s + today + u"|truetrue"_s);
    // The last part is area code and number run together: 02 and 5551234 give 025551234.
    EXPECT_EQ(f.on(f.member,
                   u"select eno || '|' || ename || '|' || egubn || '|' || area_acode || "
                   u"'|' || ddd_ddno || etel from enter where member_mid = $1 and ecode = '00'"_s),
              u"611-23-04576|새건자재|0|02|025551234"_s);
    // The sign-up also creates a first site and a first item, which nobody typed in. They are part
    // of what the one call has to write.
    EXPECT_EQ(f.on(f.member, u"select scode || sname || srdate from site where member_mid = $1"_s),
              u"$$$$본사창고"_s + today);
    EXPECT_EQ(f.on(f.member, u"select icode || iname from item where member_mid = $1"_s),
              u"000원자재"_s);
    // The central database knows the member, its server and its number.
    EXPECT_EQ(f.on(f.base, u"select mchk || '|' || mserver from member where mid = $1"_s),
              u"0|"_s + net().member1Domain);
    EXPECT_EQ(f.on(f.base, u"select eno from enter where member_mid = $1"_s), u"611-23-04576"_s);
    // The new member signs in through the gate of its server; the session login works there
    // and on the central server.
    const ServerSettings session = korvo::test::gateLogin(f.mid, net().member1, u"Pass1"_s);
    for (const QString &address : {net().member1, net().base}) {
        // Opened with the login that the gate handed out, not with the test's own. korvo_mid()
        // must then name the new member on both servers.
        PgSession asMember(address, session);
        EXPECT_TRUE(asMember.ok()) << qPrintable(address + u": "_s + asMember.error());
        EXPECT_EQ(asMember.value(u"select korvo_mid()"_s), f.mid);
    }
}

TEST(InpMem, IdOrNumberTakenAtSubmitLeavesNothing)
{
    for (const bool sameId : {true, false}) {
        SCOPED_TRACE(sameId ? "id" : "number");
        // A new fixture for each pass, with a number that differs from the default one, so the
        // second pass starts from cleaned tables and a fresh window.
        SignUpFixture f(u"411-88-00251"_s);
        MsgBoxScript script;
        f.fill();
        f.w->btnOkClick();
        ASSERT_EQ(f.w->pages->currentWidget(), f.w->pnlMain3);
        // Meanwhile another company signs up with the same id, or with the same number.
        PgSession other(net().member2);
        // Only one thing clashes per pass: either the same id with kOtherNumber, or the id TAKEN1
        // with the same number. The message below can then be traced to a single cause. The other
        // sign-up goes through member2, so the clash is to be found in the central database and
        // not on this member's own server.
        const QString otherId = sameId ? f.mid : u"TAKEN1"_s;
        // An empty answer means that the other sign-up went through. Without that there would be
        // no clash to test.
        EXPECT_EQ(otherSignUp(other, otherId, sameId ? kOtherNumber : f.eno), QString());
        f.w->ckConfirm->setChecked(true);
        f.w->btnJoinClick();
        EXPECT_EQ(boxes(script), QStringList{sameId ? u"아이디 중복|회원ID가 이미 사용중입니다."_s
                                                    : u"|이미 등록된 사업자등록번호 입니다."_s});
        // The user is taken back to the form page to change the entry, and the dialog is not
        // accepted.
        EXPECT_EQ(f.w->pages->currentWidget(), f.w->pnlMain2);
        EXPECT_NE(f.w->result(), QDialog::Accepted);
        // Nothing of this sign-up stays on its server.
        for (const QString &t : {u"member where mid"_s, u"enter where member_mid"_s,
                                 u"site where member_mid"_s, u"item where member_mid"_s})
            EXPECT_EQ(f.member.value(u"select count(*) from "_s + t + u" = $1 and $1 <> $2"_s,
                                     {f.mid, otherId}),
                      u"0"_s)
                << qPrintable(t);
        // The other sign-up wrote to member2 and to the central database. The fixture's clean()
        // does not reach member2, so its rows are removed here, the member row last.
        for (PgSession *s : {&other, &f.base}) {
            for (const QString &t : {u"item"_s, u"site"_s, u"enter"_s, u"korvo_signup_number"_s})
                s->exec(u"delete from %1 where member_mid = $1"_s.arg(t), {otherId});
            s->exec(u"delete from member where mid = $1"_s, {otherId});
        }
        // In the id pass otherId equals f.mid, so the $1 <> $2 condition above already makes those
        // counts zero. The member row is therefore counted again without that condition.
        if (sameId) {
            EXPECT_EQ(f.member.value(u"select count(*) from member where mid = $1"_s, {f.mid}),
                      u"0"_s);
        }
    }
}

TEST(InpMem, CancelWritesNothing)
{
    SignUpFixture f;
    MsgBoxScript script;
    f.fill();
    f.w->btnOkClick();
    ASSERT_EQ(f.w->pages->currentWidget(), f.w->pnlMain3);
    // The answer has to be queued before the click, because the question is asked and answered
    // inside btnJoinCancelClick.
    script.answer(IDYES);
    f.w->btnJoinCancelClick();
    EXPECT_EQ(boxes(script),
              QStringList{u"회원가입 취소|KorvoPro 회원가입을 취소 하시겠습니까? "_s});
    EXPECT_EQ(f.w->result(), QDialog::Rejected);
    // Looked up on both servers, since a sign-up writes its member row to each of them.
    EXPECT_EQ(f.on(f.member, u"select count(*) from member where mid = $1"_s), u"0"_s);
    EXPECT_EQ(f.on(f.base, u"select count(*) from member where mid = $1"_s), u"0"_s);
}
