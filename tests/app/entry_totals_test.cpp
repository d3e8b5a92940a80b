// The entry window shows the server's refusal of a header whose totals differ from its lines in
// the client's one text for it, and keeps the change; the server keeps the document as it was.
// Typed figures store with totals both sides give alike, or are refused in their cell.
#include "app/core/commproc.h"
#include "platform/data/serverreach.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"

using namespace Qt::StringLiterals;
using korvo::test::EntryFixture;
using korvo::test::TestEntryForm;

TEST(EntryTotals, AHeaderTheServerFindsApartFromItsLinesIsRefusedInTheWindowsText)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    ASSERT_TRUE(f.company.db.exec(u"update supmast set smkumk = 10000, smvat = 1000, "
                                  "smtkumk = 11000 where site_member_mid = $1"_s,
                                  {f.company.mid}));
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    auto &lines = korvo::test::entry(*w).cdstDetail;
    ASSERT_EQ(lines.recordCount(), 1);

    // Another user adds a line meanwhile, which this window does not show: the totals it
    // makes from its own lines leave that line out.
    ASSERT_TRUE(f.company.db.exec(
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, "
        "supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr, sdkumk) "
        "values ($1, '$$$$', '20261210', '0001', 2, 2, '000000000001', '000', 1, 1000, 1000)"_s,
        {f.company.mid}));

    korvo::MsgBoxScript script;
    ASSERT_TRUE(lines.edit());
    lines.fieldByName(u"sdqty"_s).setValue(3);
    ASSERT_TRUE(lines.post().ok());
    ASSERT_EQ(script.shown().size(), 1);
    const QString shown = script.shown().at(0).text;
    EXPECT_TRUE(shown.startsWith(u"전표 내역이 저장되지 않았습니다."_s)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(korvo::totalsRefusedText())) << qPrintable(shown);
    EXPECT_TRUE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select sdqty::integer || '/' || smkumk::integer from supdetail d "
                      "join supmast m on m.site_member_mid = d.supmast_site_member_mid "
                      "and m.smno = d.supmast_smno where d.supmast_site_member_mid = $1 "
                      "and d.sdsno = 1"_s),
              u"2/10000"_s);
}

// Quantities and prices typed into a line's cells. With the decimals a line takes (none, four)
// the line is stored with its header's totals by the client's one rule, and the server's check
// (the commit) and its own statement of the rule give the same figures to the last digit; with
// more (ten, twenty) the cell refuses them with the Korean reason and nothing is stored.
TEST(EntryTotals, TypedFiguresAreStoredWithTotalsBothSidesGiveOrRefusedInTheCell)
{
    struct Case
    {
        QString column, typed;
        bool stored;
    };
    const QList<Case> cases{
        {u"sdqty"_s, u"7"_s, true},
        {u"sdupr"_s, u"905001"_s, true},
        {u"sdqty"_s, u"1.2345"_s, true},
        {u"sdupr"_s, u"905001.2575"_s, true},
        {u"sdqty"_s, u"999999999.9999"_s, true},
        {u"sdqty"_s, u"1.0000000001"_s, false},
        {u"sdupr"_s, u"1.0000000001"_s, false},
        {u"sdqty"_s, u"1.00000000000000000001"_s, false},
        {u"sdupr"_s, u"0.00000000000000000001"_s, false},
    };
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 3, 5000}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    auto &lines = korvo::test::entry(*w).cdstDetail;
    korvo::DataGrid *grid = korvo::test::entry(*w).dgrdExcute;
    // The line columns typed into, as the windows show them.
    grid->setColumns(
        {korvo::GridColumn(u"sdqty"_s, u"수량"_s), korvo::GridColumn(u"sdupr"_s, u"단가"_s)});
    ASSERT_EQ(lines.recordCount(), 1);
    const QString stored = u"select d.sdqty::text || '/' || d.sdupr::text || '/' || m.smkumk::text"
                           " || '/' || m.smvat::text || '/' || m.smtkumk::text from supdetail d"
                           " join supmast m on m.site_member_mid = d.supmast_site_member_mid"
                           " and m.smno = d.supmast_smno where d.supmast_site_member_mid = $1"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.column + u" "_s + c.typed));
        const QString before = f.value(stored);
        korvo::MsgBoxScript script;
        const QModelIndex cell = grid->model()->index(0, grid->columnIndex(c.column));
        ASSERT_TRUE(cell.isValid());
        const bool taken = grid->model()->setData(cell, c.typed, Qt::EditRole);
        if (taken) {
            EXPECT_TRUE(lines.post().ok());
        }
        if (!c.stored) {
            EXPECT_FALSE(taken);
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.shown().at(0).text,
                      u"'"_s + c.typed + u"' : 소수점 이하 4자리까지 입력할 수 있습니다."_s);
            lines.cancel();
            EXPECT_FALSE(w->hasUnsaved());
            EXPECT_EQ(f.value(stored), before);
            continue;
        }
        EXPECT_TRUE(taken);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_FALSE(w->hasUnsaved());
        const QStringList row = f.value(stored).split(u'/');
        ASSERT_EQ(row.size(), 5) << qPrintable(f.value(stored));
        EXPECT_EQ(korvo::Decimal::fromText(c.column == u"sdqty"_s ? row[0] : row[1]),
                  korvo::Decimal::fromText(c.typed));
        // The client's rule on the stored figures, the stored header and the server's rule.
        const korvo::HeaderTotals client = korvo::headerTotals(korvo::Decimal::fromText(row[0])
                                                               * korvo::Decimal::fromText(row[1]));
        EXPECT_EQ(korvo::Decimal::fromText(row[2]), client.supply);
        EXPECT_EQ(korvo::Decimal::fromText(row[3]), client.tax);
        EXPECT_EQ(korvo::Decimal::fromText(row[4]), client.total);
        const QStringList server =
            f.value(u"select t.supply::text || '/' || t.tax::text || '/' || t.total::text"
                    " from (select sum(sdkumk) s from supdetail where supmast_site_member_mid = $1)"
                    " d cross join korvo_header_totals(d.s, null) t"_s)
                .split(u'/');
        ASSERT_EQ(server.size(), 3);
        EXPECT_EQ(korvo::Decimal::fromText(server[0]), client.supply);
        EXPECT_EQ(korvo::Decimal::fromText(server[1]), client.tax);
        EXPECT_EQ(korvo::Decimal::fromText(server[2]), client.total);
    }
}
