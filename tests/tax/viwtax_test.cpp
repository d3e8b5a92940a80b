// The tax-invoice lists and the bulk workbook for the tax office, against the local network.
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/os/workfolder.h"
#include "tax/inptax.h"
#include "tax/inptax1.h"
#include "tax/viwtaxi.h"
#include "tax/viwtaxio.h"
#include "tax/viwtaxo.h"
#include "tests/support/testnet.h"
#include "tests/support/xlsreader.h"
#include "tests/tax/tax_fixture.h"
#include "tests/support/entryaccess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Fixture shared by the tests below. Its helpers write invoice headers and lines straight into the
// company's database, so a test sets up its rows first and then opens a list window that reads
// them. The work folder points to a temporary directory, where the workbook test finds its file.
class ViwTax : public test::TaxFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the work folder is moved, so whatever it sets there
        // cannot replace the temporary root.
        test::TaxFixture::SetUp();
        WorkFolder::setRoot(m_dir.path());
    }
    void TearDown() override { WorkFolder::setRoot({}); }

    // An invoice header (taxmast, or a discarded copy with its sequence in taxmastj).
    void head(const QString &kind, const QString &date, const QString &no, const QString &ccode,
              const QString &kumk = u"3000"_s, const QString &vat = u"300"_s,
              const QString &chk = u"1"_s, int copy = 0)
    {
        // A copy number of 0 means a live invoice. Anything else picks the table of discarded
        // copies and adds its two extra columns, with $9 bound to the copy number.
        const QString table = copy ? u"taxmastj"_s : u"taxmast"_s;
        const QString extra = copy ? u", tmno1, tmdatej"_s : QString();
        const QString extraValues = copy ? u", $9::numeric, '20261213'"_s : QString();
        QList<std::optional<QString>> values{company.mid, date, no, kind, ccode, kumk, vat, chk};
        if (copy)
            values << QString::number(copy);
        // The total is computed in the statement from the two amounts, so the defaults 3000 and
        // 300 store 3300. A failed ASSERT leaves this helper and not the calling test, which runs
        // on with the failure recorded.
        ASSERT_TRUE(company.db.exec(
            u"insert into %1 (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk, tmvat,"
            " tmtkumk, tmchk, tmkun, tmho, tmino%2) values ($1, '$$$$', $2, $3, $4, $5,"
            " $6::numeric, $7::numeric, $6::numeric + $7::numeric, $8, 1, 2, 3%3)"_s.arg(
                table, extra, extraValues),
            values))
            << qPrintable(company.db.error());
    }
    // A line of an invoice (or of a discarded copy).
    void item(const QString &kind, const QString &date, const QString &no, int sno, int seq,
              const QString &kumk, const QString &gubn, const QString &name, int copy = 0)
    {
        const QString table = copy ? u"taxdetailj"_s : u"taxdetail"_s;
        const QString extra = copy ? u", tdsno1"_s : QString();
        const QString extraValues = copy ? u", $10::numeric"_s : QString();
        // The order here fixes the $ numbers: the name is $8 and the kind of line is $9, the
        // reverse of the parameter order. The copy number, when there is one, must come last as
        // $10.
        QList<std::optional<QString>> values{
            company.mid,          date, no,   kind, QString::number(sno),
            QString::number(seq), kumk, name, gubn};
        if (copy)
            values << QString::number(copy);
        // Quantity is 1, so the one amount $7 serves as both unit price and line amount. Tax is
        // stored as 0; a case that needs line tax has to update it afterwards.
        ASSERT_TRUE(company.db.exec(
            u"insert into %1 (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,"
            " taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr, tdkumk, tdvat,"
            " tdgubn, tdremark%2) values ($1, '$$$$', $2, $3, $4, $5::numeric, $6::numeric, $2,"
            " $8, '40kg', 1, $7::numeric, $7::numeric, 0, $9, '비고'%3)"_s.arg(table, extra,
                                                                               extraValues),
            values))
            << qPrintable(company.db.error());
    }
    // One line for each sales invoice of the day that has none.
    void oneLineEach(const QString &date)
    {
        // The select does not look at taxdetail, so this suits a day whose invoices were just
        // inserted without lines. Each line takes over the supply and tax of its header, which
        // makes lines and header agree.
        ASSERT_TRUE(company.db.exec(
            u"insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,"
            " taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdqty, tdupr, tdkumk,"
            " tdvat, tdgubn) select member_mid, tmscode, tmdate, tmno, tmkind, 1, 1, tmdate,"
            " '품목', 1, tmkumk, tmkumk, tmvat, '6' from taxmast where member_mid = $1"
            " and tmdate = $2 and tmkind = '1'"_s,
            {company.mid, date}))
            << qPrintable(company.db.error());
    }
    void clearInvoices()
    {
        // Lines go before the headers whose key they carry. The tables of discarded copies are not
        // touched.
        for (const char16_t *sql : {u"delete from taxdetail where taxmast_member_mid = $1",
                                    u"delete from taxmast where member_mid = $1"})
            ASSERT_TRUE(company.db.exec(QString::fromUtf16(sql), {company.mid}));
    }
    // Every open of a dataset, counted.
    static std::shared_ptr<int> countOpens(ClientDataSet &ds)
    {
        // The lambda shares ownership of the counter, so it stays valid for as long as either the
        // test or the connection needs it. Opens made before this call are not counted, which lets
        // a test leave out the first load.
        auto count = std::make_shared<int>(0);
        QObject::connect(&ds, &ClientDataSet::afterOpen, &ds, [count] { ++*count; });
        return count;
    }
    static void doubleClick(DataGrid *grid, ClientDataSet &list, const QString &no)
    {
        // The cursor is put on the invoice first, because the row is taken from it. Record numbers
        // start at 1 and model rows at 0, so record 1 becomes row 0.
        ASSERT_TRUE(list.locate(u"mno"_s, {no}));
        Q_EMIT grid->doubleClicked(grid->model()->index(list.recNo() - 1, 0));
    }

    // Declared as a member so that the directory outlives the test body; it is deleted with the
    // fixture object.
    QTemporaryDir m_dir;
};

