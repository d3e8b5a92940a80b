// Invoices whose lines end in halves and quarters of a won, through every list that counts them:
// each row and each total is the invoice's whole-won figures as printed and sent (wholeWon), a
// total is the sum of the rows above it, and the server's rule is the client's.
#include "app/core/commproc.h"
#include "app/core/slipkind.h"
#include "app/kit/partnerpane.h"
#include "platform/data/clientdataset.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "tax/inpadj.h"
#include "tax/settle_data.h"
#include "tax/taxlist_rules.h"
#include "tax/viwtaxi.h"
#include "tax/viwtaxo.h"
#include "tests/tax/settle_rows.h"
#include "tests/tax/tax_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

Decimal dec(const char *text)
{
    return Decimal::fromText(QString::fromLatin1(text));
}

// One line: supply amount and tax as stored.
struct HalfWonLine
{
    const char *supply, *tax;
};

// One invoice of December 2024 for customer C001, its lines and the figures it prints.
struct HalfWonInvoice
{
    const char *what;
    const char *date, *no;
    QList<HalfWonLine> lines;
    const char *supply, *tax, *total;   // printed
};

const QList<HalfWonInvoice> &halfWonInvoices()
{
    static const QList<HalfWonInvoice> invoices{
        {"1 x 5, 1 x 5, 2.5 x 3: 17.5 + 1.75 prints 18 + 2 = 20",
         "20241203",
         "0001",
         {{"5", "0.5"}, {"5", "0.5"}, {"7.5", "0.75"}},
         "18",
         "2",
         "20"},
        {"a tax below half a won", "20241203", "0002", {{"0.5", "0.05"}}, "1", "0", "1"},
        {"984,626.50 prints 895,115 + 89,512 = 984,627",
         "20241210",
         "0001",
         {{"447557.50", "44755.75"}, {"447557", "44756.25"}},
         "895115",
         "89512",
         "984627"},
        {"a return: halves away from zero",
         "20241220",
         "0001",
         {{"-2.5", "-0.5"}},
         "-3",
         "-1",
         "-4"},
    };
    return invoices;
}

// The sums of the printed figures of every invoice.
WholeWon printedSums()
{
    WholeWon sum{Decimal(0), Decimal(0), Decimal(0)};
    for (const HalfWonInvoice &i : halfWonInvoices()) {
        sum.supply += dec(i.supply);
        sum.tax += dec(i.tax);
        sum.total += dec(i.total);
    }
    return sum;
}

class WholeWonEverywhere : public test::TaxFixture
{
protected:
    // The invoices of one side; the header holds the sums of its lines, as the windows keep it.
    void writeInvoices(const QString &kind)
    {
        for (const HalfWonInvoice &i : halfWonInvoices())
            writeInvoice(kind, i, u"C001"_s, QString::fromLatin1(i.no));
    }
    void writeInvoice(const QString &kind, const HalfWonInvoice &i, const QString &ccode,
                      const QString &no)
    {
        Decimal supply(0), tax(0);
        for (const HalfWonLine &l : i.lines) {
            supply += dec(l.supply);
            tax += dec(l.tax);
        }
        ASSERT_TRUE(company.db.exec(
            u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, "
            "tmccode, tmhdate, tmgubn, tmkumk, tmvat, tmtkumk, tmchk, tmcchk) values ($1, "
            "'$$$$', $2, $3, $4, '##########', $7, $2, '0', $5::numeric, $6::numeric, "
            "$5::numeric + $6::numeric, '0', '3')"_s,
            {company.mid, QString::fromLatin1(i.date), no, kind, supply.toText(), tax.toText(),
             ccode}))
            << qPrintable(company.db.error());
        int sno = 0;
        for (const HalfWonLine &l : i.lines) {
            ASSERT_TRUE(company.db.exec(
                u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, "
                "taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdupr, "
                "tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn) values ($1, '$$$$', $2, $3, "
                "$4, $5::numeric, $5::numeric, $2, '철근', 1, $6::numeric, $6::numeric, "
                "$7::numeric, $6::numeric + $7::numeric, $6::numeric + $7::numeric, 0, $8)"_s,
                {company.mid, QString::fromLatin1(i.date), no, kind, QString::number(++sno),
                 QString::fromLatin1(l.supply), QString::fromLatin1(l.tax),
                 kind == u"1"_s ? u"5"_s : u"3"_s}))
                << qPrintable(company.db.error());
        }
    }

