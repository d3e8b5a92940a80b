// One month, one figure: statements, orders and goods receipts whose lines hold half won, and every
// list of the report centre over the month (per material and line, per customer, by month of the
// year, the stock movements) prints the same total, the documents' whole-won sum, as the
// documents print and the slip lists show them (each document's supply amount in whole won).
//
// The fixture, each of kinds 11, 12 and 13 (period 2024.03.01( 0001 ) ~ 2024.03.31( 9999 )):
//   20240305 0001 $$$$ C001  시멘트 3 × 2.5, 모래 3 × 2.5, 철근 2 × 905,001.25  -> 1,810,018
//   20240312 0001 W2   C001  the same lines, listed in the other order        -> 1,810,018
//   20240320 0001 $$$$ C002  시멘트 1 × 2.5                                    -> 3
// Month: 3,620,039; C001 3,620,036, C002 3. Each line alone rounds to 8 + 8 + 1,810,003 and
// the statements' stored sums to 3,620,037.5.
#include "app/core/commproc.h"
#include "platform/report/pdfexport.h"
#include "reports/listreport.h"
#include "tests/reports/list_fixture.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class MonthFigures : public test::ListRunTest
{
protected:
    // The month's documents of the kind, their headers holding the sums of their lines.
    void writeMonth(int kind)
    {
        const QString a = u"20240305"_s, b = u"20240312"_s, c = u"20240320"_s, no = u"0001"_s;
        slip(kind, u"$$$$"_s, a, no, u"C001"_s, 1, m1, u"3"_s, u"7.5"_s);
        slip(kind, u"$$$$"_s, a, no, u"C001"_s, 2, m2, u"3"_s, u"7.5"_s);
        slip(kind, u"$$$$"_s, a, no, u"C001"_s, 3, m3, u"2"_s, u"1810002.5"_s);
        slip(kind, u"W2"_s, b, no, u"C001"_s, 1, m3, u"2"_s, u"1810002.5"_s);
        slip(kind, u"W2"_s, b, no, u"C001"_s, 2, m2, u"3"_s, u"7.5"_s);
        slip(kind, u"W2"_s, b, no, u"C001"_s, 3, m1, u"3"_s, u"7.5"_s);
        slip(kind, u"$$$$"_s, c, no, u"C002"_s, 1, m1, u"1"_s, u"2.5"_s);
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        ASSERT_TRUE(company.db.exec(
            u"update %1 h set %2kumk = (select sum(d.%3) from %4 d where d.%5 = h.%6"
            " and d.%7 = h.%8 and d.%9 = h.%10 and d.%11 = h.%12) where h.%6 = $1"_s
                .arg(k.headerTable, m, k.amount, k.lineTable, k.lineKey[0], k.headerKey[0])
                .arg(k.lineKey[1], k.headerKey[1], k.lineKey[2], k.headerKey[2], k.lineKey[3],
                     k.headerKey[3]),
            {company.mid}))
            << qPrintable(company.db.error());
    }

    // The month as the slip lists show it: each document's supply amount in whole won, summed.
    Decimal documentsSum(int kind, const QString &ccode = {})
    {
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        auto r = company.ctx.SQLConnection.query(
            u"select coalesce(sum(w.supply), 0) from %1 h cross join lateral"
            " korvo_whole_won(h.%2kumk, h.%2vat) w where h.%3 = $1 and ($2 = '' or h.%2ccode = $2)"_s
                .arg(k.headerTable, m, k.headerKey[0]),
            {company.mid, ccode});
        EXPECT_TRUE(bool(r));
        return r ? Decimal::fromText(r->text(0, 0)) : Decimal();
    }

    ReportRunOutcome built(const QString &code)
    {
        QStringList messages;
        ReportRunOutcome o = run(code, &messages);
        EXPECT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(messages.join(u'|'));
        return o;
    }

    // The figure the report prints in its last row (the report's total) under the field.
    QString printedTotal(const QString &code, const QString &field)
    {
        ListRun lr;
        lr.choices = centre.choices;
        const std::optional<ListReportDef> def = listReportDef(code, lr);
        if (!def)
            return u"no form"_s;
        int column = -1;
        for (int i = 0; i < def->columns.size(); ++i)
            if (def->columns[i].field == field)
                column = i;
        const ReportRunOutcome o = built(code);
        if (!o.document || column < 0)
            return u"not built"_s;
        const report::ReportDocument &doc = *o.document;
        const QStringList sums = texts(doc, doc.pageCount() - 1, u"qrexSum%1"_s.arg(column));
        return sums.isEmpty() ? u"none"_s : sums.last().trimmed();
    }

    static QString grouped(const Decimal &d) { return fFormatAmount(d); }

    const QString m1 = u"000000000001"_s, m2 = u"000000000002"_s, m3 = u"000000000003"_s;
};

