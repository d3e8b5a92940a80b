// The tax invoice made from delivery statements and goods receipts, against the local network:
// what one conversion writes, all or nothing, its numbers, the questions and refusals.
#include "app/core/commproc.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"
#include "purchase/forms.h"
#include "purchase/inpwar.h"
#include "sales/forms.h"
#include "sales/inpsup.h"
#include "sales/sendrequests.h"
#include "tax/forms.h"
#include "tax/taxnumbering.h"
#include "tax/tnstax.h"
#include "tests/support/programfont.h"
#include "tests/sales/send_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include <gtest/gtest.h>
#include "tests/support/qstringprint.h"
#include "tests/support/entryaccess.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Amounts are text bound as numeric, so a case can store halves of a won exactly, or a tax that is
// not a tenth of the supply amount.
struct SlipRow
{
    QString date, no, kumk, vat, tkumk;
};

// C001 stands for member `buyer` (send_fixture); the company's statements and receipts to it.
class TnsTax : public test::SendFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only leaves that function, so it is asked for here
        // before the host is used.
        SendFixture::SetUp();
        if (HasFatalFailure())
            return;
        registerTaxForms(host.forms());
        registerSalesForms(host.forms());
        registerPurchaseForms(host.forms());
        host.show();
    }
    // The company's invoices, links and slips, and the windows that showed them.
    void clearDocuments()
    {
        // The windows go first, so none is left open on rows that are about to be deleted. Details
        // are deleted before their headers.
        host.mdiArea()->closeAllSubWindows();
        for (const QString &t : {u"taxdetail"_s, u"taxmast"_s, u"taxrslip"_s, u"supdetail"_s,
                                 u"supmast"_s, u"wardetail"_s, u"warmast"_s}) {
            // The member column is named differently from table to table: taxdetail gives
            // taxmast_member_mid, supdetail gives supmast_site_member_mid, and supmast and warmast
            // have plain site_member_mid.
            const QString col =
                t == u"taxrslip"_s  ? u"trmid"_s
                : t == u"taxmast"_s ? u"member_mid"_s
                : t.endsWith(u"detail"_s)
                    ? t.left(3) + u"mast_"_s
                          + (t == u"taxdetail"_s ? u"member_mid"_s : u"site_member_mid"_s)
                    : u"site_member_mid"_s;
            ASSERT_TRUE(
                company.db.exec(u"delete from %1 where %2 = $1"_s.arg(t, col), {company.mid}))
                << qPrintable(company.db.error());
        }
    }
    // Runs after a failed test too, so the rows do not stay behind for the next one. A table that
    // a conversion writes to belongs here and in clearDocuments().
    void TearDown() override
    {
        removeRows({{u"taxdetail"_s, u"taxmast_member_mid"_s},
                    {u"taxmast"_s, u"member_mid"_s},
                    {u"taxrslip"_s, u"trmid"_s},
                    {u"supdetail"_s, u"supmast_site_member_mid"_s},
                    {u"supmast"_s, u"site_member_mid"_s},
                    {u"wardetail"_s, u"warmast_site_member_mid"_s},
                    {u"warmast"_s, u"site_member_mid"_s}});
    }

    // A statement (12) or goods receipt (13) of the head office to C001 with two lines.
    void slip(int kind, const SlipRow &r)
    {
        const bool sup = kind == 12;
        const QString t = sup ? u"sup"_s : u"war"_s, m = sup ? u"sm"_s : u"wm"_s,
                      d = sup ? u"sd"_s : u"wd"_s;
        // The header's amounts are stored as given and not worked out from the lines, which lets a
        // case set a tax of 9,999 on 100,000.
        ASSERT_TRUE(company.db.exec(
            u"insert into %1mast (site_member_mid, site_scode, %2date, %2no, %2sucode, %2ccode, "
            "%2chk, %2kumk, %2vat, %2tkumk) values ($1, '$$$$', $2, $3, '##########', 'C001', '3', "
            "$4::numeric, $5::numeric, $6::numeric)"_s.arg(t, m),
            {company.mid, r.date, r.no, r.kumk, r.vat, r.tkumk}))
            << qPrintable(company.db.error());
        // Only a statement names the buyer's member and site. The update has no slip key and
        // touches all statements of the company, which get the same values each time.
        if (sup) {
            ASSERT_TRUE(company.db.exec(u"update supmast set smmid = $2, smscode = 'S01' where "
                                        "site_member_mid = $1"_s,
                                        {company.mid, buyer}));
        }
        // Each line takes half of the slip's supply amount. Two lines per slip are the reason why
        // the expected marks come in pairs.
        for (int sno : {1, 2})
            ASSERT_TRUE(company.db.exec(
                u"insert into %1detail (%1mast_site_member_mid, %1mast_site_scode, %1mast_%2date, "
                "%1mast_%2no, %3sno, %3seq, stitem_stcode, %3icode, %3qty, %3upr, %3kumk) values "
                "($1, '$$$$', $2, $3, $4::int, $4::int, '000000000001', '000', 1, $5::numeric / 2, "
                "$5::numeric / 2)"_s.arg(t, m, d),
                {company.mid, r.date, r.no, QString::number(sno), r.kumk}))
                << qPrintable(company.db.error());
    }

    EntryForm *caller(int kind)
    {
        auto *w = qobject_cast<EntryForm *>(
            host.openForm(kind == 12 ? u"frmInpSup"_s : u"frmInpWar"_s, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Stands in for what the calling window hands over: the slip's key, customer and remark but no
    // amounts, so the dialog has to read those from the stored slip. The quotes in the remark must
    // reach the invoice unchanged.
    TransferRequest request(int kind, const QString &date, const QString &no)
    {
        TransferRequest r;
        r.giSlipKind = kind;
        r.gsTnsScode = u"$$$$"_s;
        r.gsTnsDate = date;
        r.gsTnsNo = no;
        r.gsTnsCcode = u"C001"_s;
        r.gsTnsCname = u"대한건설"_s;
        r.gsTnsMan = u"김담당"_s;
        r.gsTnsRefer = u"비고 '메모'"_s;
        // A receipt hands over no member or site. Its invoice is still expected to carry the
        // buyer's member, with an empty site.
        if (kind == 12) {
            r.gsTnsFmid = buyer;
            r.gsTnsSiteCode = u"S01"_s;
        }
        return r;
    }

    // Runs one conversion: `prepare` sets the dialog up, every question is answered with
    // `answer`; returns the texts shown.
    QStringList convert(int kind, const QString &date, const QString &no,
                        const std::function<void(TfrmTnsTax &)> &prepare, int answer = IDYES)
    {
        EntryForm *w = caller(kind);
        if (!w)
            return {};
        // The dialog is not shown; its handlers are called directly, so no modal loop runs.
        TfrmTnsTax d(company.ctx, host, w);
        // The hand-over comes before FormCreate, which fills the boxes from it.
        d.takeHandOver(request(kind, date, no));
        EXPECT_TRUE(d.FormCreate());
        // Set before `prepare` runs, so a case can replace the summary or blank it.
        d.edtSummary->setText(u"자재대금"_s);
        if (prepare)
            prepare(d);
        // Begins after `prepare`, so the returned texts are those of the conversion alone.
        MsgBoxScript script;
        script.setResponder([answer](const ShownBox &) { return answer; });
        // The flag is a member and keeps its value between calls, so a test that has set it resets
        // it before a whole conversion.
        if (m_partial)
            d.AdvGlowButton3Click();
        else
            d.AdvGlowButton2Click();
        m_label = d.EllipsLabel2->text();
        m_boxNo = d.edtNo->text();
        return script.texts();
    }
    // The dialog on one slip of the caller of `kind`, read and shown; null when it cannot open.
    std::unique_ptr<TfrmTnsTax> shownFor(int kind, const QString &date, const QString &no)
    {
        EntryForm *w = caller(kind);
        if (!w)
            return nullptr;
        auto d = std::make_unique<TfrmTnsTax>(company.ctx, host, w);
        d->takeHandOver(request(kind, date, no));
        if (!d->FormCreate())
            return nullptr;
        // Needed for the visibility and height checks, as a child of a hidden dialog does not
        // count as visible. Unlike exec(), show() returns at once and leaves control with the
        // test.
        d->show();
        return d;
    }
    static void periodMode(TfrmTnsTax &d)
    {
        // Choosing the period already reads the list; the dates set afterwards fix the range to
        // December whatever the dialog proposed.
        d.rbFromTo->setChecked(true);
        d.dtpkFrom->setYmd(u"20261201"_s);
        d.dtpkTo->setYmd(u"20261231"_s);
    }
    static void selectRows(TfrmTnsTax &d, const QList<int> &rows)
    {
        // Select without Clear adds to the selection, so rows 0 and 2 can be chosen together
        // without row 1.
        for (int r : rows)
            d.dbgFrom->selectionModel()->select(d.dbgFrom->model()->index(r, 0),
                                                QItemSelectionModel::Select
                                                    | QItemSelectionModel::Rows);
    }

    QString invoices()
    {
        // concat_ws leaves out nulls together with their separator, so the amounts fall back to
        // empty text: an invoice without totals reads 20261213/0001/1///. With no invoice at all
        // the result is empty.
        return sender(u"select coalesce(string_agg(concat_ws('/', tmdate, tmno, tmkind, "
                      "coalesce(tmkumk::text, ''), coalesce(tmvat::text, ''), "
                      "coalesce(tmtkumk::text, '')), ' ' order by tmno), '') "
                      "from taxmast where member_mid = $1"_s);
    }

    // Chooses the button that convert() presses: true for the selected rows, false for the whole.
    bool m_partial = false;
    QString m_label, m_boxNo;
};

// Each case stores its slips, converts them once and compares the header, the line, the links and
// the slip marks with texts read back from the server. However many slips go in, one invoice with
// one line comes out.
TEST_F(TnsTax, ConversionsWriteOneLineOfTheSlipsSums)
{
    struct Case
    {
        const char *what;
        int kind;
        QList<SlipRow> slips;
        bool period, partial;
        QList<int> chosen;   // rows of the period list ("부분전송")
        QString summary;
        QString header;   // kind/kumk/vat/tkumk/gubn/chk/cchk/hdate/cmid/cscode/remark
        QString line;     // sno/date/name/qty/kumk/vat/tkumk/hkumk/gubn
        QString links;    // slip no:kind:side, in slip order
        QString marks;    // the lines' marks, in slip and line order
    };
    const QString b = buyer;
    // In the case with halves each slip is rounded before adding: 1,001 + 2,001 + 10 = 3,012
    // supply and 100 + 200 + 1 = 301 tax, together 3,313. Rounding the stored sum of 3,011.4 would
    // give 3,011. The stored tax of 9,999 shows that the tax is taken over from the slip and not
    // worked out again.
    const QList<Case> cases = {
        {"one statement",
         12,
         {{u"20261210"_s, u"0001"_s, u"100000"_s, u"10000"_s, u"110000"_s}},
         false,
         false,
         {},
         u"자재대금"_s,
         u"1/100000/10000/110000/2/0/3/20261213/"_s + b + u"/S01/비고 '메모'"_s,
         u"20261213/자재대금/1/100000/10000/110000/110000/5"_s,
         u"0001:12:1"_s,
         u"1,1"_s},
        {"stored tax 9,999",
         12,
         {{u"20261210"_s, u"0001"_s, u"100000"_s, u"9999"_s, u"109999"_s}},
         false,
         false,
         {},
         u"자재대금"_s,
         u"1/100000/9999/109999/2/0/3/20261213/"_s + b + u"/S01/비고 '메모'"_s,
         u"20261213/자재대금/1/100000/9999/109999/109999/5"_s,
         u"0001:12:1"_s,
         u"1,1"_s},
        {"two of three statements",
         12,
         {{u"20261202"_s, u"0001"_s, u"1000"_s, u"100"_s, u"1100"_s},
          {u"20261205"_s, u"0001"_s, u"2000"_s, u"200"_s, u"2200"_s},
          {u"20261209"_s, u"0001"_s, u"4000"_s, u"400"_s, u"4400"_s}},
         true,
         true,
         {0, 2},
         u"자재대금"_s,
         u"1/5000/500/5500/2/0/3/20261213/"_s + b + u"/S01/비고 '메모'"_s,
         u"20261213/자재대금/1/5000/500/5500/5500/5"_s,
         u"20261202:12:1,20261209:12:1"_s,
         u"1,1,,,1,1"_s},
        {"statements with halves of a won: each counts as printed",
         12,
         {{u"20261202"_s, u"0001"_s, u"1000.5"_s, u"100.05"_s, u"1100.55"_s},
          {u"20261205"_s, u"0001"_s, u"2000.5"_s, u"200.05"_s, u"2200.55"_s},
          {u"20261209"_s, u"0001"_s, u"10.4"_s, u"1.04"_s, u"11.44"_s}},
         true,
         false,
         {},
         u"자재대금"_s,
         u"1/3012/301/3313/2/0/3/20261213/"_s + b + u"/S01/비고 '메모'"_s,
         u"20261213/자재대금/1/3012/301/3313/3313/5"_s,
         u"20261202:12:1,20261205:12:1,20261209:12:1"_s,
         u"1,1,1,1,1,1"_s},
        {"a receipt",
         13,
         {{u"20261210"_s, u"0001"_s, u"3000"_s, u"300"_s, u"3300"_s}},
         false,
         false,
         {},
         u"자재대금"_s,
         u"0/3000/300/3300/2/0/3/20261213/"_s + b + u"//비고 '메모'"_s,
         u"20261213/자재대금/1/3000/300/3300/3300/3"_s,
         u"0001:13:0"_s,
         u"1,1"_s},
        {"a summary with an apostrophe",
         12,
         {{u"20261210"_s, u"0001"_s, u"10"_s, u"1"_s, u"11"_s}},
         false,
         false,
         {},
         u"O'Neil 자재'); drop table taxmast; --"_s,
         u"1/10/1/11/2/0/3/20261213/"_s + b + u"/S01/비고 '메모'"_s,
         u"20261213/O'Neil 자재'); drop table taxmast; --/1/10/1/11/11/5"_s,
         u"0001:12:1"_s,
         u"1,1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With the previous case's invoice gone, the day's numbering starts over, and every case
        // can expect number 0001.
        clearDocuments();
        for (const SlipRow &r : c.slips)
            slip(c.kind, r);
        m_partial = c.partial;
        // The first slip is the one handed over; the others come in only through the period list.
        const QStringList shown =
            convert(c.kind, c.slips[0].date, c.slips[0].no, [&](TfrmTnsTax &d) {
                d.edtSummary->setText(c.summary);
                if (c.period)
                    periodMode(d);
                if (c.partial)
                    selectRows(d, c.chosen);
            });
        // Asserted because last() must not be called on an empty list.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), u"전송작업을 완료하였습니다.\r\r2026.12.13 - [0001]번 세금계산서"_s)
            << qPrintable(shown.join(u" | "_s));
        // Joining with || gives null as soon as one column is null, so the two columns that may be
        // empty are coalesced. The part after the bar holds the values that are the same in all
        // cases.
        EXPECT_EQ(sender(u"select tmkind || '/' || tmkumk || '/' || tmvat || '/' || tmtkumk || '/' "
                         "|| tmgubn || '/' || tmchk || '/' || tmcchk || '/' || tmhdate || '/' || "
                         "coalesce(tmcmid, '') || '/' || coalesce(tmcscode, '') || '/' || tmremark "
                         "|| '|' || tmscode || tmno || tmsucode || tmccode || tmman from taxmast "
                         "where member_mid = $1"_s),
                  c.header + u"|$$$$0001##########C001김담당"_s);
        // A second line would be added after a space and break the comparison, so this also checks
        // that there is just one.
        EXPECT_EQ(sender(u"select string_agg(tddate || '/' || tdname || '/' || tdqty "
                         "|| '/' || tdkumk || '/' || tdvat || '/' || tdtkumk || '/' || tdhkumk || "
                         "'/' || tdgubn, ' ') from taxdetail where taxmast_member_mid = $1"_s),
                  c.line);
        const QString kindText = QString::number(c.kind);
        const bool sup = c.kind == 12;
        // The slips of a period case all have number 0001, so their dates tell them apart; a
        // single slip of 20261210 is shown by its number. Only links that point to the new invoice
        // are counted.
        EXPECT_EQ(sender(
                      u"select string_agg(case when trdate = '20261210' then trno else trdate end "
                      "|| ':' || trslcode || ':' || trtgubn, ',' order by trdate) from taxrslip "
                      "where trmid = $1 and trtdate = '20261213' and trtno = '0001'"_s),
                  c.links);
        // An unmarked line has to show as an empty entry, because string_agg skips nulls:
        // 1,1,,,1,1 means that the middle slip's two lines stayed unmarked.
        EXPECT_EQ(sender(
                      sup ? u"select string_agg(coalesce(sdchk, ''), ',' order by supmast_smdate, "
                            "sdsno) from supdetail where supmast_site_member_mid = $1"_s
                          : u"select string_agg(coalesce(wdchk, ''), ',' order by warmast_wmdate, "
                            "wdsno) from wardetail where warmast_site_member_mid = $1"_s),
                  c.marks);
        Q_UNUSED(kindText)
    }
}

// A refusal in the middle of the unit leaves nothing: no invoice, no link, no mark.
TEST_F(TnsTax, ALinkRefusedHalfwayLeavesNothing)
{
    slip(12, {u"20261202"_s, u"0001"_s, u"1000"_s, u"100"_s, u"1100"_s});
    slip(12, {u"20261203"_s, u"0001"_s, u"1000"_s, u"100"_s, u"1100"_s});
    // The function raises only for this member and this date, so other companies' links pass
    // through the trigger. It is replaced on every run because the member id is written into its
    // body.
    ASSERT_TRUE(
        company.db.exec(u"create or replace function test_refuse_tax_link() returns trigger "
                        "language plpgsql as $f$ begin if new.trdate = '20261203' and "
                        "new.trmid = '%1' then raise exception 'refused by test'; end if; "
                        "return new; end $f$"_s.arg(company.mid)))
        << qPrintable(company.db.error());
    // The trigger is created once and may stay, since it calls whatever body the function has at
    // the time.
    ASSERT_TRUE(
        company.db.exec(u"do $d$ begin if not exists (select 1 from pg_trigger where tgname = "
                        "'test_refuse_tax_link') then create trigger test_refuse_tax_link "
                        "before insert on taxrslip for each row execute function "
                        "test_refuse_tax_link(); end if; end $d$"_s))
        << qPrintable(company.db.error());
    // Period mode takes in both slips, but only the link of the second is refused; whatever the
    // unit had written by then has to be undone with it.
    const QStringList shown = convert(12, u"20261202"_s, u"0001"_s, periodMode);
    ASSERT_FALSE(shown.isEmpty());
    // The server's own message reaches the user in the last box.
    EXPECT_TRUE(shown.last().contains(u"refused by test"_s)) << qPrintable(shown.last());
    EXPECT_EQ(invoices(), QString());
    EXPECT_EQ(sender(u"select count(*) from taxdetail where taxmast_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(sender(u"select count(*) from taxrslip where trmid = $1"_s), u"0"_s);
    EXPECT_EQ(sender(u"select count(*) from supdetail where supmast_site_member_mid = $1 and "
                     "sdchk = '1'"_s),
              u"0"_s);
}

// Every invoice of a day gets a number of its own, whoever adds it; an invoice that is there
// is never written over, also when the number box is stale.
TEST_F(TnsTax, NumbersAreDrawnInsideTheUnitAndNothingIsOverwritten)
{
    slip(12, {u"20261210"_s, u"0001"_s, u"100"_s, u"10"_s, u"110"_s});
    slip(12, {u"20261211"_s, u"0001"_s, u"200"_s, u"20"_s, u"220"_s});
    EntryForm *w = caller(12);
    ASSERT_TRUE(w);
    TfrmTnsTax d(company.ctx, host, w);
    d.takeHandOver(request(12, u"20261210"_s, u"0001"_s));
    ASSERT_TRUE(d.FormCreate());
    // This number is only looked up and not reserved, so the insert that follows can take it.
    EXPECT_EQ(d.edtNo->text(), u"0001"_s);
    // Meanwhile another workstation adds invoice 0001 of the day.
    auto other = insertTaxInvoice(host.SQLConnection(), u"$$$$"_s, u"20261213"_s, u"1"_s,
                                  {{u"tmccode"_s, u"C002"_s}, {u"tmremark"_s, u"다른 자리"_s}});
    ASSERT_TRUE(other) << qPrintable(other.error().message);
    ASSERT_EQ(other.value(), u"0001"_s);
    // Taken before the conversion and compared at the end, to show that the other workstation's
    // row has not changed in any column.
    const QString before = sender(u"select md5(t::text) from taxmast t where member_mid = $1"_s);
    d.edtSummary->setText(u"첫째"_s);
    {
        MsgBoxScript script;
        script.answer(IDYES);
        d.AdvGlowButton2Click();
        EXPECT_EQ(script.texts().last(),
                  u"전송작업을 완료하였습니다.\r\r2026.12.13 - [0002]번 세금계산서"_s);
    }
    EXPECT_EQ(d.writtenNumber(), u"0002"_s);
    // The box showed the number written, not the one taken meanwhile.
    EXPECT_EQ(d.edtNo->text(), u"0002"_s);
    // The main window's progress bar showed the work and is back at rest.
    EXPECT_GT(host.progressPeak(), 0);
    EXPECT_EQ(host.prsbWork()->value(), 0);
    (void)convert(12, u"20261211"_s, u"0001"_s, {});
    // The first entry ends in bare slashes because the invoice added directly has no totals. The
    // conversions took 0002 and 0003 after it.
    EXPECT_EQ(invoices(), u"20261213/0001/1/// 20261213/0002/1/100/10/110 "
                          "20261213/0003/1/200/20/220"_s);
    EXPECT_EQ(sender(
                  u"select md5(t::text) from taxmast t where member_mid = $1 and tmno = '0001'"_s),
              before);
    // Windows and direct adds draw from the same count, so the next number is 0004.
    auto next = insertTaxInvoice(host.SQLConnection(), u"$$$$"_s, u"20261213"_s, u"1"_s, {});
    ASSERT_TRUE(next);
    EXPECT_EQ(next.value(), u"0004"_s);

    // The number box follows the invoice date.
    TfrmTnsTax again(company.ctx, host, w);
    again.takeHandOver(request(12, u"20261210"_s, u"0001"_s));
    ASSERT_TRUE(again.FormCreate());
    EXPECT_EQ(again.edtNo->text(), u"0005"_s);
    // No invoice is stored on this date, so the box goes from 0005 back to 0001.
    again.dtpkDate->setYmd(u"20261212"_s);
    EXPECT_EQ(again.edtNo->text(), u"0001"_s);
}

// A slip with an invoice is converted again only on Yes; the link moves, the old invoice stays.
TEST_F(TnsTax, ALinkedSlipIsAskedForAndRepointed)
{
    // The first conversion makes the link that the later ones meet. The second is answered No and
    // must change nothing; the third is answered Yes throughout.
    slip(12, {u"20261210"_s, u"0001"_s, u"100"_s, u"10"_s, u"110"_s});
    (void)convert(12, u"20261210"_s, u"0001"_s, {});
    ASSERT_EQ(invoices(), u"20261213/0001/1/100/10/110"_s);

    // The question's answer No (its default) keeps everything.
    EntryForm *w = caller(12);
    ASSERT_TRUE(w);
    {
        TfrmTnsTax d(company.ctx, host, w);
        d.takeHandOver(request(12, u"20261210"_s, u"0001"_s));
        ASSERT_TRUE(d.FormCreate());
        EXPECT_EQ(d.EllipsLabel2->text(), u" 이미 계산서로 전송된 전표입니다."_s);
        d.edtSummary->setText(u"다시"_s);
        MsgBoxScript script;
        // No goes only to the question about the existing link and Yes to any other, so it is this
        // one answer that stops the conversion.
        script.setResponder([](const ShownBox &box) {
            return box.text.startsWith(u"이미 계산서로"_s) ? int(IDNO) : int(IDYES);
        });
        d.AdvGlowButton2Click();
        // Two boxes: the general question, then the one about the link. No completion message
        // follows the No.
        ASSERT_EQ(script.texts().size(), 2);
        EXPECT_EQ(script.texts()[1],
                  u"이미 계산서로 전송된 전표입니다.\r\r전표 2026.12.10 - [0001] : "
                  "세금계산서 2026.12.13 - [0001]\r\r새 세금계산서로 다시 "
                  "전송하시겠습니까?"_s);
        EXPECT_TRUE(script.shown()[1].flags & MB_DEFBUTTON2);
    }
    EXPECT_EQ(invoices(), u"20261213/0001/1/100/10/110"_s);

    (void)convert(12, u"20261210"_s, u"0001"_s, {});
    EXPECT_EQ(invoices(), u"20261213/0001/1/100/10/110 20261213/0002/1/100/10/110"_s);
    // A single number here means that the slip's link was replaced; a link added beside the old
    // one would read 0001,0002.
    EXPECT_EQ(sender(u"select string_agg(trtno, ',') from taxrslip where trmid = $1"_s), u"0002"_s);
    EXPECT_EQ(sender(u"select string_agg(taxmast_tmno, ',' order by taxmast_tmno) from taxdetail "
                     "where taxmast_member_mid = $1"_s),
              u"0001,0002"_s);
}

TEST_F(TnsTax, RefusalsWriteNothing)
{
    // One slip serves all cases, because a refused conversion must leave it ready to be converted.
    slip(12, {u"20261210"_s, u"0001"_s, u"100"_s, u"10"_s, u"110"_s});
    struct Case
    {
        const char *what;
        std::function<void(TfrmTnsTax &)> prepare;
        bool partial;
        QString message;
    };
    // A summary of blanks counts as none. The last two cases end in the same message by different
    // ways: a period without slips for the whole conversion, and a filled list with no row
    // selected for the partial one.
    const QList<Case> cases = {
        {"no summary", [](TfrmTnsTax &d) { d.edtSummary->setText(u"  "_s); }, false,
         u"적요가 없습니다. 전송할 수 없습니다"_s},
        {"a closed date", [](TfrmTnsTax &d) { d.dtpkDate->setYmd(u"20260901"_s); }, false,
         u"이미 마감처리된 전표입니다. 전송할수 없습니다"_s},
        {"an empty period, all",
         [](TfrmTnsTax &d) {
             periodMode(d);
             // November holds no slip; the only one is dated 10 December.
             d.dtpkFrom->setYmd(u"20261101"_s);
             d.dtpkTo->setYmd(u"20261130"_s);
         },
         false, u"선택된 전표가 없습니다. 확인하십시오."_s},
        {"nothing selected",
         [](TfrmTnsTax &d) {
             periodMode(d);
             // Drops any row the list may have selected by itself, so the partial button finds
             // nothing chosen.
             d.dbgFrom->clearSelection();
         },
         true, u"선택된 전표가 없습니다. 확인하십시오."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_partial = c.partial;
        const QStringList shown = convert(12, u"20261210"_s, u"0001"_s, c.prepare);
        // The refusal is the only box, so the user is not asked to confirm something that is then
        // turned down.
        EXPECT_EQ(shown, QStringList{c.message});
        EXPECT_EQ(invoices(), QString());
        EXPECT_EQ(sender(u"select count(*) from taxrslip where trmid = $1"_s), u"0"_s);
    }
    // No to the question ends it too.
    m_partial = false;
    (void)convert(12, u"20261210"_s, u"0001"_s, {}, IDNO);
    EXPECT_EQ(invoices(), QString());
}

TEST_F(TnsTax, ModesShowTheirPartsAndTotals)
{
    slip(12, {u"20261202"_s, u"0001"_s, u"1000"_s, u"100"_s, u"1100"_s});
    slip(12, {u"20261205"_s, u"0001"_s, u"2000"_s, u"200"_s, u"2200"_s});
    auto shown = shownFor(12, u"20261205"_s, u"0001"_s);
    ASSERT_TRUE(shown);
    TfrmTnsTax &d = *shown;
    EXPECT_EQ(d.windowTitle(), u"세금계산서전송"_s);
    // The slip mode's height, or more where its rows need it.
    EXPECT_GE(d.height(), 333);
    EXPECT_FALSE(d.dbgFrom->isVisible());
    EXPECT_FALSE(d.AdvGlowButton3->isVisible());
    EXPECT_EQ(d.edtTkumk->text().trimmed(), u"2,200"_s);
    EXPECT_EQ(d.edtCustName->text(), u"대한건설"_s);
    EXPECT_EQ(d.edtMan->text(), u"김담당"_s);
    EXPECT_EQ(d.edtCcode->text(), u"S01"_s);
    // The period starts out as the whole month of the slip: 5 December gives the 1st to the 31st.
    EXPECT_EQ(d.dtpkFrom->ymd(), u"20261201"_s);
    EXPECT_EQ(d.dtpkTo->ymd(), u"20261231"_s);
    // The first sales choice is the one saved as kind 5 in the converted lines.
    EXPECT_TRUE(d.sanctionItems[0]->isChecked());
    d.rbFromTo->setChecked(true);
    EXPECT_EQ(d.height(), 440);
    EXPECT_TRUE(d.dbgFrom->isVisible());
    EXPECT_TRUE(d.AdvGlowButton3->isVisible());
    EXPECT_EQ(d.cdstList.recordCount(), 2);
    // The totals now cover the listed slips: 1,100 + 2,200 = 3,300.
    EXPECT_EQ(d.edtTkumk->text().trimmed(), u"3,300"_s);
    // Another site of the customer lists none of them.
    d.rbChkScode1->setChecked(true);
    // The stored statements carry site S01. Once the site option is checked, typing another code
    // is enough to read the list again.
    d.edtCcode->setText(u"S09"_s);
    EXPECT_EQ(d.cdstList.recordCount(), 0);

    // Receipts: purchase kinds, "3" chosen, no site.
    EntryForm *war = caller(13);
    ASSERT_TRUE(war);
    TfrmTnsTax r(company.ctx, host, war);
    // No receipt is stored in this test, yet FormCreate must succeed and offer the purchase kinds.
    r.takeHandOver(request(13, u"20261205"_s, u"0001"_s));
    ASSERT_TRUE(r.FormCreate());
    ASSERT_EQ(r.sanctionItems.size(), 4);
    // The third choice is kind 3, the default payment kind of the purchase side.
    EXPECT_TRUE(r.sanctionItems[2]->isChecked());
    EXPECT_EQ(r.sanctionItems[2]->text(), u"3. 외상매입금"_s);
}

// The period list shows each slip as it was printed (whole-won supply and tax, their sum), and
// the totals under it are the sums of its rows, whatever the stored decimals sum to.
TEST_F(TnsTax, PeriodTotalsAreTheSumsOfTheRowsShown)
{
    // The supply amounts add up to 3,011.4 as stored but to 3,012 as shown, so this column tells
    // the two ways of adding apart.
    slip(12, {u"20261202"_s, u"0001"_s, u"1000.5"_s, u"100.05"_s, u"1100.55"_s});
    slip(12, {u"20261205"_s, u"0001"_s, u"2000.5"_s, u"200.05"_s, u"2200.55"_s});
    slip(12, {u"20261209"_s, u"0001"_s, u"10.4"_s, u"1.04"_s, u"11.44"_s});
    auto shown = shownFor(12, u"20261205"_s, u"0001"_s);
    ASSERT_TRUE(shown);
    TfrmTnsTax &d = *shown;
    // The one slip: 2,001 + 200 = 2,201.
    EXPECT_EQ(d.edtKumk->text().trimmed() + u'/' + d.edtVat->text().trimmed() + u'/'
                  + d.edtTkumk->text().trimmed(),
              u"2,001/200/2,201"_s);
    d.rbFromTo->setChecked(true);
    ASSERT_EQ(d.cdstList.recordCount(), 3);
    // Started from an explicit 0, since a default Decimal is blank.
    Decimal sums[3] = {Decimal(0), Decimal(0), Decimal(0)};
    const QStringList fields{u"mkumk"_s, u"mvat"_s, u"mtkumk"_s};
    for (int r = 0; r < 3; ++r) {
        for (int f = 0; f < 3; ++f) {
            // Reads the text that the grid displays, not the stored decimals, and finds the column
            // by field name, so the column order may change.
            const QString cell =
                d.dbgFrom->model()->index(r, d.dbgFrom->columnIndex(fields[f])).data().toString();
            sums[f] += fStrToAmount(cell);
        }
    }
    EXPECT_EQ(sums[0].toText() + u'/' + sums[1].toText() + u'/' + sums[2].toText(),
              u"3012/301/3313"_s);
    EXPECT_EQ(d.edtKumk->text().trimmed() + u'/' + d.edtVat->text().trimmed() + u'/'
                  + d.edtTkumk->text().trimmed(),
              u"3,012/301/3,313"_s);
}

// In the program's font neither mode squeezes a row below its height: a squeezed date box cuts
// the points of its day.
TEST_F(TnsTax, EveryBoxGetsItsHeightInBothModes)
{
    // Set before the dialog is built, so the boxes are laid out and measured in this font, and
    // kept alive to the end of the test.
    const test::ProgramFont font(11);
    slip(12, {u"20261205"_s, u"0001"_s, u"2000"_s, u"200"_s, u"2200"_s});
    auto shown = shownFor(12, u"20261205"_s, u"0001"_s);
    ASSERT_TRUE(shown);
    TfrmTnsTax &d = *shown;
    // Returns the names of the boxes lower than their minimum size hint, so a failure shows which
    // ones are squeezed.
    const auto squeezed = [&d] {
        QStringList names;
        for (QWidget *box : d.findChildren<QWidget *>()) {
            // A date box contains a line edit of its own that is meant to be smaller; only the
            // outer box is measured.
            const bool own = !qobject_cast<QAbstractSpinBox *>(box->parentWidget());
            // Hidden boxes are passed over, so in slip mode the period's parts do not count.
            if (box->isVisible() && own
                && (qobject_cast<QLineEdit *>(box) || qobject_cast<QDateEdit *>(box))
                && box->height() < box->minimumSizeHint().height())
                names << box->objectName();
        }
        return names;
    };
    EXPECT_EQ(squeezed(), QStringList()) << "전표별";
    EXPECT_GE(d.height(), 333);
    d.rbFromTo->setChecked(true);
    EXPECT_EQ(squeezed(), QStringList()) << "기간별";
    EXPECT_GE(d.height(), 440);
}

// The statement window's button opens the dialog on its statement.
TEST_F(TnsTax, TheStatementWindowOpensItByName)
{
    slip(12, {u"20261210"_s, u"0001"_s, u"100"_s, u"10"_s, u"110"_s});
    auto *w = qobject_cast<TfrmInpSup *>(host.openForm(u"frmInpSup"_s, QString()));
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    // If the timer finds no such dialog, the checks inside it are skipped; this flag makes the
    // test fail then.
    bool seen = false;
    // Queued before the click, because the click returns only when the modal dialog closes. The
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<TfrmTnsTax *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        EXPECT_EQ(d->edtTkumk->text().trimmed(), u"110"_s);
        // Ends the modal loop without converting and lets the click return.
        d->reject();
    });
    w->btnTnsSlipClick();
    EXPECT_TRUE(seen);
}

// A code typed into the customer box of a shown statement chooses the next new statement's
// customer: the statement shown is still converted for its own customer.
TEST_F(TnsTax, TheStatementShownKeepsItsCustomerWhateverTheBoxHolds)
{
    slip(12, {u"20261210"_s, u"0001"_s, u"100"_s, u"10"_s, u"110"_s});
    auto *w = qobject_cast<TfrmInpSup *>(host.openForm(u"frmInpSup"_s, QString()));
    ASSERT_TRUE(w);
    ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    // Only the box changes; the statement on display is still the stored one of C001.
    test::entry(*w).edtCustCode->setText(u"C999"_s);
    // Copied out while the dialog is open. They stay empty if it does not appear, and the
    // comparisons below then fail.
    QString customer, name;
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<TfrmTnsTax *>(QApplication::activeModalWidget());
        if (!d)
            return;
        customer = d->edtCustCode->text();
        name = d->edtCustName->text();
        d->reject();
    });
    w->btnTnsSlipClick();
    EXPECT_EQ(customer, u"C001"_s);
    EXPECT_EQ(name, u"대한건설"_s);
    // The window's send request follows the same rule and takes the customer from the statement
    // and not from the box.
    EXPECT_EQ(w->sendRequest().doc.customerCode, u"C001"_s);
}

}   // namespace
}   // namespace korvo
