// The order-request inboxes and their statement dialogs, as a user drives them: a builder on
// the member's server sends order requests; the member lists, prints, confirms and turns them
// into statements. Exclusion of the two inboxes and the rights as tables.
#include "app/core/dmbase1.h"
#include "exchange/forms.h"
#include "exchange/photoview.h"
#include "exchange/viword.h"
#include "exchange/viwordsup.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tests/exchange/handover_cases.h"
#include "tests/support/modalwindow.h"
#include "platform/ui/ribbon.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/printcapture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::IDNO;
using korvo::IDYES;
using korvo::MsgBoxScript;
using korvo::test::net;

namespace {

// A JPEG of a few pixels.
QString viwOrdTestJpegHex()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toHex());
}

// The member (Company, on member server 1, server date 2026-12-13) and builder `sender` on the
// same server, the member's customer "B001"; the sender's site S1, materials M1, M2, cost item
// I1.
class ViwOrd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        addSender(sender, u"튼튼건설"_s, u"B001"_s);
        if (HasFatalFailure())
            return;
        company.ctx.createDmBase1();
        korvo::registerExchangeForms(host.forms());
        host.show();
    }

    // Builder `id` of company name `name` on the member's server, the member's customer `ccode`.
    void addSender(const QString &id, const QString &name, const QString &ccode)
    {
        ASSERT_TRUE(korvo::test::addCentralMembers(base, {{id, net().member1Domain}}))
            << qPrintable(base.error());
        for (
            const QString &sql :
            {u"insert into enter(member_mid, ecode, eno, ename) values ($1::text, '00', $1::text || '-no', $2)"_s,
             u"insert into site(member_mid, scode, sname, sbasis) values ($1, 'S1', '송도현장', '1')"_s,
             u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) values "
             "($1, 'M1', '철근', 'D13', '톤'), ($1, 'M2', '레미콘', '25-240', 'M3')"_s,
             u"insert into item(member_mid, icode, iname) values ($1, 'I1', '자재비')"_s}) {
            const QString ename = name;
            ASSERT_TRUE(sql.contains(u"$2"_s) ? company.db.exec(sql, {id, ename})
                                              : company.db.exec(sql, {id}))
                << qPrintable(company.db.error());
        }
        ASSERT_TRUE(company.db.exec(u"insert into customer(member_mid, ccode, cgubn, cno, cname) "
                                    "values ($1, $3, '1', $2::text || '-no', $4)"_s,
                                    {company.mid, id, ccode, name}));
    }

    // The sender's request of `date`/`no` to the member in `state`: line 1 M1 with a photo,
    // line 2 M2 with sequence 5.
    void request(const QString &date, const QString &no, const QString &state = u"1"_s)
    {
        requestOf(sender, date, no, state);
    }

    void requestOf(const QString &from, const QString &date, const QString &no,
                   const QString &state = u"1"_s)
    {
        ASSERT_TRUE(company.db.exec(uR"(
            insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, ommid, omchk,
                                omman, omcman, omkumk, omvat, omtkumk, omrefer, omrefer1, basecode)
            values ($1, 'S1', $2::text, $3::text, 'SU1', $4, $5, '박현장', '김담당', 3000, 300, 3300,
                    '재발송 요청', '비고 "따옴표" \ 끝', $2::text || $3::text))"_s,
                                    {from, date, no, company.mid, state}))
            << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(uR"(
            insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                  ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty,
                                  odupr, odkumk, odremark)
            values ($1, 'S1', $2, $3, 1, 1, 'M1', 'I1', 2, 1000, 2000, 'O''Neil'),
                   ($1, 'S1', $2, $3, 2, 5, 'M2', 'I1', 1, 1000, 1000, null))"_s,
                                    {from, date, no}));
        ASSERT_TRUE(company.db.exec(
            u"insert into itemphoto(member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq, ipphoto) "
            "values ($1, '11', 'S1', $2, $3, 1, 1, decode($4, 'hex'))"_s,
            {from, date, no, viwOrdTestJpegHex()}));
    }

    korvo::OrderInbox *open(const QString &name = u"frmViwOrd1"_s)
    {
        return dynamic_cast<korvo::OrderInbox *>(host.openForm(name, QString()));
    }

    QString value(const QString &sql) { return company.db.value(sql, {company.mid}); }

    korvo::test::Company company;
    korvo::test::FakeHost host{company.ctx};
    korvo::test::PgSession base{net().base};
    QString sender = korvo::test::uniqueId(u"vb"_s);
};

