// Report rows taken from a client data set opened on the local network.
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/data/serversettings.h"
#include "platform/report/datasetrows.h"
#include "platform/report/reportlayout.h"
#include "tests/support/testnet.h"
#include "tests/support/testproviders.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

// Follows rows from an SQL query through the data set's sort and filter into a finished page, so
// the report has to see what the data set shows and not what the server sent.
TEST(DataSetRows, CopiesTheVisibleRecordsInTheirOrder)
{
    korvo::test::registerTestProviders();
    korvo::Connection conn(korvo::test::fixtureSettings());
    ASSERT_TRUE(conn.openAddress(korvo::test::net().member1).ok())
        << qPrintable(conn.lastError().message);
    korvo::ProviderConnection sckiTotal(u"sckiTotal"_s, conn);
    korvo::ClientDataSet ds;
    ds.setRemoteServer(&sckiTotal);
    ds.setProviderName(u"dstpFind10"_s);
    EXPECT_EQ(rowsOf(ds).rowCount(), 0);   // closed: no rows
    // Gives kumk 1.25, 2.50, 3.75, 5.00 and 6.25 for sno 1 to 5, with a null date in row 3.
    ds.setCommandText(u"select g as sno, '품목 ' || g as stname, (g * 1.25)::numeric(15,2) as kumk,"
                      " case when g = 3 then null else '20240131' end as day"
                      " from generate_series(1, 5) g"_s);
    const auto opened = ds.open();
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message);
    // The query delivers ascending numbers, so the descending output below can come only from this
    // index.
    ds.setIndexFieldNames(u"sno desc"_s);
    ASSERT_TRUE(ds.setFilter(u"kumk > 2"_s));
    // The condition drops the row with 1.25, which leaves four of the five.
    ds.setFiltered(true);

    Report r;
    // Taken after sorting and filtering, because the rows are collected in the state the data set
    // has at this call.
    r.rows = rowsOf(ds);
    ASSERT_EQ(r.rows.rowCount(), 4);
    EXPECT_EQ(r.rows.columns(), (QStringList{u"sno"_s, u"stname"_s, u"kumk"_s, u"day"_s}));
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 20);
    r.detail.add(Element::data(u"qrdName"_s, u"stname"_s, {0, 2, 100, 15}));
    r.detail.add(Element::data(u"qrdKumk"_s, u"kumk"_s, {100, 2, 100, 15}));
    Element day = Element::data(u"qrdDay"_s, u"day"_s, {200, 2, 100, 15});
    // The stored date has eight digits without dots; the mask puts the dots in.
    day.editMask = u"!9999.99.99;0; "_s;
    r.detail.add(day);
    r.addSum(u"total"_s, u"kumk"_s);
    r.summary = Band(BandKind::Summary, u"SummaryBand1"_s, 20);
    // The sum is looked up by name when the band is laid out, and formatted by the mask that
    // follows.
    r.summary.add(Element::expr(
        u"qrlTotal"_s, [](const PrintContext &c) { return c.sum(u"total"_s); }, {100, 2, 100, 15},
        u"#,##0.00"_s));
    const ReportDocument doc = ReportLayout(r).run();
    ASSERT_EQ(doc.pageCount(), 1);
    // One list per element name. The null date adds no entry at all, so `days` has three entries
    // against four rows.
    QStringList names, amounts, days, total;
    for (const PageItem &i : doc.pages[0].items) {
        if (i.name == u"qrdName"_s)
            names << i.lines.join(u' ');
        else if (i.name == u"qrdKumk"_s)
            amounts << i.lines.join(u' ');
        else if (i.name == u"qrdDay"_s)
            days << i.lines.join(u' ');
        else if (i.name == u"qrlTotal"_s)
            total << i.lines.join(u' ');
    }
    EXPECT_EQ(names, (QStringList{u"품목 5"_s, u"품목 4"_s, u"품목 3"_s, u"품목 2"_s}));
    EXPECT_EQ(amounts, (QStringList{u"6.25"_s, u"5.00"_s, u"3.75"_s, u"2.50"_s}));
    // The null date of line 3 prints nothing.
    EXPECT_EQ(days, (QStringList{u"2024.01.31"_s, u"2024.01.31"_s, u"2024.01.31"_s}));
    // 6.25 + 5.00 + 3.75 + 2.50; with the filtered row it would be 18.75.
    EXPECT_EQ(total, QStringList{u"17.50"_s});
}
