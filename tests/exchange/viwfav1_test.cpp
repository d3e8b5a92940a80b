// The inbox of received requests for quotation: the list, the answer (the supplier's estimate
// and the answered mark on both sides, all or nothing), the decline, rights and the notice link.
#include "app/kit/entryform.h"
#include "exchange/viwfav1.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "tests/exchange/viwfav1_fixture.h"
#include "tests/support/entryaccess.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using korvo::fMsgBox;
using korvo::IDNO;
using korvo::IDOK;
using korvo::IDYES;
using korvo::MsgBoxScript;
using korvo::TfrmViwFav1;
using korvo::test::net;

namespace {

const QString kRegisterQuestion =
    u"지정하신 업체가 거래처로 지정되어 있지 않습니다.\r\r거래처로 등록하시겠습니까?"_s;

class ViwFav1 : public korvo::test::ViwFav1Fixture
{
protected:
    TfrmViwFav1 *open()
    {
        return qobject_cast<TfrmViwFav1 *>(host->openForm(u"frmViwFav1"_s, u"견적의뢰조회"_s));
    }

    // "견적서작성", a date, then "견적서 작성".
    void answer(TfrmViwFav1 *w, int day = 15)
    {
        w->bbtnEstGo->click();
        ASSERT_TRUE(w->pnlButton->isVisible());
        EXPECT_FALSE(w->tabsAest->isEnabled());
        w->spedDD->setValue(day);
        w->bbtnEstMake->click();
    }

    // The header and lines every answer of the request writes (customer code `ccode`).
    static QString expectedHeader(const QString &ccode, const QString &title)
    {
        return u"20261215|0001|"_s + ccode + u"|t|S2|20261210|0001|20261230|부산 현장|D1|S1|"_s
               + title + u"|3|야간 납품|202612100001"_s;
    }
    const QString expectedLines = u"1|1|철근 1|D1|EA|I1|5|0|0|-|-;"
                                  "2|2|철근 2|D2|EA|I2|7.5|0|0|O'Neil \"따옴표\"|대한제강"_s;
};

// The answer of a requester on the other server, which is no customer yet: registered under
// the typed code, the estimate written, both recipient rows answered, the estimate window
// opened at the estimate; the request leaves the list.
TEST_F(ViwFav1, AnswerToTheOtherServerRegistersAndWritesTheEstimate)
{
    makeSupplier(true);
    sendRequest(u"철근 자재 견적 의뢰"_s);
    korvo::registerSalesForms(host->forms());
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstViwFavA.recordCount(), 1);
    EXPECT_EQ(w->cdstViwFavA.fieldByName(u"ename"_s).asString(), u"새한건자재 "_s + a);
    EXPECT_EQ(w->cdstViwFavA.fieldByName(u"sname"_s).asString(), u"둘째창고"_s);
    EXPECT_EQ(w->memoRefer->toPlainText(), u"야간 납품"_s);
    EXPECT_EQ(w->cdstFavDA.recordCount(), 3);   // M9 is listed with empty names

    MsgBoxScript script;
    script.answer(IDYES).answer(IDYES).answer(IDOK);
    typeCode(u"A1"_s);
    answer(w);
    EXPECT_EQ(script.texts(),
              (QStringList{
                  u"선택하신 거래처에 대한 새로운 견적서 작성을 진행합니다.\r\r계속하시겠습니까?"_s,
                  kRegisterQuestion, u"전송작업을 완료하였습니다"_s}));
    EXPECT_EQ(estimates(), expectedHeader(u"A1"_s, u"'철근 자재 견적 의뢰' 에 대한 견적입니다"_s));
    EXPECT_EQ(estimateLines(), expectedLines);
    EXPECT_EQ(sides(), u"0/0"_s);
    EXPECT_EQ(supplier->db.value(u"select cname || ':' || cchk || ':' || cdate from customer "
                                 "where member_mid = $1 and ccode = 'A1'"_s,
                                 {supplier->mid}),
              u"새한건자재 "_s + a + u":2:20261214"_s);
    EXPECT_TRUE(host->opened.contains(u"frmInpEst"_s));
    auto *est = dynamic_cast<korvo::EntryForm *>(host->findForm(u"frmInpEst"_s));
    ASSERT_NE(est, nullptr);
    EXPECT_EQ(korvo::test::entry(*est).cdstMast.fieldByName(u"emno"_s).asString(), u"0001"_s);
    EXPECT_EQ(korvo::test::entry(*est).cdstMast.fieldByName(u"emdate"_s).asString(), u"20261215"_s);
    EXPECT_EQ(host->findForm(u"frmViwFav1"_s), nullptr);   // the inbox closed
    EXPECT_GT(host->progressPeak(), 0);

    // The request is answered: no longer listed.
    TfrmViwFav1 *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->cdstViwFavA.recordCount(), 0);
}

