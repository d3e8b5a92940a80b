// Copying standard materials into the member's handled materials.
#include "master/inpmeitem.h"
#include "master/tnssitm.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;
using korvo::test::whenModalOpen;

namespace {

// Standard materials of the test's own (codes "S" + member id + n), found by the synonym
// "표준" + member id; removed again at the end.
struct StandardList
{
    // Held by reference and used again in the destructor, so the fixture has to be declared before
    // the list and outlive it.
    MasterFixture &f;
    QString prefix;

    explicit StandardList(MasterFixture &fixture)
        : f(fixture)
        , prefix(u"S"_s + fixture.company.mid)
    { }
    // Runs as well when an ASSERT leaves the test early. The prefix holds the member id, so the
    // pattern finds the rows add() wrote, and they go in the reverse order of their insertion.
    ~StandardList()
    {
        f.company.db.exec(u"delete from syname where stitem_stcode like $1 || '%'"_s, {prefix});
        f.company.db.exec(u"delete from mainitem where macode like $1 || '%'"_s, {prefix});
    }
    // Writes the material and then its synonym, and is true only when both inserts worked. The
    // synonym ends in the material's name, so each one differs but all begin with the text
    // synonym() returns.
    bool add(int n, const QString &name, const QString &size, const QString &unit,
             const QString &gcode)
    {
        const QString code = prefix + QString::number(n);
        return f.company.db.exec(u"insert into mainitem (macode, maname, masize, maunit, magcode) "
                                 "values ($1, $2, $3, $4, $5)"_s,
                                 {code, name, size, unit, gcode})
               && f.company.db.exec(u"insert into syname (stitem_stcode, syname) values ($1, $2)"_s,
                                    {code, u"표준"_s + f.company.mid + name});
    }
    // The common beginning of all synonyms in this list; searching for it finds the whole list at
    // once.
    QString synonym() const { return u"표준"_s + f.company.mid; }
};

// Leaves out the fixture's three materials by their codes, which compare correctly as text because
// they are zero-padded to one length. The coalesce calls are needed since || with a null makes the
// whole line null; concat_ws skips null levels, so three levels read 01.001.003 with no dot at the
// end.
QStringList materials(MasterFixture &f)
{
    return f.column(u"select stitem_stcode || ':' || stname || '|' || coalesce(stsize, '') || '|' "
                    "|| coalesce(stunit, '') || '|' || coalesce(megcode, '') || '|' || "
                    "concat_ws('.', megcode1, megcode2, megcode3, megcode4) || '|' || "
                    "coalesce(macode, '') from meitem where member_mid = $1 "
                    "and stitem_stcode > '000000000003' order by 1"_s);
}

}   // namespace

TEST(TnsSitm, CopiesFoundMaterialsOnce)
{
    MasterFixture f;
    StandardList list(f);
    ASSERT_TRUE(list.add(1, u"레미탈"_s, u"40kg"_s, u"포"_s, u"01001003"_s));
    ASSERT_TRUE(list.add(2, u"백시멘트"_s, QString(), u"포"_s, u"JO0010020"_s));
    ASSERT_TRUE(list.add(3, u"쇄석"_s, u"25mm"_s, u"㎥"_s, u"01002003001"_s));
    TfrmTnsSitm w(f.company.ctx, f.host);
    int refreshed = 0;
    QObject::connect(&w, &TfrmTnsSitm::materialsCopied, [&] { ++refreshed; });
    MsgBoxScript script;

    w.btnAllClick();          // nothing found yet
    w.btnNameSearchClick();   // no text
    EXPECT_EQ(boxes(script), (QStringList{u"작업 오류|선택된 자재가 없습니다."_s,
                                          u"입력오류|검색할 자재를 입력해주세요"_s}));
    script.clear();
    w.edtSearch1->setText(list.synonym());
    w.btnNameSearchClick();
    ASSERT_EQ(w.cdstMainitem.recordCount(), 3);

    script.answer(IDYES);
    w.btnAllClick();
    // The first box since the clear came before the question and is not compared here.
    EXPECT_EQ(boxes(script).mid(1),
              (QStringList{u"기준자재 이송|조회된 기준자재를 이송하시겠습니까?"_s,
                           u"전송 완료|전송이 완료되었습니다."_s}));
    const QString s = list.prefix;
    // Ordered by name: 레미탈, 백시멘트, 쇄석; codes follow the member's numbering; a "JO"
    // classification gives no levels.
    const QStringList once{
        u"000000000004:레미탈|40kg|포|01001003|01.001.003|"_s + s + u"1"_s,
        u"000000000005:백시멘트||포|JO0010020||"_s + s + u"2"_s,
        u"000000000006:쇄석|25mm|㎥|01002003001|01.002.003.001|"_s + s + u"3"_s,
    };
    EXPECT_EQ(materials(f), once);
    // One signal for the run, not one for each of the three materials.
    EXPECT_EQ(refreshed, 1);

    // Again: everything is there already, by name, size and unit.
    script.answer(IDYES);
    // 백시멘트 has no size, so this run also shows that a missing size matches the one stored before;
    // otherwise it would be added again as 000000000007.
    w.btnAllClick();
    EXPECT_EQ(materials(f), once);
}