TEST_F(ViwOrd, UnconfirmedTabShowsTheRequestsLinesAndPhoto)
{
    request(u"20261201"_s, u"0001"_s);
    request(u"20261205"_s, u"0002"_s, u"5"_s);
    ASSERT_TRUE(company.db.exec(
        u"update orddetail set stitem_stcode = 'M9' where ordmast_site_member_mid = $1 "
        "and ordmast_omno = '0002' and odsno = 2"_s,
        {sender}));
    auto *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstOrdMast.recordCount(), 2);
    // Newest first; the remark column says "재발송".
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"omno"_s).asString(), u"0002"_s);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"omrefer"_s).asString(), u"재발송"_s);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"ename"_s).asString(), u"튼튼건설"_s);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"sname"_s).asString(), u"송도현장"_s);
    // Sent without prices: 0; the line without the sender's material is listed, marked.
    ASSERT_EQ(w->cdstOrdDetail.recordCount(), 2);
    EXPECT_EQ(w->cdstOrdDetail.fieldByName(u"odupr"_s).asString(), u"0"_s);
    w->cdstOrdDetail.last();
    EXPECT_EQ(w->cdstOrdDetail.fieldByName(u"known"_s).asString(), u"0"_s);
    EXPECT_EQ(w->dmemRefer->toPlainText(), u"비고 \"따옴표\" \\ 끝"_s);
    w->cdstOrdDetail.first();
    EXPECT_FALSE(w->imgphoto->pixmap().isNull());
    EXPECT_EQ(w->StatusBar1->panelText(0), u"※자재갯수 : 1 / 2"_s);

    // A double click on the photo shows it enlarged, modal, 640 x 480; a double click closes it.
    QSize shown;
    QString caption;
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<korvo::TfrmPhotoView *>(top); view && view->isVisible()) {
                shown = view->size();
                caption = view->windowTitle();
                const QPointF at(10, 10);
                QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view->Image1->mapToGlobal(at),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view->Image1, &dbl);
            }
        }
    });
    bool leftOpen = false;
    QTimer guard;   // a view the double click did not close: the test fails
    guard.setSingleShot(true);
    guard.start(3000);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<korvo::TfrmPhotoView *>(top); view && view->isVisible()) {
                leftOpen = true;
                view->reject();
            }
        }
    });
    w->photoDblClick(w->imgphoto);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(shown, QSize(640, 480));
    EXPECT_EQ(caption, u"사진크게보기"_s);

    // A notice's link positions tab 1 on its request.
    w->pShowNoticeDocument({u'O', u"20261201"_s, u"0001"_s, u"S1"_s}, sender);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"omno"_s).asString(), u"0001"_s);
    EXPECT_EQ(w->cdstOrdDetail.fieldByName(u"odupr"_s).asString(), u"1000"_s);

    // Confirming the request with the unknown material is refused, naming the line.
    w->cdstOrdMast.first();
    MsgBoxScript script;
    w->bt2Click();
    ASSERT_FALSE(script.texts().isEmpty());
    EXPECT_TRUE(script.texts().constLast().contains(u"2번 (M9)"_s))
        << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(value(u"select count(*) from ord2mast where site_member_mid = $1"_s), u"0"_s);
}