// A requester on the same server that is a customer already: no question about registration,
// the title of the request followed by "의 견적".
TEST_F(ViwFav1, AnswerOnTheSameServerToAKnownCustomer)
{
    makeSupplier(false);
    ASSERT_TRUE(supplier->db.exec(u"insert into customer(member_mid, ccode, cno, cname) "
                                  "values ($1, 'K9', $2 || '-no', '새한')"_s,
                                  {supplier->mid, a}));
    sendRequest(u"철근 자재 견적 의뢰"_s);
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstViwFavA.recordCount(), 1);
    MsgBoxScript script;
    script.answer(IDYES).answer(IDOK).answer(IDOK);
    answer(w);
    EXPECT_EQ(script.texts().value(1), u"전송작업을 완료하였습니다"_s);
    EXPECT_EQ(estimates(), expectedHeader(u"K9"_s, u"철근 자재 견적 의뢰의 견적"_s));
    EXPECT_EQ(estimateLines(), expectedLines);
    EXPECT_EQ(sides(), u"0/0"_s);   // one database: the one row
    // The estimate window is not part of this host: said so honestly, the estimate stays.
    EXPECT_EQ(script.texts().value(2), u"'견적관리' 화면은 아직 준비되지 않았습니다."_s);
}

// The requester is no customer: No writes nothing; a code for a requester without a company
// record is refused and nothing is written.
TEST_F(ViwFav1, ARequesterThatCannotBeRegisteredGetsNoEstimate)
{
    makeSupplier(true);
    sendRequest();
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    {
        MsgBoxScript script;
        script.answer(IDYES).answer(IDNO);
        answer(w);
        EXPECT_EQ(script.texts().value(1), kRegisterQuestion);
        EXPECT_EQ(script.unusedAnswers(), 0);
    }
    EXPECT_EQ(estimates(), u""_s);
    EXPECT_EQ(sides(), u"1/1"_s);

    ASSERT_TRUE(supplier->db.exec(u"delete from enter where member_mid = $1"_s, {a}));
    {
        MsgBoxScript script;
        script.answer(IDYES).answer(IDYES).answer(IDOK);
        typeCode(u"A1"_s);
        w->bbtnEstMake->click();
        ASSERT_EQ(script.shown().size(), 3);
        EXPECT_EQ(script.texts().at(2),
                  u"견적서가 작성되지 않았습니다.\r\r"
                  "의뢰업체의 회사정보가 없어 거래처로 등록할 수 없습니다."_s);
    }
    EXPECT_EQ(estimates(), u""_s);
    EXPECT_EQ(supplier->db.value(u"select count(*) from customer where member_mid = $1"_s,
                                 {supplier->mid}),
              u"2"_s);
    EXPECT_EQ(sides(), u"1/1"_s);
    EXPECT_EQ(w->cdstViwFavA.recordCount(), 1);
}

// The requester's server cannot be reached during the answer: no estimate, no customer, the
// request stays listed and open on both sides.
TEST_F(ViwFav1, AnUnreachableRequesterLeavesEverythingAsItWas)
{
    makeSupplier(true);
    sendRequest();
    const QString gone = korvo::test::uniqueId(u"pg"_s);
    ASSERT_TRUE(
        base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                  {gone}));
    ASSERT_TRUE(base.exec(u"update member set mserver = $2 where mid = $1"_s, {a, gone}));
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    MsgBoxScript script;
    script.answer(IDYES).answer(IDYES).answer(IDOK);
    typeCode(u"A1"_s);
    answer(w);
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_TRUE(script.texts().at(2).startsWith(u"견적서가 작성되지 않았습니다."_s));
    EXPECT_EQ(estimates(), u""_s);
    EXPECT_EQ(estimateLines(), u""_s);
    EXPECT_EQ(supplier->db.value(u"select count(*) from customer where member_mid = $1"_s,
                                 {supplier->mid}),
              u"2"_s);
    EXPECT_EQ(sides(), u"1/1"_s);
    w->pListOpen();
    EXPECT_EQ(w->cdstViwFavA.recordCount(), 1);
}

// A requester without a server on record: the answer is refused with the reason; the decline
// changes the supplier's row only.
TEST_F(ViwFav1, ARequesterWithoutServerIsDeclinedHereOnly)
{
    makeSupplier(true);
    sendRequest();
    ASSERT_TRUE(base.exec(u"update member set mserver = null where mid = $1"_s, {a}));
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    {
        MsgBoxScript script;
        script.answer(IDYES).answer(IDYES).answer(IDOK);
        typeCode(u"A1"_s);
        answer(w);
        ASSERT_EQ(script.shown().size(), 3);
        EXPECT_TRUE(script.texts().at(2).contains(u"보낸 회사의 서버가 등록되어 있지 않습니다"_s))
            << qPrintable(script.texts().at(2));
    }
    EXPECT_EQ(estimates(), u""_s);
    w->bbtnPnlClose->click();
    EXPECT_TRUE(w->tabsAest->isEnabled());
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->bbtnEstDel->click();
        EXPECT_EQ(script.texts(), QStringList{u"해당자료를 정말 삭제하시겠습니까??"_s});
    }
    EXPECT_EQ(sides(), u"1/2"_s);
    EXPECT_EQ(w->cdstViwFavA.recordCount(), 0);
}