    QStringList rows(const QString &sql, const SqlValues &values, const QStringList &fields)
    {
        return test::statementRows(host.sckiTotal(), sql, values, fields);
    }

    // The rows every list of invoices shows for the table: supply, tax, total as printed.
    static QStringList printedRows()
    {
        QStringList out;
        for (const HalfWonInvoice &i : halfWonInvoices())
            out << QString::fromLatin1(i.supply) + u","_s + QString::fromLatin1(i.tax) + u','
                       + QString::fromLatin1(i.total);
        return out;
    }
};

// The server's korvo_whole_won and the client's wholeWon give the same figures for every case
// of halves (positive and negative, supply and tax, null).
TEST_F(WholeWonEverywhere, TheServerRoundsAsTheClientDoes)
{
    const char *cases[][2] = {
        {"0.5", "0.05"},
        {"1.5", "0.15"},
        {"2.5", "0.25"},
        {"17.5", "1.75"},
        {"-0.5", "-0.5"},
        {"-2.5", "-1.5"},
        {"0.49", "0.51"},
        {"895114.5", "89512"},
        {"1234567.5", "123456.75"},
        {"999999999999.5", "99999999999.95"},
        {nullptr, "0.5"},
        {"0.5", nullptr},
        {nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const QString supply = c[0] ? QString::fromLatin1(c[0]) : QString();
        const QString tax = c[1] ? QString::fromLatin1(c[1]) : QString();
        SCOPED_TRACE((supply + u" / "_s + tax).toStdString());
        const WholeWon client = wholeWon(c[0] ? Decimal::fromText(supply) : Decimal(),
                                         c[1] ? Decimal::fromText(tax) : Decimal());
        const QString server = company.db.value(
            u"select w.supply || '/' || w.tax || '/' || w.total from korvo_whole_won("
            "nullif($1, '')::numeric, nullif($2, '')::numeric) w"_s,
            {supply, tax});
        EXPECT_EQ(server, client.supply.toText() + u'/' + client.tax.toText() + u'/'
                              + client.total.toText());
        EXPECT_EQ(client.total, client.supply + client.tax);
    }
}

// The statements of the sales and purchase lists, the workbook, the receivables and payables
// and the partner pane count each invoice at its printed figures, and their sums are the sums
// of those figures, not the rounded sums of the stored decimals.
TEST_F(WholeWonEverywhere, EveryStatementCountsTheInvoicesAsPrinted)
{
    writeInvoices(u"1"_s);
    writeInvoices(u"0"_s);
    const WholeWon sums = printedSums();
    const QString sumRow =
        sums.supply.toText() + u',' + sums.tax.toText() + u',' + sums.total.toText();
    ASSERT_EQ(sumRow, u"895131,89513,984644"_s);
    for (const QString &kind : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(kind.toStdString());
        const SqlValues period{{u"p_mid"_s, company.mid},
                               {u"p_kind"_s, kind},
                               {u"p_from"_s, u"20241201"_s},
                               {u"p_to"_s, u"20241231"_s},
                               {u"p_ccode"_s, u"C001"_s}};
        const QStringList amounts{u"mkumk"_s, u"mvat"_s, u"mtkumk"_s};
        EXPECT_EQ(rows(taxListDateSql(TaxListSource::Invoices), period, amounts), printedRows());
        EXPECT_EQ(rows(taxListCustomerInvoicesSql(TaxListSource::Invoices, TaxListOrder::DateFirst),
                       period, amounts),
                  printedRows());
        // The receivables (sales) or payables (purchase) of December and of January.
        const QStringList balance{u"dtkumk"_s, u"dtvat"_s, u"dmkumk"_s, u"jmkumk"_s, u"mjikumk"_s};
        EXPECT_EQ(rows(upperListSql(), upperListValues(company.mid, u"202412"_s, kind), balance),
                  QStringList{sumRow + u",0,"_s + sums.total.toText()});
        EXPECT_EQ(rows(upperListSql(), upperListValues(company.mid, u"202501"_s, kind), balance),
                  QStringList{u"0,0,0,"_s + sums.total.toText() + u","_s + sums.total.toText()});
        // The month grid of the settlement status: December and the year.
        const QStringList grid = rows(monthGridSql(),
                                      {{u"p_mid"_s, company.mid},
                                       {u"p_kind"_s, kind},
                                       {u"p_ccode"_s, u"C001"_s},
                                       {u"p_year"_s, u"2024"_s}},
                                      {u"mm"_s, u"mkumk"_s, u"mvat"_s, u"mtkumk"_s});
        ASSERT_EQ(grid.size(), 15);
        EXPECT_EQ(grid.at(12), u"12,"_s + sumRow);
        EXPECT_EQ(grid.at(13), u"13,"_s + sumRow);
        // The partner pane of the entry windows.
        auto pane =
            readPartnerBalance(company.ctx.SQLConnection, company.mid,
                               kind == u"1"_s ? BalanceSide::Receivables : BalanceSide::Payables,
                               u"C001"_s, u"202412"_s);
        ASSERT_TRUE(pane.ok());
        EXPECT_EQ(pane->kumk2, sums.total);
        EXPECT_EQ(pane->kumk4, sums.total);
    }
    // The tax office's workbook: each invoice's supply amount and tax as printed.
    QStringList workbook =
        rows(hometaxSql(),
             {{u"p_mid"_s, company.mid}, {u"p_from"_s, u"20241201"_s}, {u"p_to"_s, u"20241231"_s}},
             {u"hkind"_s, u"tmkumk"_s, u"tmvat"_s});
    workbook.removeAll(u"0,,"_s);
    QStringList expected;
    for (const HalfWonInvoice &i : halfWonInvoices())
        expected << u"1,"_s + QString::fromLatin1(i.supply) + u","_s + QString::fromLatin1(i.tax);
    EXPECT_EQ(workbook, expected);
}

// The sales and purchase list windows show the printed figures in their rows and footers.
TEST_F(WholeWonEverywhere, TheListWindowsShowThePrintedFiguresAndSumThem)
{
    writeInvoices(u"1"_s);
    writeInvoices(u"0"_s);
    const WholeWon sums = printedSums();
    company.ctx.signIn.gsServerDate = u"20241231"_s;
    for (const QString &form : {u"frmViwTaxO"_s, u"frmViwTaxI"_s}) {
        SCOPED_TRACE(form.toStdString());
        auto *w = open<TaxListForm>(form);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->cdstSlip.recordCount(), int(halfWonInvoices().size()));
        DataGrid *grid = w->DBGrid1;
        QStringList shown;
        for (int r = 0; r < w->cdstSlip.recordCount(); ++r) {
            QStringList cells;
            for (const QString &f : {u"mkumk"_s, u"mvat"_s, u"mtkumk"_s})
                cells
                    << grid->model()->index(r, grid->columnIndex(f)).data().toString().remove(u',');
            shown << cells.join(u',');
        }
        const QStringList expected = printedRows();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSkumk"_s)->text().remove(u','),
                  sums.supply.toText());
        EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSvat"_s)->text().remove(u','), sums.tax.toText());
        EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk"_s)->text().remove(u','),
                  sums.total.toText());
        w->close();
    }
}