// Print and confirm with "발주서날짜": the copy on the request's date, the print dated so,
// gsServerDate untouched; an orderer that is no customer: the message, nothing written, printed.
// A click on the order already chosen reloads the list: a request that came meanwhile shows.
TEST_F(ViwOrd, ClickingTheChosenOrderReloads)
{
    request(u"20261201"_s, u"0001"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstOrdMast.recordCount(), 1);
    request(u"20261205"_s, u"0002"_s);
    ASSERT_TRUE(w->rbSort1->isChecked());
    w->rbSort1->click();
    EXPECT_EQ(w->cdstOrdMast.recordCount(), 2);
}

TEST_F(ViwOrd, PrintAndConfirmOnTheRequestsDate)
{
    request(u"20261120"_s, u"0003"_s);
    korvo::test::PrintCapture print(u"TfrmQ307002"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    {
        ASSERT_TRUE(company.db.exec(
            u"update customer set cno = 'x' where member_mid = $1 and ccode = 'B001'"_s,
            {company.mid}));
        MsgBoxScript script;
        w->bbtnPrintClick();
        w->rbOrd->setChecked(true);
        w->bt2Click();
        EXPECT_EQ(
            script.texts().value(0),
            u"거래처로 등록되어 있지 않은 발주업체입니다.\r\r 거래처 등록을 먼저 하십시오."_s);
        ASSERT_EQ(print.requests.size(), 1);
        EXPECT_EQ(value(u"select count(*) from ord2mast where site_member_mid = $1"_s), u"0"_s);
        EXPECT_EQ(w->cdstOrdMast.recordCount(), 1);
        EXPECT_EQ(company.ctx.signIn.gsServerDate, u"20261213"_s);
    }
    ASSERT_TRUE(
        company.db.exec(u"update customer set cno = $2::text || '-no' where member_mid = $1"_s,
                        {company.mid, sender}));
    MsgBoxScript script;
    w->bbtnPrintClick();
    EXPECT_TRUE(w->PrintOpt->isVisible());
    w->rbOrd->setChecked(true);
    w->bt2Click();
    EXPECT_FALSE(w->PrintOpt->isVisible());
    ASSERT_EQ(print.requests.size(), 2);
    const korvo::PrintRequest &r = print.requests.last();
    EXPECT_EQ(r.gsPrtDate, u"20261120"_s);
    EXPECT_EQ(r.gsOrdPrtMid, sender);
    EXPECT_EQ(r.gsOrdPrtMode, u"1"_s);
    EXPECT_EQ(r.gsOrdPrtDateNo, u"202611200003"_s);
    EXPECT_EQ(value(u"select omdate || omno || omchk || omman || omrefer || omrefer1 from ord2mast "
                    "where site_member_mid = $1"_s),
              u"2026112000013김담당재발송비고 \"따옴표\" \\ 끝"_s);
    EXPECT_EQ(company.db.value(u"select omchk from ordmast where site_member_mid = $1"_s, {sender}),
              u"0"_s);
    EXPECT_EQ(company.ctx.signIn.gsServerDate, u"20261213"_s);
    EXPECT_EQ(w->cdstOrdMast.recordCount(), 0);   // left tab 1
}

// Tab 2 selects copies by the request's own date; two statements show "2건" and the greater
// number; a statement of the copy opens in the statement window.
TEST_F(ViwOrd, ConfirmedTabByTheRequestsDate)
{
    request(u"20261115"_s, u"0001"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    const auto done = korvo::confirmOrderRequest(company.ctx.SQLConnection,
                                                 {sender, u"S1"_s, u"20261115"_s, u"0001"_s},
                                                 {u"$$$$"_s, u"20261213"_s}, QString());
    ASSERT_EQ(done.status, korvo::OrderConvertOutcome::Done) << qPrintable(done.detail);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(korvo::statementFromCopy(company.ctx.SQLConnection,
                                           {u"$$$$"_s, u"20261213"_s, done.copyNo},
                                           {u"$$$$"_s, u"20261213"_s})
                      .status,
                  korvo::OrderConvertOutcome::Done);
    }
    w->PgOrd->setCurrentIndex(1);
    EXPECT_TRUE(w->lblText->isVisible());
    EXPECT_EQ(w->cdstMast.recordCount(), 0);   // December: the request is of November
    w->meditHdate->setYmd(u"20261101"_s);
    ASSERT_EQ(w->cdstMast.recordCount(), 1);
    EXPECT_EQ(w->cdstMast.fieldByName(u"smdate"_s).asString(), u"2건"_s);
    EXPECT_EQ(w->cdstMast.fieldByName(u"smno"_s).asString(), u"0002"_s);
    EXPECT_EQ(w->cdstMast.fieldByName(u"basedate"_s).asString(), u"2026.11.15"_s);
    EXPECT_EQ(w->cdstSupSee.recordCount(), 2);
    EXPECT_EQ(w->cdstDetail.fieldByName(u"tchk"_s).asString(), u"1"_s);
    EXPECT_FALSE(w->Image1->pixmap().isNull());   // the copy's photo under its line key

    // A bad range is refused.
    MsgBoxScript script;
    w->meditHdate2->setYmd(u"20261001"_s);
    EXPECT_EQ(script.texts(), QStringList{u"검색하시는 날자를 다시 설정해주세요."_s});
    w->meditHdate2->setYmd(u"20261231"_s);

    w->DBGrid2DblClick();
    EXPECT_TRUE(host.opened.contains(u"frmInpSup"_s));

    // "1줄 삭제": asked, then filed into the history; the request stays confirmed.
    script.answer(IDYES);
    w->pmnDeleteClick();
    EXPECT_EQ(value(u"select count(*) || '/' || (select count(*) from ord2history h "
                    "where h.site_member_mid = $1) from ord2mast where site_member_mid = $1"_s),
              u"0/1"_s);
    EXPECT_EQ(w->cdstMast.recordCount(), 0);
}

// The statement dialog on a request: copy, statement and confirmation; the statement's lines
// carry their line numbers as sequence; the statement window is asked for.
TEST_F(ViwOrd, StatementFromARequest)
{
    request(u"20261210"_s, u"0001"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    korvo::TfrmViwOrdSup1 d(company.ctx, host, w);
    d.takeHandOver(w->statementRequest(true));
    ASSERT_TRUE(d.FormCreate().ok());
    EXPECT_EQ(d.edtSname->text(), u"본사창고"_s);
    EXPECT_EQ(d.statementDate(), u"20261213"_s);

    // The day stays valid across month and year changes.
    d.spedYY->setValue(2028);
    d.spedMM->setValue(1);
    d.spedDD->setValue(31);
    d.spedMM->setValue(2);
    EXPECT_EQ(d.spedDD->value(), 29);
    d.spedYY->setValue(2027);
    EXPECT_EQ(d.spedDD->value(), 28);

    MsgBoxScript script;
    // A closed date writes nothing.
    d.spedYY->setValue(2020);
    d.bbtnWorkClick();
    EXPECT_EQ(script.texts().value(0), u"마감일이전에는 전표의 추가가 불가합니다"_s);
    script.clear();
    d.spedYY->setValue(2026);
    d.spedMM->setValue(12);
    d.spedDD->setValue(14);
    d.edtScode->setText(u"W2"_s);
    script.answer(IDYES);
    d.bbtnWorkClick();
    EXPECT_EQ(script.texts().value(1), u"전송작업을 완료하였습니다"_s)
        << qPrintable(script.texts().join(u'|'));
    // The main window's progress bar showed the work and is back at rest.
    EXPECT_GT(host.progressPeak(), 0);
    EXPECT_EQ(host.prsbWork()->value(), 0);
    EXPECT_EQ(value(u"select site_scode || smdate || smno || smccode || smkumk from supmast "
                    "where site_member_mid = $1"_s),
              u"W2202612140001B0013000"_s);
    EXPECT_EQ(value(u"select string_agg(sdsno || '/' || sdseq, ',' order by sdsno) from supdetail "
                    "where supmast_site_member_mid = $1"_s),
              u"1/1,2/2"_s);
    EXPECT_EQ(
        value(
            u"select o.site_scode || o.omdate || o.omno || string_agg(d.odchk, '') from ord2mast o "
            "join ord2detail d on d.ordmast_site_member_mid = o.site_member_mid "
            "and d.ordmast_omno = o.omno where o.site_member_mid = $1 "
            "group by o.site_scode, o.omdate, o.omno"_s),
        u"W220261214000111"_s);
    EXPECT_EQ(company.db.value(u"select omchk from ordmast where site_member_mid = $1"_s, {sender}),
              u"0"_s);
    EXPECT_TRUE(host.opened.contains(u"frmInpSup"_s));
}

// The statement dialog on a copy whose lines all went into a statement asks; No writes
// nothing, Yes a second statement.
TEST_F(ViwOrd, ASecondStatementFromACopyAsks)
{
    request(u"20261210"_s, u"0001"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    const auto done = korvo::confirmOrderRequest(company.ctx.SQLConnection,
                                                 {sender, u"S1"_s, u"20261210"_s, u"0001"_s},
                                                 {u"$$$$"_s, u"20261213"_s}, QString(),
                                                 korvo::DocPlace{u"$$$$"_s, u"20261213"_s});
    ASSERT_EQ(done.status, korvo::OrderConvertOutcome::Done) << qPrintable(done.detail);
    w->PgOrd->setCurrentIndex(1);
    ASSERT_EQ(w->cdstMast.recordCount(), 1);
    // Through the inbox's button, which shows its lists again after the dialog wrote.
    korvo::test::whenModal<korvo::TfrmViwOrdSupTemp1>(w, [&](korvo::TfrmViwOrdSupTemp1 &d) {
        MsgBoxScript script;
        script.answer(IDNO);
        d.bbtnWorkClick();
        EXPECT_EQ(script.shown().size(), 1);
        EXPECT_EQ(value(u"select count(*) from supmast where site_member_mid = $1"_s), u"1"_s);
        script.answer(IDYES).answer(IDYES);
        d.bbtnWorkClick();
        EXPECT_FALSE(d.isVisible());
    });
    w->bbtnSupGoClick();
    EXPECT_EQ(
        value(
            u"select string_agg(smno || smman, ',' order by smno) from supmast where site_member_mid = $1"_s),
        u"0001김담당,0002박현장"_s);
    EXPECT_EQ(w->cdstMast.fieldByName(u"smdate"_s).asString(), u"2건"_s);   // refreshed
}

// A long inbox shows its newest requests before the rest has come, then all of them; the order
// by orderer is not the inbox's own and is read whole at once. Requests of other states are
// not listed.
TEST_F(ViwOrd, ALongInboxShowsItsFirstRowsThenAllOfThem)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into ordmast(site_member_mid, site_scode, omdate, omno, ommid, omchk, basecode) "
        "select $1, 'S1', to_char(date '2025-01-01' + n, 'YYYYMMDD'), '0001', $2, "
        "case when n % 2 = 0 then '1' else '5' end, "
        "to_char(date '2025-01-01' + n, 'YYYYMMDD') || '0001' from generate_series(1, 130) n"_s,
        {sender, company.mid}))
        << qPrintable(company.db.error());
    request(u"20261201"_s, u"0001"_s, u"3"_s);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cdstOrdMast.hasRowsToCome());
    EXPECT_EQ(w->cdstOrdMast.readRowCount(), korvo::kListFirstRows);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"omdate"_s).asString(), u"20250511"_s);
    QApplication::processEvents();
    EXPECT_FALSE(w->cdstOrdMast.hasRowsToCome());
    EXPECT_EQ(w->cdstOrdMast.recordCount(), 130);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"omdate"_s).asString(), u"20250511"_s);

    w->rbSort2->click();
    EXPECT_FALSE(w->cdstOrdMast.hasRowsToCome());
    EXPECT_EQ(w->cdstOrdMast.readRowCount(), 130);
}