// The decline on both servers, and on the one server both share; No does nothing.
TEST_F(ViwFav1, DeclineOnBothSides)
{
    for (const bool other : {true, false}) {
        SCOPED_TRACE(other ? "other server" : "same server");
        makeSupplier(other);
        sendRequest();
        TfrmViwFav1 *w = open();
        ASSERT_NE(w, nullptr);
        {
            MsgBoxScript script;
            script.answer(IDNO);
            w->bbtnEstDel->click();
        }
        EXPECT_EQ(sides(), u"1/1"_s);
        {
            MsgBoxScript script;
            script.answer(IDYES);
            w->bbtnEstDel->click();
            EXPECT_EQ(script.shown().size(), 1);
        }
        EXPECT_EQ(sides(), u"2/2"_s);
        EXPECT_EQ(w->cdstViwFavA.recordCount(), 0);
        EXPECT_EQ(estimates(), u""_s);
        // The next round writes the request again.
        TearDown();
        ASSERT_TRUE(m1.exec(u"delete from favdetail where favmast_member_mid = $1"_s, {a}));
        ASSERT_TRUE(m1.exec(u"delete from favmast where member_mid = $1"_s, {a}));
        ASSERT_TRUE(m1.exec(u"delete from assest where aefmid = $1"_s, {a}));
        ASSERT_TRUE(m1.exec(u"delete from itemphoto where member_mid = $1"_s, {a}));
    }
}

// View only leaves printing; no access keeps the window closed; the print asks for one or two
// lines per material and Cancel prints nothing.
TEST_F(ViwFav1, RightsAndPrint)
{
    makeSupplier(false);
    sendRequest();
    host->setMenuTag(u"mitmViwFav"_s, 2);
    {
        MsgBoxScript script;
        EXPECT_EQ(open(), nullptr);
        EXPECT_EQ(script.texts(), QStringList{u"'견적의뢰조회' 화면을 사용할 권한이 없습니다."_s});
    }
    host->setMenuTag(u"mitmViwFav"_s, 1);
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnEstGo->isEnabled());
    EXPECT_FALSE(w->bbtnEstDel->isEnabled());
    EXPECT_TRUE(w->bbtnPrint->isEnabled());
    MsgBoxScript script;
    script.answer(korvo::IDCANCEL);
    w->bbtnPrint->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).caption, u"출력선택"_s);
    // Yes runs the one-line form by its code; until the reports register it the runner says so.
    script.answer(IDYES).answer(IDOK);
    w->bbtnPrint->click();
    EXPECT_EQ(script.shown().size(), 3);
    EXPECT_EQ(sides(), u"1/1"_s);
}

// Answering takes the estimate window's right to write.
TEST_F(ViwFav1, AnswerNeedsTheEstimateRight)
{
    makeSupplier(false);
    sendRequest();
    host->setMenuTag(u"mitmEstimate"_s, 1);
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->bbtnEstGo->isEnabled());   // the answer is an estimate of the member's
    MsgBoxScript script;
    w->bbtnEstGoClick();
    EXPECT_EQ(script.texts(), QStringList{u"견적서를 작성할 권한이 없습니다."_s});
    EXPECT_FALSE(w->pnlButton->isVisible());
}

// A notice "F" opens the inbox at the request it links to.
TEST_F(ViwFav1, ANoticeOpensTheInboxAtTheRequest)
{
    makeSupplier(false);
    sendRequest();
    // A second, later request of a, listed first.
    ASSERT_TRUE(m1.exec(uR"(
        insert into favmast(member_mid, fmscode, fmdate, fmno, fmtitle)
        values ($1, 'S2', '20261211', '0002', '두번째');
        )"_s,
                        {a}));
    ASSERT_TRUE(m1.exec(uR"(
        insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk, aetitle)
        values ($1, 'S2', '20261211', '0002', 'C1', $2, '1', '두번째'))"_s,
                        {a, supplier->mid}));
    ASSERT_TRUE(supplier->db.exec(uR"(
        insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, remark)
        values ($1, 'kim', '20261214', 1, 'U1', $2, '견적의뢰', '0', 'F202612100001S2'))"_s,
                                  {a, supplier->mid}))
        << qPrintable(supplier->db.error());
    TfrmViwFav1 *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstViwFavA.recordCount(), 2);
    EXPECT_EQ(w->cdstViwFavA.fieldByName(u"aeno"_s).asString(), u"0002"_s);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(host->openForm(u"frmVusernotice"_s, u"알림"_s) != nullptr);
    auto *notices = host->findForm(u"frmVusernotice"_s);
    ASSERT_NE(notices, nullptr);
    auto *memo = notices->findChild<QPlainTextEdit *>(u"Memo1"_s);
    ASSERT_NE(memo, nullptr);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &dbl);
    auto *inbox = qobject_cast<TfrmViwFav1 *>(host->findForm(u"frmViwFav1"_s));
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->cdstViwFavA.fieldByName(u"aeno"_s).asString(), u"0001"_s);
    EXPECT_EQ(inbox->cdstViwFavA.fieldByName(u"aedate"_s).asString(), u"20261210"_s);
    EXPECT_EQ(inbox->cdstFavDA.recordCount(), 3);
}

}   // namespace
