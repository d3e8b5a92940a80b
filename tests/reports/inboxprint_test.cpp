// The prints of received order requests and requests for quotation: a builder (a, member
// server 1) sends to a member on the other server (b, through the copy engine) or on its own
// (c); the member prints the builder's order, its own confirmed copy and the request, read
// through the server's addressee check.
#include "app/core/appcontext.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "tests/exchange/received_fixture.h"
#include "tests/reports/print_fixture.h"

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::net;

class InboxPrint : public test::ReceivedFixture
{
protected:
    void SetUp() override
    {
        ReceivedFixture::SetUp();
        if (HasFatalFailure())
            return;
        FormRegistry forms;
        registerReportForms(forms);
        // a's site S2 with its manager and phones, a's company phones, the terms.
        ASSERT_TRUE(
            m1.exec(u"update site set smanager = '박소장', sm_hp1 = '010-1111-2222', "
                    "ddd_ddno = '02', stel = '123-4567', ddd_ddno_fax = null, "
                    "sfax = '765-4321', saddr2 = '중구' where member_mid = $1 and scode = 'S2'"_s,
                    {a}))
            << qPrintable(m1.error());
        ASSERT_TRUE(
            m1.exec(u"update enter set eowner = '홍길동', ddd_ddno = '051', etel = '222-3333' "
                    "where member_mid = $1"_s,
                    {a}));
        for (const QString &mid : {b, c})
            ASSERT_TRUE(member(mid).exec(
                u"insert into enter(member_mid, ecode, eno, ename, eowner) values ($1::text, '00', "
                "$1::text || '-no', '받는상사 ' || $1::text, '김대표') on conflict (member_mid, ecode) do "
                "update set ename = excluded.ename, eowner = excluded.eowner"_s,
                {mid}))
                << qPrintable(member(mid).error());
        ASSERT_TRUE(openMember(ctxB, b, net().member2));
        ASSERT_TRUE(openMember(ctxC, c, net().member1));
    }

    test::PgSession &member(const QString &mid) { return mid == b ? m2 : m1; }

    static bool openMember(AppContext &ctx, const QString &mid, const QString &address)
    {
        ctx.signIn.gsMemberId = mid;
        ctx.signIn.gsServerDate = u"20261213"_s;
        ctx.signIn.gsCompanyName = u"받는상사"_s;
        return test::openAsMember(ctx.SQLConnection, mid, address);
    }