// The server's line shares (wholeWonShareSql) are the client's (wholeWonShares) in every order
// of the lines: by the largest fraction, on a tie the lower line number; lines that do not make
// their document each rounded alone.
TEST_F(MonthFigures, TheServerSharesTheLinesAsTheClientDoes)
{
    const QList<QStringList> documents{
        {u"2.5"_s, u"2.5"_s, u"2.5"_s},     {u"7.5"_s, u"7.5"_s, u"1810002.5"_s},
        {u"-0.5"_s, u"-0.5"_s, u"-0.5"_s},  {u"0.3"_s, u"0.6"_s, u"0.1"_s},
        {u"10.5"_s, u"100.2"_s, u"1000"_s}, {u"NULL"_s, u"2.5"_s, u"0.5"_s},
    };
    const QString sql = u"select "_s + wholeWonShareSql(u"v.a"_s, u"v.doc"_s, u"v.n"_s)
                        + u" from (select 1 as doc, u.a, u.n, u.k from unnest($1::numeric[],"
                          " $2::numeric[]) with ordinality u(a, n, k)) v order by v.k"_s;
    for (const QStringList &lines : documents) {
        QList<int> order(lines.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            QStringList amounts, numbers;
            QList<Decimal> values, lineNumbers;
            Decimal sum(0);
            for (int i : std::as_const(order)) {
                amounts << lines[i];
                numbers << QString::number(i + 1);
                values << Decimal::fromText(lines[i]);
                lineNumbers << Decimal(i + 1);
                sum += values.last().isNull() ? Decimal(0) : values.last();
            }
            SCOPED_TRACE(amounts.join(u' ').toStdString());
            auto r = company.ctx.SQLConnection.query(sql, {u"{"_s + amounts.join(u',') + u"}"_s,
                                                           u"{"_s + numbers.join(u',') + u"}"_s});
            ASSERT_TRUE(bool(r)) << qPrintable(r ? QString() : r.error().message);
            const QList<Decimal> client =
                wholeWonShares(values, wholeWon(sum, Decimal(0)).supply, lineNumbers);
            ASSERT_EQ(r->rowCount(), client.size());
            for (int k = 0; k < client.size(); ++k)
                EXPECT_EQ(Decimal::fromText(r->text(k, 0)), client[k]) << k;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Every list's total over the month is the documents' whole-won sum: the detail lists per
// material and per line, the customer totals and the yearly lists, all warehouses and per
// warehouse, for statements (204-206), orders (304-306) and receipts (307-309).
TEST_F(MonthFigures, EveryListTotalsTheMonthAsTheDocumentsPrint)
{
    struct Family
    {
        int kind;
        QStringList codes;
        QStringList fields;
    };
    const QList<Family> families{
        {12, {u"Q204000"_s, u"Q204001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {12, {u"Q204010"_s, u"Q204011"_s}, {u"nkumk"_s}},
        {12, {u"Q205000"_s, u"Q205001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {12, {u"Q206000"_s, u"Q206001"_s}, {u"dttot"_s, u"total"_s}},
        {11, {u"Q304000"_s, u"Q304001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {11, {u"Q304010"_s, u"Q304011"_s}, {u"nkumk"_s}},
        {11, {u"Q305000"_s, u"Q305001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {11, {u"Q306000"_s, u"Q306001"_s}, {u"dttot"_s, u"total"_s}},
        {13, {u"Q307000"_s, u"Q307001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {13, {u"Q307010"_s, u"Q307011"_s}, {u"nkumk"_s}},
        {13, {u"Q308000"_s, u"Q308001"_s}, {u"kumk"_s, u"nkumk"_s}},
        {13, {u"Q309000"_s, u"Q309001"_s}, {u"dttot"_s, u"total"_s}},
        {12, {u"Q401000"_s, u"Q401001"_s}, {u"skumk"_s}},
        {13, {u"Q401000"_s, u"Q401001"_s}, {u"wkumk"_s, u"ekumk"_s}},
    };
    for (int kind : {11, 12, 13})
        writeMonth(kind);
    for (int kind : {11, 12, 13})
        ASSERT_EQ(documentsSum(kind), Decimal(3620039)) << kind;
    for (const Family &f : families)
        for (const QString &code : f.codes)
            for (const QString &field : f.fields) {
                SCOPED_TRACE((code + u' ' + field).toStdString());
                EXPECT_EQ(printedTotal(code, field), grouped(documentsSum(f.kind)));
            }
}

// Per customer each list counts the customer's documents at their whole-won figures: the rows of
// the customer totals and the yearly lists, and the footers of the detail lists.
TEST_F(MonthFigures, EachCustomerCountsItsDocumentsWhole)
{
    for (int kind : {11, 12, 13})
        writeMonth(kind);
    const struct
    {
        int kind;
        QString code, field;
    } cases[] = {
        {12, u"Q205000"_s, u"kumk"_s}, {12, u"Q206000"_s, u"dttot"_s},
        {11, u"Q305000"_s, u"kumk"_s}, {11, u"Q306000"_s, u"dttot"_s},
        {13, u"Q308000"_s, u"kumk"_s}, {13, u"Q309000"_s, u"dttot"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ListRun lr;
        lr.memberId = company.mid;
        lr.userId = u"U1"_s;
        lr.choices = centre.choices;
        const std::optional<ListReportDef> def = listReportDef(c.code, lr);
        ASSERT_TRUE(def);
        Result<report::RowSource> rows = listRows(company.ctx.SQLConnection, *def, lr);
        ASSERT_TRUE(bool(rows)) << qPrintable(rows ? QString() : rows.error().message);
        QStringList got;
        for (int r = 0; r < rows->rowCount(); ++r)
            got << cell(rows->value(r, u"cname"_s)) + u'|' + cell(rows->value(r, c.field));
        EXPECT_EQ(got, (QStringList{u"대한건설|"_s + documentsSum(c.kind, u"C001"_s).toText(),
                                    u"한빛상사|"_s + documentsSum(c.kind, u"C002"_s).toText()}));
    }
    // The delivery lines' customer footers ("[    계    ]"), customer by customer.
    const ReportRunOutcome o = built(u"Q204010"_s);
    ASSERT_TRUE(o.document);
    QStringList footers;
    for (int p = 0; p < o.document->pageCount(); ++p)
        footers << texts(*o.document, p, u"qrexSum7"_s);
    EXPECT_EQ(footers, (QStringList{u"3,620,036"_s, u"3"_s, u"3,620,039"_s}));
}

// The stock movements (401000, 401001): every amount of a row is whole won and its parts add up
// to its sums (in = receipts + returns in, stock = carry-forward + in - out), and so does the
// total row; a carry-forward of half won before the period rounds.
TEST_F(MonthFigures, StockMovementRowsAddUpInWholeWon)
{
    writeMonth(13);
    writeMonth(12);
    // Before the period: 3 × 2.5 received in February.
    slip(13, u"$$$$"_s, u"20240210"_s, u"0001"_s, u"C001"_s, 1, m1, u"3"_s, u"7.5"_s);
    const QStringList parts{u"jj"_s, u"w"_s, u"h"_s, u"s"_s, u"g"_s,
                            u"lj"_s, u"e"_s, u"n"_s, u"jg"_s};
    for (const QString &code : {u"Q401000"_s, u"Q401001"_s}) {
        SCOPED_TRACE(code.toStdString());
        ListRun lr;
        lr.memberId = company.mid;
        lr.userId = u"U1"_s;
        lr.choices = centre.choices;
        const std::optional<ListReportDef> def = listReportDef(code, lr);
        ASSERT_TRUE(def);
        Result<report::RowSource> rows = listRows(company.ctx.SQLConnection, *def, lr);
        ASSERT_TRUE(bool(rows));
        QMap<QString, Decimal> total;
        for (const QString &p : parts)
            total[p] = Decimal(0);
        for (int r = 0; r < rows->rowCount(); ++r) {
            QMap<QString, Decimal> a;
            for (const QString &p : parts) {
                a[p] = listDecimal(rows->value(r, p + u"kumk"_s));
                EXPECT_EQ(a[p], a[p].round(0)) << p.toStdString() << " row " << r;
                total[p] += a[p];
            }
            EXPECT_EQ(a[u"e"_s], a[u"w"_s] + a[u"h"_s]) << r;
            EXPECT_EQ(a[u"n"_s], a[u"s"_s] + a[u"g"_s] + a[u"lj"_s]) << r;
            EXPECT_EQ(a[u"jg"_s], a[u"jj"_s] + a[u"e"_s] - a[u"n"_s]) << r;
        }
        EXPECT_EQ(total[u"jj"_s], Decimal(8));
        EXPECT_EQ(total[u"w"_s], Decimal(3620039));
        EXPECT_EQ(total[u"s"_s], Decimal(3620039));
        EXPECT_EQ(total[u"jg"_s], Decimal(8));
    }
    // The printed total row says the same, the stock in whole won.
    for (const auto &[field, figure] : {std::pair{u"jjkumk"_s, u"8"_s},
                                        {u"wkumk"_s, u"3,620,039"_s},
                                        {u"ekumk"_s, u"3,620,039"_s},
                                        {u"skumk"_s, u"3,620,039"_s},
                                        {u"jgkumk"_s, u"8"_s}})
        EXPECT_EQ(printedTotal(u"Q401000"_s, field), figure) << qPrintable(field);
}

// Read back as the user reads it: the PDF of the delivery list per warehouse prints the month's
// figure under each customer's and warehouse's lines and the report's.
TEST_F(MonthFigures, ThePdfPrintsTheMonthsFigure)
{
    writeMonth(12);
    const ReportRunOutcome o = built(u"Q204011"_s);
    ASSERT_TRUE(o.document);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Q204011.pdf"_s);
    ASSERT_TRUE(report::PdfExport::write(*o.document, file));
    const QString text = test::pdfText(file);
    // The head office's C001 and W2's C001 and W2 each one statement, the report all three.
    const QString squeezed = test::squeezed(text);
    EXPECT_EQ(squeezed.count(u"1,810,018"_s), 3) << qPrintable(text);
    EXPECT_EQ(squeezed.count(u"3,620,039"_s), 1) << qPrintable(text);
    EXPECT_FALSE(squeezed.contains(u"1,810,019"_s)) << qPrintable(text);
}

}   // namespace
}   // namespace korvo
