// The material change: its checks in order, and what one run writes.
#include "master/updmitm.h"
#include "master/updmitm_rules.h"
#include "platform/ui/buttonedit.h"
#include "tests/master/master_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

TEST(UpdMitmRules, ChecksInOrder)
{
    struct Case
    {
        const char *what;
        // Changes the one thing the case is about in an input that is otherwise accepted.
        std::function<void(MaterialChangeInput &)> set;
        QString refusal;
    };
    // The smallest input that passes: only the price change ticked, a rate other than zero and one
    // material marked. The case with an empty set function proves that it is accepted as it
    // stands.
    auto valid = [] {
        MaterialChangeInput in;
        in.priceOn = true;
        in.rate = u"110"_s;
        in.selected = 1;
        return in;
    };
    const QList<Case> cases = {
        {"nothing ticked", [](MaterialChangeInput &in) { in.priceOn = false; },
         u"변경할 작업을 선택하십시오."_s},
        {"category without code", [](MaterialChangeInput &in) { in.icodeOn = true; },
         u"변경할 구분을 선택하십시오."_s},
        {"rate 0.00", [](MaterialChangeInput &in) { in.rate = u"0.00"_s; },
         u"변경할 요율을 적용하십시오!"_s},
        {"blank rate", [](MaterialChangeInput &in) { in.rate = u"  "_s; },
         u"변경할 요율을 적용하십시오!"_s},
        {"blank unit", [](MaterialChangeInput &in) { in.unitOn = true; },
         u"변경할 내용을 입력하십시오!"_s},
        {"class to level 2 only",
         [](MaterialChangeInput &in) {
             // Two of the four levels are filled; the third is still required.
             in.classOn = true;
             in.levels = {u"01"_s, u"001"_s, QString(), QString()};
         },
         u"변경할 분류를 대/중/소 분류까지 넣어주시기 바랍니다!"_s},
        {"no material marked", [](MaterialChangeInput &in) { in.selected = 0; },
         u"선택된 자재가 없거나 두개 이상의 자재를 선택하여야 합니다."_s},
        {"one marked material is enough", [](MaterialChangeInput &) {}, QString()},
        {"class to level 3 is enough",
         [](MaterialChangeInput &in) {
             // The fourth level may stay empty.
             in.classOn = true;
             in.levels = {u"01"_s, u"001"_s, u"003"_s, QString()};
         },
         QString()},
    };
    for (const Case &c : cases) {
        // A fresh input for each case, so that no change carries over into the next.
        MaterialChangeInput in = valid();
        c.set(in);
        EXPECT_EQ(materialChangeRefusal(in), c.refusal) << c.what;
    }
}

TEST(UpdMitm, ChangesTheMarkedMaterialsInOneRun)
{
    MasterFixture f;
    auto &db = f.company.db;
    // 1005 is chosen because half of it is 502.5: rounding halves up would give 503, so the 502
    // expected below tells the two rules apart.
    ASSERT_TRUE(db.exec(u"update meitem set mepupr = 1005 where member_mid = $1 "
                        "and stitem_stcode = '000000000001'"_s,
                        {f.company.mid}));
    TfrmUpdMitm w(f.company.ctx, f.host);
    // Hands over only the first material; the other two are there to show that unmarked rows stay
    // as they are.
    w.takeHandOver({{u"000000000001"_s}});
    QSignalSpy changed(&w, &TfrmUpdMitm::materialsChanged);
    MsgBoxScript script;
    script.answer(IDYES);
    // 공시단가 (price 2) × 50 %, rounded: 502.5 goes to 502; a double quote stays one.
    w.cmbWork->setCurrentIndex(1);
    w.edtRate->setText(u"50"_s);
    w.rbtnRound->setChecked(true);
    w.chkName->setChecked(true);
    w.edtName->setText(u"PVC 1/2\" 엘보"_s);
    w.chkClass->setChecked(true);
    // editg[3] is left empty, so megcode becomes 01001003 and megcode4 stays null.
    for (auto [i, code] : {std::pair{0, u"01"_s}, {1, u"001"_s}, {2, u"003"_s}})
        w.editg[i]->setText(code);
    w.btnRunClick();
    // All three changes are confirmed by a single question, which names them in the order price,
    // name, class.
    EXPECT_EQ(
        boxes(script),
        (QStringList{
            u"변경작업|선택된 회원자재에 대해 단가변경/명칭변경/분류변경작업을 하시겠습니까?"_s,
            u"| 변경이 완료되었습니다. <작업종료> 후 변경사항이 반영됩니다."_s}));
    // concat_ws skips nulls: 000000000002 has neither mepupr nor megcode, so its line goes from
    // the code straight to the name. The two coalesced levels always show, as a dash when null.
    EXPECT_EQ(f.column(u"select concat_ws('|', stitem_stcode, mepupr, stname, megcode, "
                       "coalesce(megcode1, '-'), coalesce(megcode4, '-')) from meitem "
                       "where member_mid = $1 order by 1"_s),
              (QStringList{u"000000000001|502|PVC 1/2\" 엘보|01001003|01|-"_s,
                           u"000000000002|모래|-|-"_s, u"000000000003|철근|-|-"_s}));
    w.btnCloseClick();
    // One signal in all, although the run changed price, name and class.
    EXPECT_EQ(changed.count(), 1);
}

TEST(UpdMitm, AllMaterialsChangeOnlyTheirPrice)
{
    MasterFixture f;
    auto &db = f.company.db;
    // The case has no else, so 000000000003 gets a null price. 7 and 5 both give a half at 50 %,
    // one next to an even number above and one next to an even number below.
    ASSERT_TRUE(db.exec(u"update meitem set meupr1 = case stitem_stcode when '000000000001' "
                        "then 7 when '000000000002' then 5 end where member_mid = $1"_s,
                        {f.company.mid}));
    TfrmUpdMitm w(f.company.ctx, f.host);
    // One material is handed over, but rbtnAll below makes the run take all three.
    w.takeHandOver({{u"000000000001"_s}});
    MsgBoxScript script;
    // "이": 현장단가 (price 3) × 50 % into 표준단가 (price 1), halves to the even neighbour.
    w.cmbWork->setCurrentIndex(8);
    // The lists count from 0: index 2 is price 3, column meupr1, and index 0 is price 1, column
    // mesupr.
    w.cmbSource->setCurrentIndex(2);
    w.cmbTarget->setCurrentIndex(0);
    w.edtRate->setText(u"50"_s);
    w.rbtnRound->setChecked(true);
    w.rbtnAll->setChecked(true);
    // Ticked on purpose: with all materials chosen, the new name must not be written.
    w.chkName->setChecked(true);
    w.edtName->setText(u"바뀌면 안됨"_s);
    script.answer(IDNO);
    w.btnRunClick();
    // After No the first prices are still the fixture's.
    EXPECT_EQ(f.column(u"select mesupr::text from meitem where member_mid = $1 order by 1"_s),
              (QStringList{u"30000"_s, u"5000"_s, u"900000"_s}));
    // The form keeps its settings from the refused run, so only the answer differs this time.
    script.answer(IDYES);
    w.btnRunClick();
    // 3.5 → 4, 2.5 → 2, an empty source stays empty; no name changed.
    EXPECT_EQ(f.column(u"select concat_ws('|', stitem_stcode, coalesce(mesupr::text, '-'), stname) "
                       "from meitem where member_mid = $1 order by 1"_s),
              (QStringList{u"000000000001|4|시멘트"_s, u"000000000002|2|모래"_s,
                           u"000000000003|-|철근"_s}));
}