// The by-company inbox: ordering companies and customers at the left, found by the nearest
// name typed; the lists choose what the tabs show.
TEST_F(ViwOrd, ByCompanyListsAndSearch)
{
    const QString other = korvo::test::uniqueId(u"va"_s);
    addSender(other, u"가나건설"_s, u"A001"_s);
    requestOf(other, u"20261211"_s, u"0001"_s);
    requestOf(other, u"20261212"_s, u"0001"_s);
    request(u"20261210"_s, u"0001"_s);
    auto *w = open(u"frmViwOrd2"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstOrdMastList.recordCount(), 2);
    EXPECT_EQ(w->cdstOrdMastList.fieldByName(u"ename"_s).asString(), u"가나건설"_s);
    EXPECT_EQ(w->cdstOrdMast.recordCount(), 2);
    Q_EMIT w->Edit1->textEdited(u"튼"_s);
    EXPECT_EQ(w->cdstOrdMastList.fieldByName(u"ename"_s).asString(), u"튼튼건설"_s);
    ASSERT_EQ(w->cdstOrdMast.recordCount(), 1);
    EXPECT_EQ(w->cdstOrdMast.fieldByName(u"site_member_mid"_s).asString(), sender);

    // Tab 2: the chosen customer's copies kept in "$$$$".
    ASSERT_EQ(korvo::confirmOrderRequest(company.ctx.SQLConnection,
                                         {sender, u"S1"_s, u"20261210"_s, u"0001"_s},
                                         {u"$$$$"_s, u"20261213"_s}, QString())
                  .status,
              korvo::OrderConvertOutcome::Done);
    w->PgOrd->setCurrentIndex(1);
    Q_EMIT w->Edit2->textEdited(u"가나"_s);
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"ccode"_s).asString(), u"A001"_s);
    EXPECT_EQ(w->cdstMast.recordCount(), 0);
    Q_EMIT w->Edit2->textEdited(u"튼튼"_s);
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"ccode"_s).asString(), u"B001"_s);
    EXPECT_EQ(w->cdstMast.recordCount(), 1);
}

