// The classification window on the local network: a member declares and removes its level-3
// classes on the base server through the server functions, as its own role; another member's
// declarations are neither seen nor changed.
#include "master/inpgroup.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;
using korvo::test::net;
using korvo::test::PgSession;

namespace {

// A company with a small classification of its own on the base server (level-1 codes "Z8" and
// "Z9", which nothing else uses); the classification and the company's declarations are removed
// again at the end.
struct GroupFixture : MasterFixture
{
    PgSession base{net().base};
    MsgBoxScript script;   // answers the window's boxes and keeps what they said

    GroupFixture()
    {
        company.ctx.signIn.gsBaseHost = company.ctx.SQLConnection.settings().baseHost;
        cleanUp();
        const bool made =
            base.exec(u"insert into group1 values ('Z8', '시험철강'), ('Z9', '시험목재')"_s)
            && base.exec(
                u"insert into group2 values ('Z8', '901', '봉강'), ('Z9', '902', '각재')"_s)
            && base.exec(u"insert into group3 values ('Z8', '901', '001', '철근'),"
                         u" ('Z8', '901', '002', '원형강'), ('Z8', '901', '003', '이형봉강'),"
                         u" ('Z9', '902', '004', '구조목')"_s);
        EXPECT_TRUE(made) << qPrintable(base.error());
    }

    ~GroupFixture()
    {
        cleanUp();
        base.exec(u"delete from membergroup where member_mid = $1"_s, {company.mid});
    }

    void cleanUp()
    {
        base.exec(u"delete from group3 where group2_group1_gcode1 in ('Z8', 'Z9')"_s);
        base.exec(u"delete from group2 where group1_gcode1 in ('Z8', 'Z9')"_s);
        base.exec(u"delete from group1 where gcode1 in ('Z8', 'Z9')"_s);
    }

    // A declaration written as the maintenance login (no check of the classification).
    bool declare(const QString &mid, const QString &g1, const QString &g2, const QString &g3)
    {
        return base.exec(u"insert into membergroup (member_mid, gcode1, gcode2, gcode3)"
                         u" values ($1, $2, $3, $4)"_s,
                         {mid, g1, g2, g3});
    }

    // A member's declarations on the base server, "g1-g2-g3" in order.
    QStringList declared(const QString &mid)
    {
        QStringList out;
        for (const QStringList &row :
             base.query(u"select gcode0 || ':' || gcode1 || '-' || gcode2 || '-' || gcode3"
                        u" from membergroup where member_mid = $1 order by 1"_s,
                        {mid}))
            out << row.value(0);
        return out;
    }

    TfrmInpGroup *openGroup()
    {
        return open<TfrmInpGroup>(u"frmInpGroup"_s, u"취급자재분류작업"_s);
    }
};

// The window's list as "g1-g2-g3 name3".
QStringList shownGroups(TfrmInpGroup *w)
{
    QStringList out;
    ClientDataSet &ds = w->cdstGroup;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(u"gcode1"_s).asString() + u'-'
                   + ds.fieldByName(u"gcode2"_s).asString() + u'-'
                   + ds.fieldByName(u"gcode3"_s).asString() + u' '
                   + ds.fieldByName(u"gname3"_s).asString();
    return out;
}

QStringList checkList(TfrmInpGroup *w)
{
    QStringList out;
    for (int i = 0; i < w->chklGroup3->count(); ++i)
        out << (w->chklGroup3->item(i)->checkState() == Qt::Checked ? u"x"_s : u" "_s)
                   + w->chklGroup3->item(i)->text();
    return out;
}

void tick(TfrmInpGroup *w, int row)
{
    w->chklGroup3->item(row)->setCheckState(Qt::Checked);
}

bool gotoGroup(TfrmInpGroup *w, const QString &g3)
{
    return w->cdstGroup.locate(u"gcode3"_s, {g3});
}

}   // namespace

TEST(InpGroup, OpensOnTheBaseServerAndFollowsTheLevels)
{
    GroupFixture f;
    ASSERT_TRUE(f.declare(f.company.mid, u"Z8"_s, u"901"_s, u"002"_s));
    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"취급자재 분류작업"_s);
    EXPECT_TRUE(w->SQLConnectionB.connected());
    EXPECT_EQ(shownGroups(w), QStringList({u"Z8-901-002 원형강"_s}));
    EXPECT_TRUE(w->AdvGlowButton1->isEnabled());
    EXPECT_TRUE(w->btnDelete->isEnabled());

    ASSERT_TRUE(w->cdstGroup1.locate(u"gcode1"_s, {u"Z8"_s}));
    EXPECT_EQ(w->cdstGroup2.recordCount(), 1);
    EXPECT_EQ(checkList(w), QStringList({u" [001]철근"_s, u" [002]원형강"_s, u" [003]이형봉강"_s}));
    w->chkAll->click();
    EXPECT_EQ(checkList(w), QStringList({u"x[001]철근"_s, u"x[002]원형강"_s, u"x[003]이형봉강"_s}));

    // Another level 1 reloads level 2 and, through it, an unticked level 3.
    ASSERT_TRUE(w->cdstGroup1.locate(u"gcode1"_s, {u"Z9"_s}));
    EXPECT_EQ(w->cdstGroup2.fieldByName(u"gname2"_s).asString(), u"각재"_s);
    EXPECT_EQ(checkList(w), QStringList({u" [004]구조목"_s}));
    EXPECT_FALSE(w->chkAll->isChecked());
    EXPECT_TRUE(f.script.shown().isEmpty()) << qPrintable(boxes(f.script).join(u'\n'));
    closeMdiChild(w);
    MasterFixture::settle();
}