// --- the bulk workbook

struct HometaxCase
{
    // Shown through SCOPED_TRACE with each failure, as all cases run inside one test.
    const char *name;
    // Runs on emptied invoice tables and before the window is opened.
    std::function<void()> setup;
    // Gets the workbook as read back from disk and the text of the last message box.
    std::function<void(const test::XlsRead &, const QString &message)> check;
};

// Each case fills the tables, saves the workbook through the window and reads the file again. Six
// rows come before the data, so the expected row count is 6 plus the number of invoices that have
// at least one line.
TEST_F(ViwTax, HometaxWorkbookReadBack)
{
    // Column of a layout by name.
    auto at1 = [](const QString &c) { return unsigned(hometaxColumns(1).indexOf(c)); };
    // Rows and columns are counted from 0 here, so the first invoice, in row 7 of the sheet, is
    // row index 6.
    auto at2 = [](const QString &c) { return unsigned(hometaxColumns(2).indexOf(c)); };
    // First day of the period the window is expected to open with; the dates of all cases are
    // chosen around 1 to 13 December.
    const QString sup = u"20261201"_s;
    const HometaxCase cases[] = {
        {"an empty period: six empty rows and nothing else", [] {},
         [](const test::XlsRead &x, const QString &) {
             EXPECT_EQ(x.rows, 6u);
             EXPECT_EQ(x.columns, 59u);
             EXPECT_TRUE(x.cells.isEmpty());
         }},
        {"100 invoices: layout 1, data from row 7",
         [this] {
             // The numbers run from 0001 to 0100, exactly the largest count that still gets layout
             // 1. Invoice n lands on row index n + 5, so the hundredth is on 105.
             ASSERT_TRUE(company.db.exec(
                 u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
                 " tmvat, tmchk) select $1, '$$$$', '20261202', lpad(n::text, 4, '0'), '1', 'C001',"
                 " 1000, 100, '1' from generate_series(1, 100) n"_s,
                 {company.mid}));
             oneLineEach(u"20261202"_s);
         },
         [&](const test::XlsRead &x, const QString &) {
             EXPECT_EQ(x.rows, 106u);
             EXPECT_EQ(x.columns, 59u);
             // The rows above the data stay empty when there are invoices too.
             EXPECT_EQ(x.cell(5, 0), QString());
             EXPECT_EQ(x.cell(6, at1(u"t1"_s)), u"t:01"_s);
             // The prefix tells the cell type, t for text and n for number. Layout 1 has this date
             // as a number and the customer's registration number as text; layout 2 has them the
             // other way round, so the prefixes must not be evened out.
             EXPECT_EQ(x.cell(6, at1(u"t2"_s)), u"n:20261202"_s);
             EXPECT_EQ(x.cell(6, at1(u"eno"_s)), u"t:1234567890"_s);
             EXPECT_EQ(x.cell(6, at1(u"ename"_s)), u"t:시험건자재"_s);
             EXPECT_EQ(x.cell(6, at1(u"cno"_s)), u"t:1111111111"_s);
             EXPECT_EQ(x.cell(105, at1(u"tmkumk"_s)), u"n:1000"_s);
         }},
        {"101 invoices: layout 2 without the supplier",
         [this] {
             // One invoice more than the case before, which is enough to switch the layout. The
             // amount equals the invoice number, so a row's amount shows which invoice it holds.
             ASSERT_TRUE(company.db.exec(
                 u"insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmccode, tmkumk,"
                 " tmvat, tmchk) select $1, '$$$$', '20261203', lpad(n::text, 4, '0'), '1', 'C002',"
                 " n, 0, '0' from generate_series(1, 101) n"_s,
                 {company.mid}));
             oneLineEach(u"20261203"_s);
         },
         [&](const test::XlsRead &x, const QString &) {
             EXPECT_EQ(x.rows, 107u);
             // Eight columns fewer than the 59 of layout 1.
             EXPECT_EQ(x.columns, 51u);
             EXPECT_EQ(x.cell(6, at2(u"t2"_s)), u"t:20261203"_s);
             EXPECT_EQ(x.cell(6, at2(u"cno"_s)), u"n:2222222222"_s);
             EXPECT_EQ(x.cell(6, at2(u"cname"_s)), u"t:한빛상사"_s);
             // These invoices were stored with tmchk 0, which gives 02; tmchk 1 gives 01, as the
             // next case checks for both values.
             EXPECT_EQ(x.cell(6, at2(u"t9"_s)), u"t:02"_s);
             // By date and number: the last row is the 101st invoice.
             EXPECT_EQ(x.cell(106, at2(u"tmkumk"_s)), u"n:101"_s);
         }},
        {"items by position, days, sums, kinds and amounts",
         [this] {
             // 0001: five lines (two on credit), receipt, tax 301.5.
             head(u"1"_s, u"20261205"_s, u"0001"_s, u"C001"_s, u"5000"_s, u"301.5"_s, u"1"_s);
             for (int s = 1; s <= 5; ++s)
                 item(u"1"_s, u"20261205"_s, u"0001"_s, s, s, u"1000"_s, s <= 2 ? u"5"_s : u"6"_s,
                      u"품목"_s + QString::number(s));
             // 0002: lines numbered 2, 3 and 5, claim.
             head(u"1"_s, u"20261205"_s, u"0002"_s, u"C001"_s, u"3000"_s, u"300"_s, u"0"_s);
             // Inserted out of order on purpose: the file must sort them by line number and then
             // fill positions 1, 2 and 3, not positions 2, 3 and 5.
             for (int s : {5, 2, 3})
                 item(u"1"_s, u"20261205"_s, u"0002"_s, s, s, u"1000"_s, u"6"_s,
                      u"철근"_s + QString::number(s));
             // 0003: no lines (no row of the file). 0004: a line of amount 0.
             head(u"1"_s, u"20261206"_s, u"0003"_s, u"C002"_s);
             head(u"1"_s, u"20261206"_s, u"0004"_s, u"C002"_s);
             // The header keeps its default supply of 3000 while its line is 0. The zeros expected
             // in t7 and t8 therefore show that those sums come from the lines.
             item(u"1"_s, u"20261206"_s, u"0004"_s, 1, 1, u"0"_s, u"6"_s, u"모래"_s);
             // A purchase invoice and a sales invoice after the period are not in the file.
             head(u"0"_s, u"20261205"_s, u"0001"_s, u"C001"_s);
             // One day past the end of the period. The purchase invoice above has the same date,
             // number and customer as sales invoice 0001, so its kind alone keeps it out.
             head(u"1"_s, u"20261214"_s, u"0001"_s, u"C001"_s);
         },
         [&](const test::XlsRead &x, const QString &message) {
             // Six leading rows plus invoices 0001, 0002 and 0004. This is an ASSERT because the
             // checks below address rows 6 to 8.
             ASSERT_EQ(x.rows, 9u);
             auto c = [&](unsigned row, const QString &col) { return x.cell(row, at1(col)); };
             EXPECT_EQ(c(6, u"td1"_s), u"t:05"_s);
             EXPECT_EQ(c(6, u"tdname4"_s), u"t:품목4"_s);
             // Whole won as the window shows it: a filing refuses the stored half won.
             EXPECT_EQ(c(6, u"tmvat"_s), u"n:302"_s);
             // The invoice amount still covers all five lines, although t7 and t8 together come to
             // 4000 from the four lines that have a position.
             EXPECT_EQ(c(6, u"tmkumk"_s), u"n:5000"_s);
             EXPECT_EQ(c(6, u"t7"_s), u"n:2000"_s);   // items 3 and 4; line 5 is not in it
             EXPECT_EQ(c(6, u"t8"_s), u"n:2000"_s);
             EXPECT_EQ(c(6, u"t9"_s), u"t:01"_s);
             EXPECT_EQ(c(6, u"cname"_s), u"t:대한건설"_s);
             EXPECT_EQ(c(7, u"tdname1"_s), u"t:철근2"_s);
             EXPECT_EQ(c(7, u"tdname2"_s), u"t:철근3"_s);
             EXPECT_EQ(c(7, u"tdname3"_s), u"t:철근5"_s);
             // A position without a line is an empty cell, not a zero.
             EXPECT_EQ(c(7, u"tdname4"_s), QString());
             EXPECT_EQ(c(7, u"tdkumk3"_s), u"n:1000"_s);
             EXPECT_EQ(c(7, u"t7"_s), u"n:3000"_s);
             EXPECT_EQ(c(7, u"t9"_s), u"t:02"_s);
             EXPECT_EQ(c(8, u"td1"_s), QString());   // amount 0: no day
             EXPECT_EQ(c(8, u"tdname1"_s), u"t:모래"_s);
             EXPECT_EQ(c(8, u"t7"_s), u"n:0"_s);
             EXPECT_EQ(c(8, u"t8"_s), u"n:0"_s);
             // The invoice with five lines, one more than the row has positions for, is named to
             // the user. The one with three lines is not.
             EXPECT_TRUE(message.contains(u"2026.12.05-0001"_s)) << qPrintable(message);
             EXPECT_FALSE(message.contains(u"0002"_s)) << qPrintable(message);
             // The invoice left out for having no line is named; the purchase invoice and the
             // one after the period are no part of the file.
             EXPECT_TRUE(message.endsWith(
                 u"\r\r품목이 없는 세금계산서 1건은 저장되지 않았습니다: 2026.12.06-0003"_s))
                 << qPrintable(message);
         }},
        {"item amounts add up to the invoice in whole won",
         [this] {
             // Two lines of supply 5 and tax 0.5: the invoice's tax 1 is the items' 1 and 0.
             head(u"1"_s, u"20261207"_s, u"0001"_s, u"C001"_s, u"10"_s, u"1"_s);
             for (int s = 1; s <= 2; ++s)
                 item(u"1"_s, u"20261207"_s, u"0001"_s, s, s, u"5"_s, u"6"_s, u"품목"_s);
             // The item helper stores a tax of 0, so the half won is set here. The update has no
             // date condition and relies on the tables holding just this invoice.
             ASSERT_TRUE(company.db.exec(
                 u"update taxdetail set tdvat = 0.5 where taxmast_member_mid = $1"_s,
                 {company.mid}));
         },
         [&](const test::XlsRead &x, const QString &) {
             ASSERT_EQ(x.rows, 7u);
             auto c = [&](const QString &col) { return x.cell(6, at1(col)); };
             EXPECT_EQ(c(u"tmvat"_s), u"n:1"_s);
             // Rounding each 0.5 by itself would give 1 and 1, together 2 against the invoice's 1.
             // The second line has to take up the difference and becomes 0.
             EXPECT_EQ(c(u"tdvat1"_s), u"n:1"_s);
             EXPECT_EQ(c(u"tdvat2"_s), u"n:0"_s);
             EXPECT_EQ(c(u"tdkumk1"_s), u"n:5"_s);
             EXPECT_EQ(c(u"tdkumk2"_s), u"n:5"_s);
             EXPECT_EQ(c(u"t7"_s), u"n:10"_s);
         }},
    };
    for (const HometaxCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover invoices of the case before would add rows and could change the layout.
        clearInvoices();
        c.setup();
        // Opened after the setup, so that what the window reads on opening already includes the
        // rows of the case.
        auto *w = open<TfrmViwTaxO>(u"frmViwTaxO"_s);
        ASSERT_TRUE(w);
        // The file name expected below is built from this period, so a different start day stops
        // the test here with a clear reason.
        ASSERT_EQ(w->period()->from8(), sup);
        MsgBoxScript script;
        // Answers the question whether to save; the next test gives the opposite answer.
        script.answer(IDYES);
        const QString path = w->agbHometaxClick();
        const QString name = u"매출세금계산서(2026.12.01-2026.12.13) 국세청자료제출용"_s;
        EXPECT_EQ(path, m_dir.path() + u"/excel/"_s + name + u".xls"_s);
        // The first box is the question and the last one the result. Others may come in between,
        // so the result is taken from the end of the list.
        ASSERT_GE(script.shown().size(), 2);
        EXPECT_EQ(script.shown().at(0).text, hometaxQuestion(name));
        EXPECT_EQ(script.shown().at(0).caption, u"Excel저장"_s);
        const QString message = script.shown().last().text;
        EXPECT_TRUE(message.startsWith(path + u"\r\r저장하였습니다."_s)) << qPrintable(message);
        const test::XlsRead read = test::readXls(path);
        ASSERT_TRUE(read.ok) << qPrintable(read.error);
        c.check(read, message);
        // Every case saves under the same name, since the name depends on the period alone.
        // Removing the file keeps a later case from reading an old workbook.
        QFile::remove(path);
        w->close();
        // Deferred deletions are delivered by hand because no event loop runs between the cases. A
        // window that closes through deleteLater is then gone before the next case opens one of
        // the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ViwTax, HometaxNoWritesNothing)
{
    auto *w = open<TfrmViwTaxO>(u"frmViwTaxO"_s);
    ASSERT_TRUE(w);
    MsgBoxScript script;
    script.answer(IDNO);
    // Declining returns an empty path, and the question stays the one box shown: no result message
    // follows.
    EXPECT_EQ(w->agbHometaxClick(), QString());
    EXPECT_EQ(script.shown().size(), 1);
    // Passes when the folder is missing and also when it exists but is empty.
    EXPECT_FALSE(QDir(m_dir.path() + u"/excel"_s).exists()
                 && !QDir(m_dir.path() + u"/excel"_s).isEmpty());
}

// --- the lists

TEST_F(ViwTax, ListsJoinCustomersLeftAndPartnerSitesAndReloadOnlyOnChange)
{
    // The partner company behind C001 on this server, with its site.
    const QString partner = test::uniqueId(u"PS"_s);
    // These rows belong to the partner's own member id, not the company's, so the test deletes
    // them itself at its end.
    ASSERT_TRUE(company.db.exec(u"insert into enter (member_mid, ecode, eno, ename) values ($1,"
                                " '00', '111-11-11111', '대한건설본사')"_s,
                                {partner}));
    ASSERT_TRUE(company.db.exec(
        u"insert into site (member_mid, scode, sname) values ($1, 'S01', '서울현장')"_s,
        {partner}));
    head(u"1"_s, u"20261202"_s, u"0001"_s, u"C001"_s);
    // The update reaches every invoice of the company. It has to run while 12-02 is the only one,
    // so that the two added below stay without a site.
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmcmid = $2, tmcscode = 'S01' where"
                                " member_mid = $1"_s,
                                {company.mid, partner}));
    head(u"1"_s, u"20261203"_s, u"0001"_s, u"C999"_s);   // its customer row is gone
    head(u"1"_s, u"20261204"_s, u"0001"_s, u"C001"_s);

    auto *w = open<TfrmViwTaxO>(u"frmViwTaxO"_s);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"매출 세금계산서 조회"_s);
    // All three must be listed: an inner join would drop C999, which has no customer row, and an
    // inner join on sites would drop the two without one.
    ASSERT_EQ(w->cdstSlip.recordCount(), 3);
    w->cdstSlip.first();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"sname"_s).asString(), u"서울현장"_s);
    w->cdstSlip.next();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"mccode"_s).asString(), u"C999"_s);
    EXPECT_EQ(w->cdstSlip.fieldByName(u"cname"_s).asString(), QString());
    // Three invoices of 3000 plus 300 each.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk"_s)->text(), u"9,900"_s);

    // Page changes with the same period read nothing again.
    const auto dateOpens = countOpens(w->cdstSlip);
    // Attached before the customer page is first shown, so that the load caused by the first page
    // change counts as 1.
    const auto customerOpens = countOpens(w->cdstCustMast);
    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(*customerOpens, 1);
    EXPECT_EQ(w->cdstCustMast.recordCount(), 2);   // 대한건설 and the customer without a row
    ASSERT_TRUE(w->cdstCustMast.locate(u"mccode"_s, {u"C001"_s}));
    // The invoices follow the customer the cursor is on; C001 has those of 12-02 and 12-04.
    EXPECT_EQ(w->cdstSlip1.recordCount(), 2);
    EXPECT_EQ(w->exportName(), u"매출세금계산서(2026.12.01-2026.12.13)거래처별-C001.xls"_s);
    w->pc1->setCurrentIndex(0);
    w->pc1->setCurrentIndex(1);
    w->pc1->setCurrentIndex(0);
    EXPECT_EQ(*dateOpens, 0);
    EXPECT_EQ(*customerOpens, 1);
    // A new period reads the shown page only.
    w->period()->dtpkFdate->setYmd(u"20261203"_s);
    // The new start day drops the invoice of 12-02. The hidden customer page is not read now, but
    // when it is shown again.
    EXPECT_EQ(*dateOpens, 1);
    EXPECT_EQ(w->cdstSlip.recordCount(), 2);
    EXPECT_EQ(*customerOpens, 1);
    EXPECT_EQ(w->exportName(), u"매출세금계산서(2026.12.03-2026.12.13)일자별.xls"_s);

    // "일자순" and "현장순" sort the customer's invoices without reading them again.
    w->pc1->setCurrentIndex(1);
    const auto invoiceOpens = countOpens(w->cdstSlip1);
    ASSERT_TRUE(w->cdstCustMast.locate(u"mccode"_s, {u"C001"_s}));
    ASSERT_EQ(w->cdstSlip1.recordCount(), 1);   // 12-04 in the new period
    // Written behind the window's back, so the list does not know of it yet. Moving to C999 and
    // back to C001 below makes the window read the customer's invoices again.
    head(u"1"_s, u"20261203"_s, u"0002"_s, u"C001"_s);
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmcmid = $2, tmcscode = 'S01' where"
                                " member_mid = $1 and tmno = '0002'"_s,
                                {company.mid, partner}));
    ASSERT_TRUE(w->cdstCustMast.locate(u"mccode"_s, {u"C999"_s}));
    ASSERT_TRUE(w->cdstCustMast.locate(u"mccode"_s, {u"C001"_s}));
    ASSERT_EQ(w->cdstSlip1.recordCount(), 2);
    // Taken after those reads, so that a later difference can come from the sort buttons alone.
    const int opens = *invoiceOpens;
    // Gives the date of the first row, not its number. It goes to the first record itself, so the
    // result does not depend on where sorting left the cursor.
    auto firstNo = [w] {
        w->cdstSlip1.first();
        return w->cdstSlip1.fieldByName(u"mdate"_s).asString();
    };
    EXPECT_EQ(firstNo(), u"20261204"_s);   // 현장순: the invoice without a site first
    w->rb2->setChecked(true);
    // By date, 12-03 comes before 12-04 although it has a site.
    EXPECT_EQ(firstNo(), u"20261203"_s);
    w->rb1->setChecked(true);
    EXPECT_EQ(firstNo(), u"20261204"_s);
    EXPECT_EQ(*invoiceOpens, opens);
    // A period without invoices leaves no customer's invoices behind.
    w->period()->dtpkFdate->setYmd(u"20261213"_s);
    EXPECT_EQ(w->cdstCustMast.recordCount(), 0);
    // Either a closed or an empty dataset will do; what matters is that the rows of C001 are gone.
    EXPECT_TRUE(!w->cdstSlip1.isActive() || w->cdstSlip1.isEmpty());
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk1"_s)->text(), QString());
    for (const char16_t *sql :
         {u"delete from site where member_mid = $1", u"delete from enter where member_mid = $1"})
        company.db.exec(QString::fromUtf16(sql), {partner});
}