    // The order a/S2/20261210/0001 as the inbox hands it over.
    static PrintRequest orderRequest(const QString &sender, const QString &mode = u"0"_s)
    {
        PrintRequest r;
        r.gsOrdPrtMid = sender;
        r.gsOrdPrtScode = u"S2"_s;
        r.gsOrdPrtDateNo = u"202612100001"_s;
        r.gsOrdPrtMode = mode;
        r.gsOrdPrtSucode = mode == u"1"_s ? u"SU1"_s : u"##########"_s;
        r.gsPrtDate = u"20261215"_s;
        return r;
    }
    // The confirmed copy of order 202612100001 of `a` in c's warehouse "W" (a header without
    // lines), and the request of its order-slip print.
    void copyOrder()
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(
            m1.exec(u"insert into site(member_mid, scode, sname) values ($1, 'W', '창고')"_s, {c}));
        ctxC.signIn.gsDefaultScode = u"W"_s;
        ASSERT_TRUE(m1.exec(u"insert into ord2mast(site_member_mid, site_scode, omdate, omno, "
                            "omscode, basecode, ommid) values ($1, 'W', '20261213', '0001', 'S2', "
                            "'202612100001', $2)"_s,
                            {c, a}));
    }
    static PrintRequest orderSlipRequest()
    {
        PrintRequest r;
        r.gsPrtScode = QStringLiteral("S2");
        r.gsPrtDateNo = QStringLiteral("202612100001");
        r.gsOrdPrtDateNo = QStringLiteral("202612100001");
        return r;
    }
    static PrintRequest requestRequest(const QString &sender, const QString &basis = u"0"_s)
    {
        PrintRequest r;
        r.gsPrtFmid = sender;
        r.gsPrtScode = u"S2"_s;
        r.gsPrtDateNo = u"202612100001"_s;
        r.gsPrtKind = basis;
        return r;
    }

    static ReportRunOutcome run(AppContext &ctx, const QString &code, const PrintRequest &r)
    {
        return pReportRun(ctx, r, code, code, u"qrpt"_s + code, u"qbndPHead"_s, u"qbndPFoot"_s,
                          nullptr, 2);
    }
    static report::ReportDocument built(AppContext &ctx, const QString &code, const PrintRequest &r)
    {
        MsgBoxScript script;
        ReportRunOutcome o = run(ctx, code, r);
        EXPECT_EQ(o.status, ReportRunOutcome::Built) << qPrintable(script.texts().join(u'|'));
        return o.document.value_or(report::ReportDocument());
    }

    static QStringList texts(const report::ReportDocument &doc, const QString &name)
    {
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const report::PageItem &item : doc.pages.value(p).items)
                if (item.name.compare(name, Qt::CaseInsensitive) == 0)
                    out << item.lines.join(u'\n');
        return out;
    }
    // The first item of that name on any page, in the document itself (test::pageItem).
    static const report::PageItem *item(const report::ReportDocument &doc, const QString &name)
    {
        for (int p = 0; p < doc.pageCount(); ++p)
            if (const report::PageItem *found = test::pageItem(doc, p, name))
                return found;
        return nullptr;
    }
    static qreal bandHeight(const report::ReportDocument &doc, const QString &name)
    {
        for (const report::PageBand &band : doc.pages.value(0).bands)
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return band.height;
        return -1;
    }

    AppContext ctxB{test::gateSettings()};
    AppContext ctxC{test::gateSettings()};
};