TEST(InpGroup, DeclaresAndRemovesAsTheSignedInMember)
{
    GroupFixture f;
    ASSERT_TRUE(f.declare(f.company.mid, u"Z8"_s, u"901"_s, u"002"_s));
    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cdstGroup1.locate(u"gcode1"_s, {u"Z8"_s}));

    // Nothing ticked: said so, nothing asked.
    w->AdvGlowButton1->click();
    EXPECT_EQ(boxes(f.script), QStringList({u"안내| 분류를 선택한 후 작업하시시오."_s}));
    f.script.clear();

    // "No" adds nothing.
    w->chkAll->click();
    f.script.answer(IDNO);
    w->AdvGlowButton1->click();
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z8-901-002"_s}));

    // Three ticked, one declared already: two are added, with their names.
    f.script.clear();
    f.script.answer(IDYES);
    w->AdvGlowButton1->click();
    EXPECT_EQ(boxes(f.script), QStringList({u"추가|선택한 분류를 추가 하시겠습니까?"_s}));
    EXPECT_EQ(f.declared(f.company.mid),
              QStringList({u"00:Z8-901-001"_s, u"00:Z8-901-002"_s, u"00:Z8-901-003"_s}));
    EXPECT_EQ(shownGroups(w), QStringList({u"Z8-901-001 철근"_s, u"Z8-901-002 원형강"_s,
                                           u"Z8-901-003 이형봉강"_s}));

    // "한줄삭제": asked; "No" keeps the row, "Yes" removes it on the server.
    f.script.clear();
    ASSERT_TRUE(gotoGroup(w, u"002"_s));
    f.script.answer(IDNO);
    w->btnDelete->click();
    EXPECT_EQ(boxes(f.script), QStringList({u"삭제|선택한 분류를 삭제 하시겠습니까?"_s}));
    EXPECT_EQ(f.declared(f.company.mid).size(), 3);
    f.script.answer(IDYES);
    w->btnDelete->click();
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z8-901-001"_s, u"00:Z8-901-003"_s}));
    EXPECT_EQ(w->cdstGroup.fieldByName(u"gcode3"_s).asString(), u"003"_s)
        << "the row after the removed one is current";

    // Ctrl+Delete in the member's list does the same.
    f.script.clear();
    ASSERT_TRUE(gotoGroup(w, u"001"_s));
    f.script.answer(IDYES);
    QTest::keyClick(w->dgrdGroup, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes(f.script), QStringList({u"삭제|선택한 분류를 삭제 하시겠습니까?"_s}));
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z8-901-003"_s}));
    EXPECT_EQ(shownGroups(w), QStringList({u"Z8-901-003 이형봉강"_s}));
    closeMdiChild(w);
    MasterFixture::settle();
}

