// The kit's widget pieces of an entry window: the totals under the lines, the line columns and
// what the window hands on from its standard boxes.
#include "app/core/slipkind.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/slipcarry.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using korvo::test::EntryFixture;
using korvo::test::TestEntryForm;

namespace {

TEST(EntryWidgets, LineTotalsShowTheAmountsTheDocumentHasAndOrderTheLines)
{
    struct Case
    {
        korvo::TotalsShown shown;
        bool amounts, kumk, vat, tkumk;
    };
    const Case cases[] = {
        {korvo::TotalsShown::All, true, true, true, true},
        {korvo::TotalsShown::TotalOnly, true, false, false, true},
        {korvo::TotalsShown::None, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        QWidget window;
        korvo::ClientDataSet lines(&window);
        auto *grid = new korvo::DataGrid(&window);
        grid->setDataSet(&lines);
        const korvo::LineTotals t = korvo::makeLineTotals(&window, grid, c.shown);
        window.show();
        EXPECT_EQ(t.panel->objectName(), u"pnlTotal"_s);
        EXPECT_EQ(t.amounts->isVisible(), c.amounts);
        EXPECT_EQ(t.edtKumk->isVisible(), c.kumk);
        EXPECT_EQ(t.edtVat->isVisible(), c.vat);
        EXPECT_EQ(t.edtTkumk->isVisible(), c.tkumk);
        // The boxes the base writes the totals into exist whatever is shown.
        for (QLineEdit *box : {t.edtKumk, t.edtVat, t.edtTkumk})
            EXPECT_TRUE(box->isReadOnly());
        // Each caption shows with its box.
        const QList<QLabel *> captions = t.amounts->findChildren<QLabel *>();
        ASSERT_EQ(captions.size(), 3);
        EXPECT_EQ(captions[0]->isVisible(), c.kumk);
        EXPECT_EQ(captions[2]->isVisible(), c.tkumk);

        // The order buttons sort the lines: by name and size, then in input order again.
        EXPECT_TRUE(t.rbSort1->isChecked());
        t.rbSort2->setChecked(true);
        EXPECT_EQ(lines.indexFieldNames(), u"stname;stsize"_s);
        t.rbSort1->setChecked(true);
        EXPECT_EQ(lines.indexFieldNames(), QString());
    }
}

TEST(EntryWidgets, LineColumnsTakeTheWindowsWidthsAndATypedName)
{
    const korvo::SlipKind &kind = *korvo::slipKind(14);
    const QList<korvo::GridColumn> own{korvo::GridColumn(kind.quantity, u"수량"_s, 70)};

    const QList<korvo::GridColumn> usual = korvo::lineColumns(kind, own);
    ASSERT_EQ(usual.size(), 8);
    EXPECT_EQ(usual[1].field, u"stname"_s);
    EXPECT_EQ(usual[1].width, 170);
    EXPECT_TRUE(usual[1].readOnly);
    EXPECT_EQ(usual[5].field, kind.quantity);
    EXPECT_FALSE(usual[5].readOnly);
    EXPECT_EQ(usual[6].field, u"gdremark"_s);
    EXPECT_EQ(usual[6].width, 120);
    EXPECT_EQ(usual[7].field, kind.carriedOn);
    EXPECT_TRUE(usual[7].hidden);

    const korvo::LineColumnsLook look{
        .seq = 34, .name = 150, .size = 100, .costItem = 36, .remark = 90, .nameTyped = true};
    const QList<korvo::GridColumn> typed = korvo::lineColumns(kind, own, {}, u"비 고"_s, look);
    ASSERT_EQ(typed.size(), 8);
    QList<int> widths;
    for (int i : {0, 1, 2, 3, 4, 6})
        widths << typed[i].width;
    EXPECT_EQ(widths, (QList<int>{34, 150, 100, 40, 36, 90}));
    EXPECT_FALSE(typed[1].readOnly);   // the name is typed in
    for (int i : {0, 2, 3, 4})
        EXPECT_TRUE(typed[i].readOnly) << i;
    EXPECT_EQ(typed[6].caption, u"비 고"_s);
}

TEST(EntryWidgets, TheTransferSourceIsTheShownDocumentWhateverItsBoxesHold)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 100}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);
    // Typed but never written: the source is the stored header.
    w->box(u"edtCustCode"_s)->setText(u"C002"_s);
    w->box(u"edtMan"_s)->setText(u" 김담당 "_s);

    const korvo::CarrySource source = w->newCarrySource();
    EXPECT_EQ(source.kind, 12);
    EXPECT_EQ(source.scode + u"|"_s + source.date + u"|"_s + source.no + u"|"_s + source.ccode
                  + u"|"_s + source.man,
              u"$$$$|20261210|0001|C001|"_s);
    // Boxes the window does not show hand nothing; without order buttons the lines go in
    // input order.
    EXPECT_TRUE(source.setcon.isEmpty() && source.delicon.isEmpty() && source.cman.isEmpty()
                && source.refer.isEmpty());
    EXPECT_TRUE(source.inputOrder);
    EXPECT_EQ(source.lines.data(), &korvo::test::entry(*w).cdstDetail);
}

}   // namespace