// Pairs a list window with the kind of invoice it lists and the entry window that a double click
// leads to.
struct DrillCase
{
    const char *form;
    const char *kind;
    const char *entry;
};

// A footer is the sum of what its rows show: three invoices of tax 0.5 show 1 each and sum to 3,
// not to the stored 1.5 shown as 2.
TEST_F(ViwTax, FooterSumsWhatTheRowsShow)
{
    // Each invoice has a total of 5.5, shown as 6, so the footer total is 18 both as three times 6
    // and as 15 plus 3. The stored values would add up to 16.5.
    for (const QString &no : {u"0001"_s, u"0002"_s, u"0003"_s})
        head(u"1"_s, u"20261202"_s, no, u"C001"_s, u"5"_s, u"0.5"_s);
    auto *w = open<TfrmViwTaxO>(u"frmViwTaxO"_s);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->cdstSlip.recordCount(), 3);
    const int vatColumn = w->DBGrid1->columnIndex(u"mvat"_s);
    // A missing column would make every cell check below fail without saying why.
    ASSERT_GE(vatColumn, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w->DBGrid1->model()->index(r, vatColumn).data().toString(), u"1"_s) << r;
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSkumk"_s)->text(), u"15"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSvat"_s)->text(), u"3"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk"_s)->text(), u"18"_s);
}