// The two inboxes exclude each other on every path that opens them, and a "no access" right
// refuses; an open inbox is only brought to the front.
TEST_F(ViwOrd, ExclusionAndAccess)
{
    struct Case
    {
        const char *opening;
        const char *alreadyOpen;   // "" none
        int tag;                   // mitmViwOrd
        bool opens;
        QString message;
    };
    const Case cases[] = {
        {"frmViwOrd1", "", 0, true, {}},
        {"frmViwOrd2", "", 0, true, {}},
        {"frmViwOrd1", "frmViwOrd2", 0, false, u"발주요청조회(거래처별)를 종료한후 사용하세요"_s},
        {"frmViwOrd2", "frmViwOrd1", 0, false, u"발주요청조회를 종료한후 사용하세요"_s},
        {"frmViwOrd1", "frmViwOrd1", 0, true, {}},
        {"frmViwOrd1", "", 2, false, u"'발주요청조회' 화면을 사용할 권한이 없습니다."_s},
        {"frmViwOrd2", "", 2, false, u"'발주요청조회' 화면을 사용할 권한이 없습니다."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.opening) + " over " + c.alreadyOpen + " tag "
                     + std::to_string(c.tag));
        host.setMenuTag(u"mitmViwOrd"_s, 0);
        if (*c.alreadyOpen) {
            ASSERT_NE(host.openForm(QString::fromLatin1(c.alreadyOpen), QString()), nullptr);
        }
        host.setMenuTag(u"mitmViwOrd"_s, c.tag);
        MsgBoxScript script;
        QWidget *w = host.openForm(QString::fromLatin1(c.opening), QString());
        EXPECT_EQ(w != nullptr, c.opens);
        EXPECT_EQ(script.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        for (const char *name : {"frmViwOrd1", "frmViwOrd2"}) {
            if (QWidget *open = host.findForm(QString::fromLatin1(name)))
                korvo::closeMdiChild(open);
        }
    }
}