// The payables and receivables window shows each customer's month at the printed figures of its
// invoices, its totals are the sums of the rows it shows, and paying what was printed leaves
// nothing open.
TEST_F(WholeWonEverywhere, TheSettlementWindowShowsThePrintedFiguresAndPayingThemLeavesZero)
{
    // C001: every invoice of the table; C002: the one of 984,626.50 alone, printed 984,627.
    const HalfWonInvoice &single = halfWonInvoices().at(2);
    ASSERT_STREQ(single.total, "984627");
    for (const QString &kind : {u"1"_s, u"0"_s}) {
        writeInvoices(kind);
        writeInvoice(kind, single, u"C002"_s, u"0009"_s);
    }
    const WholeWon sums = printedSums();
    const QString whole = sums.total.toText(), one = QString::fromLatin1(single.total);
    const QStringList columns{u"dtkumk"_s, u"dtvat"_s,  u"dmkumk"_s,
                              u"nmkumk"_s, u"nakumk"_s, u"mjikumk"_s};
    const QStringList boxes{u"edtDtkumk"_s, u"edtDtvat"_s,  u"edtDmkumk"_s,
                            u"edtNmkumk"_s, u"edtNakumk"_s, u"edtMjikumk"_s};
    company.ctx.signIn.gsServerDate = u"20241231"_s;   // December, settlement month January
    for (const int slipKind : {26, 25}) {
        SCOPED_TRACE(slipKind);
        QPointer<TfrmInpAdj> w = qobject_cast<TfrmInpAdj *>(
            host.openForm(u"frmInpAdj"_s, QString(), handing(SlipKindChoice{slipKind})));
        ASSERT_NE(w, nullptr);
        // The upper month comes from the server date: a month before the invoices (or the other
        // mode) would show no rows at all.
        ASSERT_EQ(w->speYear->value() * 100 + w->speMonth->value(), 202412);
        ASSERT_EQ(w->mode().kind, slipKind == 26 ? u"1"_s : u"0"_s);
        // The rows as shown, and the totals below them next to the sums of those rows.
        auto check = [&](const QStringList &expected) {
            DataGrid *grid = w->dgrdIn;
            QStringList shown;
            QList<Decimal> sum(columns.size(), Decimal(0));
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < columns.size(); ++c) {
                    const QString cell = grid->model()
                                             ->index(r, grid->columnIndex(columns.at(c)))
                                             .data()
                                             .toString()
                                             .remove(u',');
                    cells << cell;
                    sum[c] += Decimal::fromText(cell);
                }
                shown << cells.join(u',');
            }
            EXPECT_EQ(shown, expected);
            for (int c = 0; c < columns.size(); ++c) {
                SCOPED_TRACE(columns.at(c).toStdString());
                auto *box = w->findChild<QLineEdit *>(boxes.at(c));
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text().trimmed().remove(u','),
                          sum.at(c).isZero() ? QString() : sum.at(c).toText());
            }
        };
        check({u"%1,%2,%3,%3,0,%3"_s.arg(sums.supply.toText(), sums.tax.toText(), whole),
               u"%1,%2,%3,%3,0,%3"_s.arg(QString::fromLatin1(single.supply),
                                         QString::fromLatin1(single.tax), one)});
        // January: each customer pays the printed total of its invoices.
        ClientDataSet &rows = w->cdsAdjD;
        for (const auto &[ccode, paid] : {std::pair{u"C001"_s, whole}, std::pair{u"C002"_s, one}}) {
            rows.append();
            rows.fieldByName(u"addday"_s).setValue(u"05"_s);
            rows.fieldByName(u"adjmast_admccode"_s).setValue(ccode);
            rows.fieldByName(u"addhkumk"_s).setValue(paid);
            ASSERT_TRUE(rows.post().ok());
        }
        EXPECT_EQ(rows.changeCount(), 0);
        w->speYear->setValue(2025);
        w->speMonth->setValue(1);
        check({u"0,0,0,%1,%1,0"_s.arg(whole), u"0,0,0,%1,%1,0"_s.arg(one)});
        w->bbtnExit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(w.isNull());
    }
}

}   // namespace
}   // namespace korvo