// Across the servers: the order and the request reach b through the copy; b's prints show the
// builder's material names and site; c, to whom nothing was sent, finds nothing under that key.
TEST_F(InboxPrint, PrintsOfDocumentsCopiedToTheOtherServer)
{
    writeOrder(b);
    ASSERT_TRUE(m1.exec(u"update ordmast set basecode = '202612100001', omrefer1 = '오전 납품' "
                        "where site_member_mid = $1"_s,
                        {a}));
    // The site's contact person and sub-contract live on a's server; the copy carries them.
    ASSERT_TRUE(m1.exec(u"insert into sitenote(member_mid, scode, nbalname, nbalhp) "
                        "values ($1, 'S2', '이반장', '010-3333-4444')"_s,
                        {a}))
        << qPrintable(m1.error());
    ASSERT_TRUE(sendOrderAs(b, u"1"_s).done);
    writeRequest(b);
    ASSERT_TRUE(korvo::copyToPartner(conn, state, PartnerDocKind::Quotation,
                                     {u"S2"_s, u"20261210"_s, u"0001"_s}, b)
                    .done);

    const report::ReportDocument order = built(ctxB, u"Q307002"_s, orderRequest(a));
    // M9: a has no such row; its line prints without a name.
    EXPECT_EQ(texts(order, u"QRDBText3"_s), QStringList({u"철근 1"_s, u"철근 2"_s}));
    EXPECT_EQ(texts(order, u"QRDBText17"_s), QStringList({u"2.5"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(texts(order, u"QRDBText2"_s), QStringList{u"둘째창고"_s});
    EXPECT_EQ(texts(order, u"qrlYMD"_s), QStringList{u"2026.12.10 [0001] "_s});
    EXPECT_EQ(texts(order, u"QRExprManager"_s), QStringList{u"박소장 / 010-1111-2222"_s});
    EXPECT_EQ(texts(order, u"QRExprNbal"_s), QStringList{u"이반장 / 010-3333-4444"_s});
    EXPECT_EQ(texts(built(ctxB, u"Q307002"_s, orderRequest(a, u"1"_s)), u"QRDBText14"_s),
              QStringList{u"골조공사"_s});
    EXPECT_EQ(texts(order, u"QRExprTel"_s), QStringList{u"02-123-4567 / 765-4321"_s});
    EXPECT_EQ(texts(order, u"QRDBText19"_s), QStringList({u"2,500"_s, u"1,500"_s, u"2,000"_s}));
    EXPECT_EQ(texts(order, u"QRExpr1"_s), QStringList{u"6,000"_s});
    EXPECT_EQ(texts(order, u"qrBuyer2Value"_s), QStringList{u"새한건자재 "_s + a});
    EXPECT_EQ(texts(order, u"qrSupplier2Value"_s), QStringList{u"받는상사 "_s + b});
    EXPECT_EQ(texts(order, u"qrDate"_s), QStringList{u"2026-12-15"_s});
    // The slip-print head of the option row "301000" (the catalogue's name without one), once,
    // on the handed-over print date.
    EXPECT_EQ(texts(order, u"qlblTitle"_s), QStringList{u"발주서"_s});
    EXPECT_EQ(texts(order, u"qlblDate2"_s), QStringList{u"2026.12.15"_s});

    // b confirms the request into its copy (head-office warehouse) and prints the copy; the
    // confirmation needs every material named, so a's M9 arrives first.
    ASSERT_TRUE(m2.exec(u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) "
                        "values ($1, 'M9', '모래', '1㎥', '㎥')"_s,
                        {a}));
    ASSERT_TRUE(
        m2.exec(u"insert into site(member_mid, scode, sname) values ($1, '$$$$', '본사')"_s, {b}));
    ASSERT_TRUE(m2.exec(u"insert into customer(member_mid, ccode, cname, cno) values "
                        "($1, 'K1', '새한건자재', $2)"_s,
                        {b, a + u"-no"_s}));
    auto no = ctxB.SQLConnection.query(
        u"select korvo_order_copy($1, 'S2', '20261210', '0001', '$$$$', '20261213', '', false)"_s,
        {a});
    ASSERT_TRUE(no) << qPrintable(no.error().text());
    PrintRequest copy;
    copy.gsPrtScode = u"S2"_s;
    copy.gsPrtDateNo = u"202612100001"_s;
    copy.gsOrdPrtDateNo = u"202612100001"_s;
    copy.gsPrtSiteCode = u"새한건자재"_s;
    copy.gsPrtSname = u"둘째창고"_s;
    const report::ReportDocument slip = built(ctxB, u"Q307005"_s, copy);
    EXPECT_EQ(texts(slip, u"QRDBText1"_s).mid(0, 2), QStringList({u"철근 1"_s, u"철근 2"_s}));
    EXPECT_EQ(texts(slip, u"qlblYYYYMMDD"_s), QStringList{u"2026.12.10   [ 0001 ]"_s});
    EXPECT_EQ(texts(slip, u"qlblCname"_s), QStringList{u"새한건자재"_s});
    EXPECT_EQ(texts(slip, u"QRLabel9"_s), QStringList{u"오전 납품"_s});

    for (const QString &code : {u"Q302001"_s, u"Q302002"_s}) {
        SCOPED_TRACE(code.toStdString());
        const report::ReportDocument rfq = built(ctxB, code, requestRequest(a));
        EXPECT_EQ(texts(rfq, u"QRDBText1"_s), QStringList({u"철근 1"_s, u"모래"_s}));
        EXPECT_EQ(texts(rfq, u"QRLabel1"_s), QStringList({u"[ D1 ]"_s, u"[ 1㎥ ]"_s}));
        EXPECT_EQ(texts(rfq, u"QRDBText19"_s), QStringList{u"둘째창고"_s});
        EXPECT_EQ(texts(rfq, u"QRDBText7"_s), QStringList{u"견적 의뢰"_s});
        EXPECT_EQ(texts(rfq, u"qrlbnal"_s), QStringList{u"2026년 12월 10일"_s});
        EXPECT_EQ(texts(rfq, u"qrBuilder2Value"_s), QStringList{u"새한건자재 "_s + a});
        EXPECT_EQ(texts(rfq, u"qrMember2Value"_s), QStringList{u"받는상사 "_s + b});
        EXPECT_EQ(texts(rfq, u"QRLabelBottom"_s), QStringList{u"상기와 같이 견적 의뢰합니다."_s});
        // No print date handed over: the server date, in the head and under the sentence.
        EXPECT_EQ(texts(rfq, u"qrDate"_s), QStringList{u"2026년 12월 13일"_s});
        EXPECT_EQ(texts(rfq, u"qlblDate2"_s), QStringList{u"2026.12.13"_s});
        EXPECT_EQ(texts(rfq, u"qlblTitle"_s), QStringList{u"견적의뢰서"_s});
    }

    EXPECT_EQ(texts(built(ctxB, u"Q302001"_s, requestRequest(a, u"1"_s)), u"QRDBText18"_s),
              QStringList{u"골조공사"_s});

    // c is no addressee: nothing of the order or the request, told.
    for (const QString &code : {u"Q307002"_s, u"Q302001"_s}) {
        SCOPED_TRACE(code.toStdString());
        MsgBoxScript script;
        const ReportRunOutcome o =
            run(ctxC, code, code == u"Q307002"_s ? orderRequest(a) : requestRequest(a));
        EXPECT_EQ(o.status, ReportRunOutcome::NoData);
        EXPECT_EQ(script.texts().size(), 1);
    }
}

// Prices by the order's state: sent or confirmed without prices hides unit price, amount,
// purchase amount and totals; a draft is not addressed to anyone yet.
TEST_F(InboxPrint, OrderPricesFollowTheOrdersState)
{
    writeOrder(c);
    const struct
    {
        const char *state;
        bool prices;
    } cases[] = {{"0", true}, {"1", true}, {"5", false}, {"6", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.state);
        ASSERT_TRUE(m1.exec(u"update ordmast set omchk = $2 where site_member_mid = $1"_s,
                            {a, QString::fromLatin1(k.state)}));
        const report::ReportDocument doc = built(ctxC, u"Q307002"_s, orderRequest(a));
        for (const QString &name :
             {u"QRDBText18"_s, u"QRDBText19"_s, u"QRDBText9"_s, u"QRExpr1"_s, u"QRExpr2"_s}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(item(doc, name) != nullptr, k.prices);
        }
        EXPECT_EQ(texts(doc, u"QRDBText17"_s), QStringList({u"2.5"_s, u"1"_s, u"2"_s}));
    }
    // A draft is addressed to nobody yet.
    ASSERT_TRUE(m1.exec(u"update ordmast set omchk = '3' where site_member_mid = $1"_s, {a}));
    {
        MsgBoxScript script;
        EXPECT_EQ(run(ctxC, u"Q307002"_s, orderRequest(a)).status, ReportRunOutcome::NoData);
    }
    // An order without lines is told, not printed with empty fields.
    ASSERT_TRUE(m1.exec(u"update ordmast set omchk = '1' where site_member_mid = $1"_s, {a}));
    ASSERT_TRUE(m1.exec(u"delete from orddetail where ordmast_site_member_mid = $1"_s, {a}));
    MsgBoxScript script;
    EXPECT_EQ(run(ctxC, u"Q307002"_s, orderRequest(a)).status, ReportRunOutcome::NoData);
    EXPECT_EQ(script.texts(), QStringList{u"출력할 발주요청내용이 없습니다"_s});
}

// Lines of half a won (2.5 x 3 twice and 1): the order print and the order-slip print show each
// line as its whole-won share of the order's total, so that the printed lines add up to the
// printed total; the order's tax is its stored tax, whole, and the head's total the two together.
TEST_F(InboxPrint, HalfWonLinesAddUpToThePrintedTotals)
{
    writeOrder(c);
    ASSERT_TRUE(m1.exec(u"update orddetail set odqty = 2.5, odupr = 3, odkumk = case odsno "
                        "when 3 then 1 else 7.5 end where ordmast_site_member_mid = $1"_s,
                        {a}));
    ASSERT_TRUE(m1.exec(u"update ordmast set omkumk = 16, omvat = 1.45, omtkumk = 17.45 "
                        "where site_member_mid = $1"_s,
                        {a}));
    const report::ReportDocument order = built(ctxC, u"Q307002"_s, orderRequest(a));
    EXPECT_EQ(texts(order, u"QRDBText19"_s), QStringList({u"8"_s, u"7"_s, u"1"_s}));
    EXPECT_EQ(texts(order, u"QRExpr1"_s), QStringList{u"16"_s});
    EXPECT_EQ(texts(order, u"QRExpr2"_s), QStringList{u"1"_s});
    EXPECT_EQ(texts(order, u"QRDBText9"_s), QStringList{u"17"_s});

    copyOrder();
    ASSERT_TRUE(m1.exec(u"insert into ord2detail(ordmast_site_member_mid, ordmast_site_scode, "
                        "ordmast_omdate, ordmast_omno, odsno, stitem_stcode, odqty, odupr, "
                        "odkumk) values ($1, 'W', '20261213', '0001', 1, 'M1', 2.5, 3, 7.5), "
                        "($1, 'W', '20261213', '0001', 2, 'M2', 2.5, 3, 7.5), "
                        "($1, 'W', '20261213', '0001', 3, 'M2', 1, 1, 1)"_s,
                        {c}));
    const report::ReportDocument slip = built(ctxC, u"Q307005"_s, orderSlipRequest());
    EXPECT_EQ(texts(slip, u"QRDBText6"_s), QStringList({u"8"_s, u"7"_s, u"1"_s}));
    EXPECT_EQ(texts(slip, u"QRExpr1"_s), QStringList{u"16"_s});
}

// A line's remark as long as its field holds (40 characters of Hangul) prints every character
// inside its box of the order print and of the order slip print, in a smaller font; nothing is
// cut.
TEST_F(InboxPrint, ALongLineRemarkPrintsWholeInItsBox)
{
    const QString remark =
        u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토"_s;
    writeOrder(c);
    ASSERT_TRUE(m1.exec(u"update orddetail set odremark = $2 where ordmast_site_member_mid = $1 "
                        "and odsno = 1"_s,
                        {a, remark}));
    copyOrder();
    ASSERT_TRUE(m1.exec(u"insert into ord2detail(ordmast_site_member_mid, ordmast_site_scode, "
                        "ordmast_omdate, ordmast_omno, odsno, stitem_stcode, odqty, odupr, "
                        "odkumk, odremark) values ($1, 'W', '20261213', '0001', 1, 'M1', 1, 1, 1, "
                        "$2)"_s,
                        {c, remark}));
    const struct
    {
        const char16_t *report;
        PrintRequest request;
        const char16_t *element;
    } prints[] = {{u"Q307002", orderRequest(a), u"QRDBText20"},
                  {u"Q307005", orderSlipRequest(), u"QRDBText7Long"}};
    for (const auto &p : prints) {
        SCOPED_TRACE(QString::fromUtf16(p.report).toStdString());
        const report::ReportDocument doc = built(ctxC, QString::fromUtf16(p.report), p.request);
        const report::PageItem *box = item(doc, QString::fromUtf16(p.element));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->cut);
        EXPECT_EQ(box->lines.join(QString()).remove(u' '), remark);
    }
}

// Phones without an area code, the sub-contract name by mode, the remark that grows its band,
// the site manager's caption for the senders an operator listed.
TEST_F(InboxPrint, OrderHeadAndRemark)
{
    writeOrder(c);
    ASSERT_TRUE(m1.exec(u"update site set ddd_ddno = ' ' where member_mid = $1"_s, {a}));
    const report::ReportDocument plain = built(ctxC, u"Q307002"_s, orderRequest(a));
    EXPECT_EQ(texts(plain, u"QRExprTel"_s), QStringList{u"123-4567 / 765-4321"_s});
    EXPECT_FALSE(item(plain, u"QRDBText14"_s));
    EXPECT_EQ(texts(plain, u"QRLabel13"_s), QStringList{u"현장소장"_s});
    const qreal designHeight = bandHeight(plain, u"QRBand1"_s);

    const report::ReportDocument perSub = built(ctxC, u"Q307002"_s, orderRequest(a, u"1"_s));
    EXPECT_EQ(texts(perSub, u"QRDBText14"_s), QStringList{u"골조공사"_s});
    // A sub-contract code without its row still prints the lines.
    ASSERT_TRUE(m1.exec(u"delete from subconst where site_member_mid = $1"_s, {a}));
    const report::ReportDocument noRow = built(ctxC, u"Q307002"_s, orderRequest(a, u"1"_s));
    EXPECT_EQ(texts(noRow, u"QRDBText17"_s).size(), 3);

    const QString remark = QString(u"가나다라마바사아자차카타파하 "_s).repeated(12);
    ASSERT_TRUE(
        m1.exec(u"update ordmast set omrefer1 = $2 where site_member_mid = $1"_s, {a, remark}));
    ASSERT_TRUE(m1.exec(u"insert into korvo_contact_caption_sender(sender) values ($1)"_s, {a}));
    const report::ReportDocument grown = built(ctxC, u"Q307002"_s, orderRequest(a));
    m1.exec(u"delete from korvo_contact_caption_sender where sender = $1"_s, {a});
    const report::PageItem *label = item(grown, u"QRLabel9"_s);
    ASSERT_TRUE(label);
    EXPECT_GT(label->rect.height(), 12);
    EXPECT_EQ(int(label->rect.height()) % 12, 0);
    EXPECT_FALSE(label->cut);
    EXPECT_EQ(bandHeight(grown, u"QRBand1"_s) - designHeight, label->rect.height() - 12);
    EXPECT_EQ(texts(grown, u"QRLabel13"_s), QStringList{u"담당자명"_s});
}

// The confirmed copy's remark: more than three wrapped lines make the label 16 per line and
// its cells 9 higher, and the band grows with them; three lines leave the design.
TEST_F(InboxPrint, CopyRemarkGrowsItsCellsAndBand)
{
    ASSERT_TRUE(
        m1.exec(u"insert into site(member_mid, scode, sname) values ($1, 'W', '창고')"_s, {c}));
    ctxC.signIn.gsDefaultScode = u"W"_s;
    auto copyWith = [&](const QString &remark) {
        m1.exec(u"delete from ord2detail where ordmast_site_member_mid = $1"_s, {c});
        m1.exec(u"delete from ord2mast where site_member_mid = $1"_s, {c});
        EXPECT_TRUE(m1.exec(u"insert into ord2mast(site_member_mid, site_scode, omdate, omno, "
                            "omscode, basecode, omrefer1, ommid) values ($1, 'W', '20261213', "
                            "'0001', 'S2', '202612100001', $2, $3)"_s,
                            {c, remark, a}));
        EXPECT_TRUE(m1.exec(u"insert into ord2detail(ordmast_site_member_mid, ordmast_site_scode, "
                            "ordmast_omdate, ordmast_omno, odsno, stitem_stcode, odqty, odupr, "
                            "odkumk, odremark) values ($1, 'W', '20261213', '0001', 1, 'M1', 2, "
                            "100, 200, '짧은 비고'), ($1, 'W', '20261213', '0001', 2, 'M2', 1, "
                            "100, 100, '열일곱 글자가 넘는 아주 긴 비고입니다')"_s,
                            {c}));
        PrintRequest r;
        r.gsPrtScode = u"S2"_s;
        r.gsPrtDateNo = u"202612100001"_s;
        r.gsOrdPrtDateNo = u"202612100001"_s;
        return built(ctxC, u"Q307005"_s, r);
    };
    const report::ReportDocument three = copyWith(u"첫째 줄\n둘째 줄\n셋째 줄"_s);
    EXPECT_EQ(bandHeight(three, u"QRBand1"_s), 73);
    ASSERT_TRUE(item(three, u"QRShape33"_s));
    EXPECT_EQ(item(three, u"QRShape33"_s)->rect.height(), 49);
    EXPECT_EQ(texts(three, u"QRDBText6"_s), QStringList({u"200"_s, u"100"_s}));
    EXPECT_EQ(texts(three, u"QRDBText7"_s), QStringList{u"짧은 비고"_s});
    EXPECT_EQ(texts(three, u"QRDBText7Long"_s).size(), 1);

    const report::ReportDocument five = copyWith(u"하나\n둘\n셋\n넷\n다섯"_s);
    ASSERT_TRUE(item(five, u"QRLabel9"_s));
    EXPECT_EQ(item(five, u"QRLabel9"_s)->rect.height(), 80);
    for (const QString &cell : {u"QRShape33"_s, u"QRShape34"_s, u"QRShape1"_s})
        EXPECT_EQ(item(five, cell)->rect.height(), 89) << qPrintable(cell);
    EXPECT_EQ(item(five, u"QRShape32"_s)->rect.height(), 65);
    EXPECT_EQ(bandHeight(five, u"QRBand1"_s), 73 + 40);
    EXPECT_EQ(texts(five, u"QRLabel9"_s), QStringList{u"하나\n둘\n셋\n넷\n다섯"_s});
}

// The request: the sub-contract by the site's basis, long remarks in two smaller lines, the
// remark footer growing with its lines, and a site without an area code.
TEST_F(InboxPrint, RequestLayout)
{
    writeRequest(c);
    ASSERT_TRUE(
        m1.exec(u"update favdetail set fdremark = case fdsno when 1 then "
                "'열다섯 글자 이상인 줄의 비고' else '짧다' end where favmast_member_mid = $1"_s,
                {a}));
    ASSERT_TRUE(
        m1.exec(u"update favmast set fmrefer1 = '1\n2\n3\n4' where member_mid = $1"_s, {a}));
    ASSERT_TRUE(m1.exec(u"update site set ddd_ddno = null where member_mid = $1"_s, {a}));
    const report::ReportDocument one = built(ctxC, u"Q302001"_s, requestRequest(a, u"1"_s));
    EXPECT_EQ(texts(one, u"QRDBText18"_s), QStringList{u"골조공사"_s});
    EXPECT_EQ(texts(one, u"QRDBText9"_s), QStringList{u"짧다"_s});
    ASSERT_TRUE(item(one, u"QRDBText9Long"_s));
    EXPECT_EQ(item(one, u"QRDBText9Long"_s)->lines.size(), 2);
    EXPECT_EQ(texts(one, u"QRDBText9Long"_s).size(), 1);
    EXPECT_EQ(item(one, u"QRDBText9Long"_s)->font.size, 8);
    EXPECT_EQ(item(one, u"QRDBText9"_s)->font.size, 9);
    EXPECT_EQ(texts(one, u"QRExprTel"_s), QStringList{u"123-4567 / 765-4321"_s});
    ASSERT_TRUE(item(one, u"QRLabel10"_s));
    EXPECT_EQ(item(one, u"QRLabel10"_s)->rect.height(), 48);
    EXPECT_EQ(bandHeight(one, u"QRBand2"_s), 25 + 36);

    const report::ReportDocument plain = built(ctxC, u"Q302002"_s, requestRequest(a, u"0"_s));
    EXPECT_FALSE(item(plain, u"QRDBText18"_s));
    EXPECT_EQ(texts(plain, u"QRLabel16"_s).size(), 2);
}

}   // namespace
}   // namespace korvo
