// The entry window shows the server's refusal of a header whose totals differ from its lines in
// the client's one text for it, and keeps the change; the server keeps the document as it was.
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