// The order entry's view-only right bars every writing action of both inboxes.
TEST_F(ViwOrd, ViewOnlyBarsWriting)
{
    request(u"20261210"_s, u"0001"_s);
    ASSERT_TRUE(
        company.db.exec(u"delete from orddetail where ordmast_site_member_mid = $1"_s, {sender}));
    for (const char *name : {"frmViwOrd1", "frmViwOrd2"}) {
        SCOPED_TRACE(name);
        host.setMenuTag(u"mitmOrder"_s, 1);
        auto *w = open(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->cdstOrdMast.recordCount(), 1);
        EXPECT_FALSE(w->bbtnSupGo->isEnabled());
        EXPECT_FALSE(w->pmnConfirm->isEnabled());
        EXPECT_FALSE(w->pmnDelete->isEnabled());
        w->bbtnPrintClick();
        EXPECT_FALSE(w->bt2->isEnabled());
        w->bt3Click();
        MsgBoxScript script;
        script.answer(IDYES);
        w->pmnConfirmClick();
        w->bt2Click();
        EXPECT_EQ(company.db.value(u"select omchk from ordmast where site_member_mid = $1"_s,
                                   {sender}),
                  u"1"_s);
        korvo::closeMdiChild(w);
    }
    // With the right: "확인처리" confirms the request without lines.
    host.setMenuTag(u"mitmOrder"_s, 0);
    auto *w = open(u"frmViwOrd2"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstOrdMastList.recordCount(), 1);
    MsgBoxScript script;
    script.answer(IDYES);
    w->pmnConfirmClick();
    EXPECT_EQ(company.db.value(u"select omchk from ordmast where site_member_mid = $1"_s, {sender}),
              u"0"_s);
    EXPECT_EQ(w->cdstOrdMast.recordCount(), 0);
    EXPECT_EQ(w->cdstOrdMastList.recordCount(), 0);   // the company list reloaded
}