TEST_F(ViwTax, DoubleClickShowsTheInvoiceInTheOpenWindowAndClosesTheList)
{
    const DrillCase cases[] = {{"frmViwTaxO", "1", "frmInpTax"}, {"frmViwTaxI", "0", "frmInpTax1"}};
    for (const DrillCase &c : cases) {
        SCOPED_TRACE(c.form);
        const QString kind = QString::fromLatin1(c.kind);
        head(kind, u"20261203"_s, u"0001"_s, u"C001"_s);
        // The entry window starts on this later invoice, so its move to 12-03 can come from
        // nothing but the double click.
        head(kind, u"20261207"_s, u"0002"_s, u"C002"_s);
        // Opened before the list, because the test is about reusing a window that is already
        // there.
        auto *entry =
            qobject_cast<TaxInvoiceForm *>(host.openForm(QString::fromLatin1(c.entry), QString()));
        ASSERT_TRUE(entry);
        ASSERT_EQ(entry->dayText(), u"20261207"_s);
        auto *w =
            qobject_cast<TaxListForm *>(host.openForm(QString::fromLatin1(c.form), QString()));
        ASSERT_TRUE(w);
        doubleClick(w->DBGrid1, w->cdstSlip, u"0001"_s);
        // Delivers the list's pending deletion, so that the search for it below finds nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(entry->dayText(), u"20261203"_s);
        EXPECT_EQ(test::entry(*entry).edtNo->text(), u"0001"_s);
        EXPECT_EQ(host.findForm(QString::fromLatin1(c.form)), nullptr);
        // The same pointer as before, so no second entry window took its place.
        EXPECT_EQ(host.findForm(QString::fromLatin1(c.entry)), entry);
        entry->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearInvoices();
    }
}

