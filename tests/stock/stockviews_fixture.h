/*
 * Writes slips, materials and opening stock for a test company straight into the tables, and hands
 * query results back as text maps that tests can compare. Writing goes through company.db with the
 * member's code as first parameter; reading goes through the host's connection, so a view returns
 * what the member would see. A test class calls SetUp first, adds data with material(), jaego()
 * and line(), passes a built query to rows(), picks a material with find() and evens out the
 * figures with num().
 */
#pragma once
// A member company with stock slips of its own, and the stock views' queries run as that
// member, for the tests of the stock movement views.
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "stock/viwitemio_sql.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QMap>

#include <gtest/gtest.h>

namespace korvo::test {

// One stock slip kind as its tables name it.
struct StockKind
{
    int number;
    // Start of the table names: supmast for headers, supdetail for lines.
    QString lng;   // "sup"
    // Start of the column names, as in smdate and sdqty.
    QString l;     // "s"
    // Whether the header has a customer column.
    bool customer;
};

inline const StockKind &stockKind(int number)
{
    using namespace Qt::StringLiterals;
    // Static, so the reference handed out stays valid after the call.
    static const QList<StockKind> all{{11, u"ord"_s, u"o"_s, true}, {12, u"sup"_s, u"s"_s, true},
                                      {13, u"war"_s, u"w"_s, true}, {14, u"giv"_s, u"g"_s, true},
                                      {15, u"hin"_s, u"h"_s, true}, {17, u"jun"_s, u"j"_s, false},
                                      {18, u"los"_s, u"l"_s, false}};
    for (const StockKind &k : all)
        if (k.number == number)
            return k;
    // A number not in the list, such as 16, gets the entry for 11.
    return all.front();
}

// The rows of a query, each as field name -> text (a NULL as "").
using StockRows = QList<QMap<QString, QString>>;

class StockViewsFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(company.ok()); }

    QString mid() const { return company.mid; }

    void exec(const QString &sql, QList<std::optional<QString>> params = {})
    {
        // $1 is the member, so the caller's own parameters start at $2.
        params.prepend(company.mid);
        ASSERT_TRUE(company.db.exec(sql, params)) << qPrintable(company.db.error());
    }
    QString value(const QString &sql, QList<std::optional<QString>> params = {})
    {
        params.prepend(company.mid);
        return company.db.value(sql, params);
    }

    // One line of a stock slip; the header is made when missing. qty may be null.
    void line(int kind, const QString &scode, const QString &date, const QString &no,
              const QString &stcode, const std::optional<QString> &qty,
              const QString &ccode = QStringLiteral("C001"), const QString &sitemid = {},
              const QString &sitecode = {})
    {
        using namespace Qt::StringLiterals;
        const StockKind &k = stockKind(kind);
        // Kinds 11 and 13 are written without site columns; the others add two, with $6 and $7,
        // where an empty text becomes NULL. An existing header is kept, so a second line under the
        // same number does not change its customer.
        if (k.customer)
            exec(
                u"insert into %1mast (site_member_mid, site_scode, %2mdate, %2mno, %2msucode, %2mccode"
                "%3) values ($1, $2, $3, $4, '##########', $5%4) on conflict do nothing"_s.arg(
                    k.lng, k.l,
                    kind == 11 || kind == 13 ? QString() : u", %1mmid, %1mscode"_s.arg(k.l),
                    kind == 11 || kind == 13 ? QString() : u", nullif($6, ''), nullif($7, '')"_s),
                kind == 11 || kind == 13
                    ? QList<std::optional<QString>>{scode, date, no, ccode}
                    : QList<std::optional<QString>>{scode, date, no, ccode, sitemid, sitecode});
        else
            exec(u"insert into %1mast (site_member_mid, site_scode, %2mdate, %2mno, %2msucode)"
                 " values ($1, $2, $3, $4, '##########') on conflict do nothing"_s.arg(k.lng, k.l),
                 {scode, date, no});
        exec(
            u"insert into %1detail (%1mast_site_member_mid, %1mast_site_scode, %1mast_%2mdate,"
            " %1mast_%2mno, %2dsno, stitem_stcode, %2dicode, %2dqty, %2dkumk)"
            " select $1::text, $2::text, $3::text, $4::text, coalesce(max(%2dsno), 0) + 1, $5, '000',"
            "        $6::numeric, 0"
            "   from %1detail where %1mast_site_member_mid = $1::text and %1mast_site_scode = $2::text"
            "    and %1mast_%2mdate = $3::text and %1mast_%2mno = $4::text"_s.arg(k.lng, k.l),
            {scode, date, no, stcode, qty});
    }

    void material(const QString &stcode, const QString &name)
    {
        using namespace Qt::StringLiterals;
        exec(u"insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit)"
             " values ($1, $2, $3, '', 'EA') on conflict do nothing"_s,
             {stcode, name});
    }

    void jaego(const QString &stcode, const QString &scode, const QString &hno,
               const std::optional<QString> &opening, const std::optional<QString> &target)
    {
        using namespace Qt::StringLiterals;
        // hno separates rows of one warehouse, such as the 4 and the 1 of M03 in W2.
        exec(u"insert into meitemjaego (member_mid, stcode, scode, hno, jaego1, jaego2)"
             " values ($1, $2, $3, $4, $5::numeric, $6::numeric)"_s,
             {stcode, scode, hno, opening, target});
    }

    // Runs a view's query as the member, through the member's own connection.
    StockRows rows(const StockQuery &q)
    {
        using namespace Qt::StringLiterals;
        StockRows out;
        ClientDataSet ds;
        auto opened = openDataSet(ds, host.sckiTotal(), u"dstpVIFind2"_s, q.sql, q.values);
        // EXPECT_ rather than ASSERT_, which needs a void function; after an error the test goes
        // on with an empty list.
        EXPECT_TRUE(opened.ok()) << qPrintable(ds.lastError().text());
        if (!opened)
            return out;
        for (ds.first(); !ds.eof(); ds.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < ds.fieldCount(); ++i)
                row.insert(ds.field(i).name(), ds.field(i).asString());
            out << row;
        }
        return out;
    }

    // The row of one material, empty when it is not listed.
    static QMap<QString, QString> find(const StockRows &rows, const QString &stcode)
    {
        for (const auto &r : rows)
            if (r.value(QStringLiteral("stcode")) == stcode)
                return r;
        return {};
    }

    // Declared before host, which is built from company.ctx: members are made in this order and
    // destroyed in reverse.
    Company company;
    FakeHost host{company.ctx};
};

// A decimal text without trailing zeros ("12.000" -> "12", "" -> "0"), for comparing figures.
inline QString num(const QString &text)
{
    using namespace Qt::StringLiterals;
    if (text.isEmpty())
        return u"0"_s;
    QString t = text;
    // Zeros are dropped only behind a decimal point; 100 must not become 1.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    // "-0.00" is cut down to "-0", which has to compare equal to 0.
    return t == u"-0"_s ? u"0"_s : t;
}

}   // namespace korvo::test