TEST(TnsSitm, CopiesTheMarkedRowsAndSearchesByClass)
{
    MasterFixture f;
    StandardList list(f);
    ASSERT_TRUE(list.add(1, u"가"_s, u"1"_s, u"개"_s, u"01001003"_s));
    ASSERT_TRUE(list.add(2, u"나"_s, u"1"_s, u"개"_s, u"01001003"_s));
    ASSERT_TRUE(list.add(3, u"다"_s, u"1"_s, u"개"_s, u"01001003"_s));
    ASSERT_TRUE(list.add(4, u"라"_s, u"1"_s, u"개"_s, u"01002003"_s));
    TfrmTnsSitm w(f.company.ctx, f.host);
    MsgBoxScript script;
    w.btnClassSearchClick();
    EXPECT_EQ(boxes(script), QStringList{u"분류오류|분류선택을 해주세요."_s});
    // Level 3 cannot be looked up while level 1 is empty. value(1) gives an empty string if the
    // second box never came, so the test fails without reading past the list.
    w.groupLookup(3);
    EXPECT_EQ(boxes(script).value(1), u"분류 오류|대분류를 선택해 주세요."_s);

    // The three levels together make 01001003, the class of 가, 나 and 다; the fourth level stays
    // empty.
    w.edtGcode[0]->setText(u"01"_s);
    w.edtGcode[1]->setText(u"001"_s);
    w.edtGcode[2]->setText(u"003"_s);
    // Keeps the class search to this test's own rows, whatever else the standard list holds in
    // that class.
    w.edtSearch2->setText(list.synonym());
    w.btnInClassSearchClick();
    ASSERT_EQ(w.cdstMainitem.recordCount(), 3);   // 라 is of another class

    script.clear();
    // The refusal must not depend on whether the search left a row marked.
    w.grdMainitem->clearSelection();
    w.btnSelClick();
    EXPECT_EQ(boxes(script), QStringList{u"작업 오류|선택된 자재가 없습니다."_s});
    // The first and the third row, not the second.
    for (int row : {0, 2})
        w.grdMainitem->selectionModel()->select(w.grdMainitem->model()->index(row, 0),
                                                QItemSelectionModel::Select
                                                    | QItemSelectionModel::Rows);
    script.answer(IDYES);
    w.btnSelClick();
    // The codes run on from 000000000003 without a gap: the skipped 나 uses up no number.
    EXPECT_EQ(f.column(u"select stitem_stcode || ':' || stname from meitem where member_mid = $1 "
                       "and stitem_stcode > '000000000003' order by 1"_s),
              (QStringList{u"000000000004:가"_s, u"000000000005:다"_s}));
}

TEST(TnsSitm, CopyFromTheMaterialsWindowRefreshesItsList)
{
    MasterFixture f;
    StandardList list(f);
    ASSERT_TRUE(list.add(1, u"레미탈"_s, u"40kg"_s, u"포"_s, u"01001003"_s));
    auto *w = f.open<TfrmInpMeitem>(u"frmInpMeitem"_s, u"취급자재관리"_s);
    ASSERT_NE(w, nullptr);
    w->setEditMode();
    MsgBoxScript script;
    bool opened = false;
    // Must be set up before the click below, which does not return until the dialog is closed;
    // everything in here runs inside that click.
    whenModalOpen([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmTnsSitm *>(modal);
        // Any other modal window is closed so that the click can return; opened then stays false
        // and the test fails instead of hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        opened = true;
        dialog->edtSearch1->setText(list.synonym());
        dialog->btnNameSearchClick();
        script.answer(IDYES);
        dialog->btnAllClick();
        dialog->btnClose->click();
    });
    w->bbtnTnsSitmClick();
    EXPECT_TRUE(opened);
    // The test does not reload the list itself, so 레미탈 can only be there because the window did so
    // after the copy.
    EXPECT_EQ(korvo::test::materialNames(w->cdstMeItem),
              (QStringList{u"레미탈"_s, u"모래"_s, u"시멘트"_s, u"철근"_s}));
}