// Confirming a request writes its copy and the confirmation at both servers, as a statement
// does: both take the statement right, whichever way they are started.
TEST_F(ViwOrd, WritesTakeTheStatementRight)
{
    request(u"20261210"_s, u"0001"_s);
    ASSERT_TRUE(
        company.db.exec(u"update customer set cno = $2::text || '-no' where member_mid = $1"_s,
                        {company.mid, sender}));
    host.setMenuTag(u"mitmOrder"_s, 0);
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        host.setMenuTag(u"mitmSup"_s, tag);
        korvo::test::PrintCapture print(u"TfrmQ307002"_s);
        auto *w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->cdstOrdMast.recordCount(), 1);
        EXPECT_FALSE(w->bbtnSupGo->isEnabled());
        EXPECT_FALSE(w->pmnConfirm->isEnabled());
        w->bbtnPrintClick();
        EXPECT_FALSE(w->bt2->isEnabled());
        MsgBoxScript script;
        w->bt2Click();
        w->pmnConfirmClick();
        w->bbtnSupGoClick();
        EXPECT_EQ(script.texts(), QStringList(3, u"거래명세서를 작성할 권한이 없습니다."_s));
        EXPECT_TRUE(print.requests.isEmpty());
        EXPECT_EQ(company.db.value(u"select omchk from ordmast where site_member_mid = $1"_s,
                                   {sender}),
                  u"1"_s);
        EXPECT_EQ(value(u"select count(*) from ord2mast where site_member_mid = $1"_s), u"0"_s);
        w->bt3Click();
        korvo::closeMdiChild(w);
    }
    host.setMenuTag(u"mitmSup"_s, 0);
    auto *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->bbtnSupGo->isEnabled());
    w->bbtnPrintClick();
    EXPECT_TRUE(w->bt2->isEnabled());
    w->bt3Click();
}