TEST_F(ViwTax, DiscardedCopiesShowTheirOwnLinesAndTheSideReloads)
{
    // Two discarded copies of one sales invoice key, and a discarded purchase invoice.
    head(u"1"_s, u"20261202"_s, u"0001"_s, u"C001"_s, u"1000"_s, u"100"_s, u"1"_s, 1);
    item(u"1"_s, u"20261202"_s, u"0001"_s, 1, 1, u"1000"_s, u"6"_s, u"첫사본"_s, 1);
    // Same date, number, kind and customer as the copy above; the copy number is what separates
    // the two.
    head(u"1"_s, u"20261202"_s, u"0001"_s, u"C001"_s, u"2000"_s, u"200"_s, u"1"_s, 2);
    item(u"1"_s, u"20261202"_s, u"0001"_s, 1, 1, u"1500"_s, u"6"_s, u"둘째사본"_s, 2);
    item(u"1"_s, u"20261202"_s, u"0001"_s, 2, 2, u"500"_s, u"6"_s, u"둘째사본2"_s, 2);
    // Has neither lines nor a customer row, for the checks on the purchase side.
    head(u"0"_s, u"20261205"_s, u"0007"_s, u"C999"_s, u"700"_s, u"70"_s, u"1"_s, 1);
    auto *w = open<TfrmViwTaxIO>(u"frmViwTaxIO"_s);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"폐기 세금계산서 조회(매출/매입)"_s);
    EXPECT_FALSE(w->plSub->isVisible());
    // The window starts on the sales side, so the purchase copy is not counted.
    ASSERT_EQ(w->cdstSlip.recordCount(), 2);

    w->btnDisplay->click();
    EXPECT_TRUE(w->plSub->isOpen());
    // isHidden reads the button's own state, so the check holds even if the window itself is not
    // on screen.
    EXPECT_TRUE(w->btnDisplay->isHidden());
    w->cdstSlip.first();
    EXPECT_EQ(w->cdstSlip.fieldByName(u"tmno1"_s).asString(), u"1"_s);
    ASSERT_EQ(w->cdstDetail.recordCount(), 1);
    EXPECT_EQ(w->cdstDetail.fieldByName(u"tdname"_s).asString(), u"첫사본"_s);
    w->cdstSlip.next();
    // Lines must be matched by copy number too. By invoice key alone, both copies would show all
    // three lines.
    ASSERT_EQ(w->cdstDetail.recordCount(), 2);
    EXPECT_EQ(w->cdstDetail.fieldByName(u"tdname"_s).asString(), u"둘째사본"_s);

    // "매입": the other side's copies, the one whose customer row is gone included.
    w->rbBuy->setChecked(true);
    ASSERT_EQ(w->cdstSlip.recordCount(), 1);
    EXPECT_EQ(w->cdstSlip.fieldByName(u"mno"_s).asString(), u"0007"_s);
    // A copy without lines has to empty the detail list; the two lines of the sales copy must not
    // remain.
    EXPECT_EQ(w->cdstDetail.recordCount(), 0);
    EXPECT_EQ(w->exportName(), u"폐기세금계산서(2026.12.01-2026.12.13)매입-일자별.xls"_s);
    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(w->cdstCustMast.recordCount(), 1);
    EXPECT_EQ(w->cdstSlip1.recordCount(), 1);
    // Changing the side while the customer page is shown reloads that page, both its customers and
    // their copies.
    w->rbSale->setChecked(true);
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"mccode"_s).asString(), u"C001"_s);
    EXPECT_EQ(w->cdstSlip1.recordCount(), 2);

    // Closing the panel shows the button again; a discarded copy opens no window.
    w->findChild<QPushButton *>(u"btnSubClose"_s)->click();
    EXPECT_FALSE(w->btnDisplay->isHidden());
    // The same double click that opens an entry window from the other lists. Here no entry window
    // may open, and the list has to stay.
    doubleClick(w->dgrdSlip1, w->cdstSlip1, u"0001"_s);
    EXPECT_TRUE(host.opened.isEmpty() || !host.opened.contains(u"frmInpTax"_s));
    EXPECT_NE(host.findForm(u"frmViwTaxIO"_s), nullptr);
}

}   // namespace
}   // namespace korvo