TEST(InpGroup, AnotherMembersDeclarationsAreNeitherSeenNorChanged)
{
    GroupFixture f;
    const QString other = korvo::test::uniqueId(u"OG"_s);
    const ServerSettings otherLogin = korvo::test::memberLogin(other, net().member2);
    ASSERT_TRUE(f.declare(other, u"Z8"_s, u"901"_s, u"001"_s));
    ASSERT_TRUE(f.declare(other, u"Z8"_s, u"901"_s, u"003"_s));

    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(shownGroups(w).isEmpty());
    // The same class declared by both: the member's removal leaves the other's row.
    ASSERT_TRUE(w->cdstGroup1.locate(u"gcode1"_s, {u"Z8"_s}));
    tick(w, 0);
    f.script.answer(IDYES);
    w->AdvGlowButton1->click();
    EXPECT_EQ(shownGroups(w), QStringList({u"Z8-901-001 철근"_s}));
    f.script.answer(IDYES);
    w->btnDelete->click();
    EXPECT_TRUE(shownGroups(w).isEmpty());
    EXPECT_EQ(f.declared(other), QStringList({u"00:Z8-901-001"_s, u"00:Z8-901-003"_s}));
    closeMdiChild(w);
    MasterFixture::settle();

    // The member's own role on the base server: its rows only, and no write but the functions.
    PgSession asMember(net().base, f.company.ctx.SQLConnection.settings());
    ASSERT_TRUE(asMember.ok()) << qPrintable(asMember.error());
    ASSERT_TRUE(asMember.exec(u"select korvo_membergroup_add('Z9', '902', '004')"_s))
        << qPrintable(asMember.error());
    const QList<QStringList> seen = asMember.query(u"select member_mid from membergroup"_s);
    ASSERT_EQ(seen.size(), 1) << qPrintable(asMember.error());
    EXPECT_EQ(seen.at(0).value(0), f.company.mid);
    struct Refused
    {
        const char16_t *what;
        QString sql;
    };
    const Refused refused[] = {
        {u"insert for the other", u"insert into membergroup (member_mid, gcode1, gcode2, gcode3)"
                                  u" values ('%1', 'Z9', '902', '004')"_s.arg(other)},
        {u"insert for itself", u"insert into membergroup (member_mid, gcode1, gcode2, gcode3)"
                               u" values ('%1', 'Z8', '901', '002')"_s.arg(f.company.mid)},
        {u"update", u"update membergroup set remark = 'x'"_s},
        {u"delete of the other's", u"delete from membergroup where member_mid = '%1'"_s.arg(other)},
    };
    for (const Refused &r : refused)
        EXPECT_FALSE(asMember.exec(r.sql)) << QString::fromUtf16(r.what).toStdString();
    // The removal acts for the session's member only: the other's class stays.
    EXPECT_EQ(asMember.value(u"select korvo_membergroup_delete('00', 'Z8', '901', '003')"_s),
              u"f"_s);
    EXPECT_EQ(f.declared(other), QStringList({u"00:Z8-901-001"_s, u"00:Z8-901-003"_s}));
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z9-902-004"_s}));

    // The other member, signed in, sees its own two only.
    PgSession asOther(net().base, otherLogin);
    ASSERT_TRUE(asOther.ok()) << qPrintable(asOther.error());
    EXPECT_EQ(asOther.value(u"select count(*) from membergroup"_s), u"2"_s);
    f.base.exec(u"delete from membergroup where member_mid = $1"_s, {other});
}

TEST(InpGroup, GoneClassesStayRemovableAndRefusalsAreShown)
{
    GroupFixture f;
    // A class the classification no longer holds is listed without names.
    ASSERT_TRUE(f.declare(f.company.mid, u"Z7"_s, u"999"_s, u"999"_s));
    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownGroups(w), QStringList({u"Z7-999-999 "_s}));
    f.script.answer(IDYES);
    w->btnDelete->click();
    EXPECT_TRUE(f.declared(f.company.mid).isEmpty());
    EXPECT_TRUE(shownGroups(w).isEmpty());

    // A class that went from the classification while ticked is refused, and said so; the
    // others of the same click are added.
    ASSERT_TRUE(w->cdstGroup1.locate(u"gcode1"_s, {u"Z8"_s}));
    tick(w, 0);
    tick(w, 1);
    ASSERT_TRUE(f.base.exec(u"delete from group3 where group2_group1_gcode1 = 'Z8'"
                            u" and gcode3 = '002'"_s));
    f.script.clear();
    f.script.answer(IDYES);
    w->AdvGlowButton1->click();
    const QStringList shown = boxes(f.script);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(1).startsWith(u"저장오류|다음 분류는 저장되지 않았습니다.\r[002] "_s))
        << qPrintable(shown.at(1));
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z8-901-001"_s}));
    closeMdiChild(w);
    MasterFixture::settle();
}

TEST(InpGroup, ViewOnlyShowsButChangesNothing)
{
    GroupFixture f;
    ASSERT_TRUE(f.declare(f.company.mid, u"Z8"_s, u"901"_s, u"001"_s));
    f.host.setMenuTag(u"mitmMemGrp"_s, 1);
    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownGroups(w), QStringList({u"Z8-901-001 철근"_s}));
    EXPECT_FALSE(w->AdvGlowButton1->isEnabled());
    EXPECT_FALSE(w->btnDelete->isEnabled());
    QTest::keyClick(w->dgrdGroup, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(f.script.shown().isEmpty()) << qPrintable(boxes(f.script).join(u'\n'));
    EXPECT_EQ(f.declared(f.company.mid), QStringList({u"00:Z8-901-001"_s}));
    closeMdiChild(w);
    MasterFixture::settle();
}

TEST(InpGroup, UnreachableBaseServerIsReportedAndTheListsStayEmpty)
{
    GroupFixture f;
    f.company.ctx.signIn.gsBaseHost = u"korvo-down"_s;
    TfrmInpGroup *w = f.openGroup();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.script.shown().size(), 1);
    EXPECT_FALSE(w->SQLConnectionB.connected());
    EXPECT_FALSE(w->cdstGroup.isActive());
    EXPECT_EQ(w->chklGroup3->count(), 0);
    closeMdiChild(w);
    MasterFixture::settle();
}