// A decimal quantity of a request shows the decimals it holds: 2.5 is "2.5", not "3".
TEST_F(ViwOrd, ADecimalQuantityShowsItsDecimals)
{
    request(u"20261201"_s, u"0001"_s);
    ASSERT_TRUE(company.db.exec(
        u"update orddetail set odqty = 2.5 where ordmast_site_member_mid = $1 and odsno = 1"_s,
        {sender}));
    auto *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstOrdDetail.recordCount(), 2);
    const int column = w->dgrdExcute->columnIndex(u"odqty"_s);
    ASSERT_GE(column, 0);
    EXPECT_EQ(w->dgrdExcute->model()->index(0, column).data().toString(), u"2.5"_s);
}

// An order whose amounts have halves and quarters, handed over: the inbox shows each line at
// the share the orderer's prints show (1,810,002 of 2 x 905,001.25, not 1,810,003), on the
// request and on the confirmed copy made from it.
TEST_F(ViwOrd, TheInboxShowsTheOrderersShares)
{
    korvo::OrderInbox *w = nullptr;
    int day = 0;
    for (const korvo::test::HandOverCase &tc : korvo::test::handOverCases()) {
        SCOPED_TRACE(tc.name);
        const QString date = u"2026120"_s + QString::number(++day);
        // The request as the orderer's window stores it: amount = quantity x price, the header
        // their sums.
        using korvo::Decimal;
        Decimal supply(0), tax(0);
        for (int i = 0; i < tc.lines.size(); ++i) {
            const Decimal qty = Decimal::fromText(QString::fromLatin1(tc.lines[i].qty));
            const Decimal upr = Decimal::fromText(QString::fromLatin1(tc.lines[i].upr));
            const Decimal amount = qty * upr;
            supply += amount;
            tax += amount * Decimal::fromText(u"0.1");
            ASSERT_TRUE(company.db.exec(uR"(
                insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                      ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty,
                                      odupr, odkumk)
                values ($1, 'S1', $2, '0001', $3::numeric, $3::numeric, $4, 'I1', $5::numeric,
                        $6::numeric, $7::numeric))"_s,
                                        {sender, date, QString::number(i + 1),
                                         u"M"_s + QString::number(i % 2 + 1), qty.toText(),
                                         upr.toText(), amount.toText()}))
                << qPrintable(company.db.error());
        }
        ASSERT_TRUE(company.db.exec(uR"(
            insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, ommid, omchk,
                                omkumk, omvat, omtkumk, basecode)
            values ($1, 'S1', $2::text, '0001', 'SU1', $3, '1', $4::numeric, $5::numeric,
                    $6::numeric, $2::text || '0001'))"_s,
                                    {sender, date, company.mid, supply.toText(), tax.toText(),
                                     (supply + tax).toText()}))
            << qPrintable(company.db.error());

        if (!w) {
            w = open();
            ASSERT_NE(w, nullptr);
        } else {
            w->PgOrd->setCurrentIndex(0);
            w->PgOrdChange();
        }
        ASSERT_EQ(w->cdstOrdMast.recordCount(), 1);   // the earlier ones are confirmed
        EXPECT_EQ(korvo::test::gridAmounts(w->dgrdExcute), QString::fromLatin1(tc.shares));

        const auto done = korvo::confirmOrderRequest(company.ctx.SQLConnection,
                                                     {sender, u"S1"_s, date, u"0001"_s},
                                                     {u"$$$$"_s, u"20261213"_s}, QString(),
                                                     korvo::DocPlace{u"$$$$"_s, u"20261213"_s});
        ASSERT_EQ(done.status, korvo::OrderConvertOutcome::Done) << qPrintable(done.detail);
        w->PgOrd->setCurrentIndex(1);
        ASSERT_TRUE(w->cdstMast.locate(u"basecode"_s, {date + u"0001"_s}));
        EXPECT_EQ(korvo::test::gridAmounts(w->DBGrid3), QString::fromLatin1(tc.shares));
    }
}

}   // namespace
