// The merge panel as the handled-materials window holds it.
#include "master/inpmeitem_union.h"
#include "platform/ui/buttonedit.h"
#include "tests/master/master_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// boxes() writes each message as caption, bar, text; nothing before the bar means the box has an
// empty caption.
const QString kNotReady = u"|작업할 취합 취급자재를 정확히 등록해 주십시오"_s;

void pick(MeitemUnion &p, const QString &code, const QString &name)
{
    // The code goes in after the name because typing in the name field empties the code field, so
    // in this order the picked code is still there at the end.
    p.edtStname->setText(name);
    p.edtStcode->setText(code);
    p.edtIcode->setText(u"000"_s);
}

}   // namespace

TEST(MeitemUnion, ListPickAndMerge)
{
    MasterFixture f;
    QWidget window;
    window.setObjectName(u"frmInpMeitem"_s);
    // The window is declared first so that the panel is destroyed before it; a Qt parent that went
    // first would delete its child on the stack.
    MeitemUnion panel(f.company.ctx, f.host, &window);
    panel.open();
    EXPECT_TRUE(panel.addMaterial(u"000000000002"_s, u"모래"_s, u"1㎥"_s, u"㎥"_s));
    EXPECT_FALSE(panel.addMaterial(u"000000000002"_s, u"모래"_s, u"1㎥"_s, u"㎥"_s));
    EXPECT_TRUE(panel.addMaterial(u"000000000003"_s, u"철근"_s, u"D10"_s, u"톤"_s));
    EXPECT_EQ(panel.lstUnion->item(0)->text(), u"[모래] [1㎥] [㎥]"_s);

    // Removing an entry removes its code: that material is not merged.
    panel.removeAt(1);
    EXPECT_EQ(panel.codes(), QStringList{u"000000000002"_s});

    MsgBoxScript script;
    panel.btnWorkClick();   // no representative yet
    // A name typed after the pick is no pick.
    pick(panel, u"000000000001"_s, u"시멘트"_s);
    QTest::keyClicks(panel.edtStname, u"x"_s);
    EXPECT_TRUE(panel.edtStcode->text().isEmpty());
    panel.btnWorkClick();
    EXPECT_EQ(boxes(script), (QStringList{kNotReady, kNotReady}));

    script.clear();
    pick(panel, u"000000000001"_s, u"시멘트"_s);
    panel.chkDelete->setChecked(true);
    script.answer(IDNO);
    panel.btnWorkClick();
    // Answering No must leave the table alone, so the fixture's three materials are still there.
    EXPECT_EQ(f.column(u"select count(*)::text from meitem where member_mid = $1"_s),
              QStringList{u"3"_s});
    script.answer(IDYES);
    panel.btnWorkClick();
    EXPECT_EQ(script.shown().at(0).caption, u"자재취합"_s);
    // The script is not cleared between the two answers, so box 0 is the question that got No. It
    // counts 1 material because only 000000000002 is still listed.
    EXPECT_TRUE(script.shown().at(0).text.contains(u"1개의 취급자재를"_s));
    EXPECT_EQ(script.shown().last().text, u"작업을 완료하였습니다."_s);
    EXPECT_TRUE(panel.mergeRan());
    EXPECT_TRUE(panel.codes().isEmpty());
    // With chkDelete ticked the merged 000000000002 is gone; 000000000003 stays because it was
    // taken off the list before the run.
    EXPECT_EQ(f.column(u"select stitem_stcode from meitem where member_mid = $1 order by 1"_s),
              (QStringList{u"000000000001"_s, u"000000000003"_s}));

    bool ran = false;
    QObject::connect(&panel, &MeitemUnion::closed, [&](bool merged) { ran = merged; });
    panel.btnCloseClick();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(panel.isHidden());
}
