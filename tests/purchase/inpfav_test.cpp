// The request-for-quotation window against the local network: a new request, its recipients,
// the send to suppliers on the own server, on the other server and on a server that does not
// answer, the later send of what failed, the lock of a sent request and the delete.
#include "purchase/inpfav.h"
#include "tests/purchase/purchase_fixture.h"

#include "app/lookups/hlpmulti.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tests/support/entryaccess.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace korvo::test {
namespace {

class InpFav : public PurchaseFixture
{
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        // Suppliers: s1 on the other member server, s2 on the requester's own server, s3 on a
        // server on record that nothing answers at. C104 is no member of the network.
        ASSERT_TRUE(
            base.exec(u"insert into serverinfo(appdomain, dbaddress) values ($1, '127.0.15.99')"_s,
                      {gone}));
        const QList<std::pair<QString, QString>> members = {{s1, net().member2Domain},
                                                            {s2, net().member1Domain},
                                                            {s3, gone}};
        for (int i = 0; i < members.size(); ++i) {
            const auto &[mid, server] = members[i];
            ASSERT_TRUE(base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', $2)"_s,
                                  {mid, server}));
            ASSERT_TRUE(base.exec(
                u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', $2, $3)"_s,
                {mid, cno[i], u"공급사"_s + QString::number(i + 1)}));
            ASSERT_TRUE(company.db.exec(
                u"insert into customer(member_mid, ccode, cno, cname) values ($1, $2, $3, $4)"_s,
                {company.mid, u"C10"_s + QString::number(i + 1), cno[i],
                 u"공급사"_s + QString::number(i + 1)}));
        }
        ASSERT_TRUE(m2.exec(u"insert into member(mid, mserver) values ($1, $2)"_s,
                            {s1, net().member2Domain}));
        ASSERT_TRUE(company.db.exec(
            u"insert into customer(member_mid, ccode, cno, cname) values ($1, 'C104', $2, '동네철물')"_s,
            {company.mid, uniqueId(u"cno-"_s, 12)}));
    }

    void TearDown() override
    {
        for (const QString &t : {u"assest"_s, u"favdetail"_s, u"favmast"_s})
            m2.exec(u"delete from %1 where %2 = $1"_s.arg(t, t == u"assest"_s ? u"aefmid"_s
                                                             : t == u"favdetail"_s
                                                                 ? u"favmast_member_mid"_s
                                                                 : u"member_mid"_s),
                    {company.mid});
        for (const QString &t : {u"enter"_s, u"site"_s, u"customer"_s, u"item"_s, u"meitem"_s})
            m2.exec(u"delete from %1 where member_mid = $1"_s.arg(t), {company.mid});
        m2.exec(u"delete from usernotice where mid = $1"_s, {company.mid});
        m2.exec(u"delete from member where mid = any($1::text[])"_s,
                {u"{%1,%2,%3}"_s.arg(company.mid, s1, s3)});
        base.exec(u"delete from enter where member_mid = any($1::text[])"_s,
                  {u"{%1,%2,%3}"_s.arg(s1, s2, s3)});
        base.exec(u"delete from member where mid = any($1::text[])"_s,
                  {u"{%1,%2,%3}"_s.arg(s1, s2, s3)});
        base.exec(u"delete from serverinfo where appdomain = $1"_s, {gone});
    }

    // Request 0001 of the head-office warehouse on the server date with two lines.
    void writeRequest()
    {
        ASSERT_TRUE(company.db.exec(
            u"insert into favmast(member_mid, fmscode, fmdate, fmno, fmsucode, fmchk, fmtitle, fmman) "
            "values ($1, '$$$$', '20261213', '0001', '##########', '1', '철근 견적', '김담당')"_s,
            {company.mid}));
        ASSERT_TRUE(company.db.exec(
            u"insert into favdetail(favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno, "
            "fdsno, fdseq, stitem_stcode, fdicode, fdqty, fdudate) select $1, '$$$$', '20261213', "
            "'0001', g, g, '00000000000' || g, '000', 10 * g, '20261220' from generate_series(1, 2) g"_s,
            {company.mid}));
    }
    // The user's chosen customers for the recipient picker.
    void choose(const QStringList &codes)
    {
        ASSERT_TRUE(company.db.exec(u"delete from tm_customer where tm_mid = $1"_s, {company.mid}));
        for (const QString &code : codes)
            ASSERT_TRUE(company.db.exec(
                u"insert into tm_customer(tm_mid, tm_uid, ccode, tm_chk) values ($1, 'U1', $2, '0')"_s,
                {company.mid, code}));
    }
    // aeccode:aetmid:aechk:basecode of each recipient row at the requester.
    QString recipientRows(PgSession &db)
    {
        return db.value(
            u"select string_agg(aeccode || ':' || coalesce(aetmid, '') || ':' || "
            "coalesce(aechk, '') || ':' || coalesce(basecode, ''), ' ' order by aeccode) "
            "from assest where aefmid = $1"_s,
            {company.mid});
    }
    TfrmInpFav *openRequest()
    {
        auto *w = open<TfrmInpFav>(u"frmInpFav"_s, u"견적의뢰서"_s);
        if (w) {
            EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
        }
        return w;
    }

    PgSession base{net().base}, m2{net().member2};
    QString s1 = uniqueId(u"qa"_s), s2 = uniqueId(u"qb"_s), s3 = uniqueId(u"qc"_s);
    QString gone = uniqueId(u"qg"_s);
    QStringList cno = {uniqueId(u"cno-"_s, 12), uniqueId(u"cno-"_s, 12), uniqueId(u"cno-"_s, 12)};
};

TEST_F(InpFav, NewRequestTakesItsTitleBeforeItsNumber)
{
    auto *w = open<TfrmInpFav>(u"frmInpFav"_s, u"견적의뢰서"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"견적의뢰서"_s);
    test::entry(*w).edtScode->setText(u"$$$$"_s);
    {
        // A cancelled title leaves nothing behind, not even a drawn number.
        MsgBoxScript script;
        script.answer(IDYES);
        answerSupplier(QString());
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
        EXPECT_EQ(server(u"select count(*) from favmast where member_mid = $1"_s), u"0"_s);
    }
    MsgBoxScript script;
    script.answer(IDYES);
    answerSupplier(u"레미콘 견적"_s);
    const InsertResult r = w->btnMastInsertClick();
    ASSERT_TRUE(r.inserted);
    EXPECT_EQ(r.number, u"0001"_s);
    EXPECT_TRUE(script.texts().value(0).startsWith(u"창고 : 본사창고를 2026.12.13일자에 0001번"_s))
        << qPrintable(script.texts().value(0));
    EXPECT_EQ(server(u"select fmscode || fmno || fmchk || fmsucode || fmman || fmtitle || "
                     "coalesce(basecode, '-') from favmast where member_mid = $1"_s),
              u"$$$$00011##########김담당레미콘 견적-"_s);
    EXPECT_TRUE(test::entry(*w).btnTnsItem->isEnabled());
    // No totals and no supplier: a request has neither.
    EXPECT_FALSE(test::entry(*w).edtKumk->isVisibleTo(w));
    EXPECT_FALSE(test::entry(*w).edtCustCode->isVisibleTo(w));
}

TEST_F(InpFav, ChoosingRecipientsReplacesTheWholeList)
{
    writeRequest();
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    w->dpEdate->setYmd(u"20261224"_s);
    Q_EMIT w->dpEdate->editingFinished();
    choose({u"C101"_s, u"C102"_s});
    ASSERT_TRUE(w->replaceRecipients());
    // The recipients carry the stored request, whatever the boxes hold meanwhile.
    w->edtTitle->setText(u"다른 제목"_s);
    w->dpEdate->setYmd(u"20261231"_s);
    choose({u"C102"_s, u"C103"_s, u"C104"_s});
    ASSERT_TRUE(w->replaceRecipients());
    // Each with the member id behind the customer (none for a customer that is no member).
    EXPECT_EQ(recipientRows(company.db), u"C102:%1:3: C103:%2:3: C104::3:"_s.arg(s2, s3));
    EXPECT_EQ(
        server(
            u"select string_agg(distinct aetitle || aeedate, ',') from assest where aefmid = $1"_s),
        u"철근 견적20261224"_s);
    EXPECT_EQ(w->laFAVchk->text(), u"☞ 미등록 거래처 포함 !"_s);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 3);
}

TEST_F(InpFav, ANewUsersRecipientPickerListsTheCustomers)
{
    writeRequest();
    ASSERT_TRUE(company.db.exec(u"delete from tm_customer where tm_mid = $1"_s, {company.mid}));
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    int chosenAtOpening = -1;
    whenOpen(u"frmHlpMulti"_s, [&](QWidget *shown) {
        auto *picker = dynamic_cast<TfrmHlpMulti *>(shown);
        ASSERT_TRUE(picker);
        chosenAtOpening = picker->cdstTo.recordCount();
        // Only the two suppliers of the other servers are kept.
        ASSERT_TRUE(picker->cdstTo.locate(u"ccode"_s, {u"C102"_s}));
        picker->bbtnUnSelectOne->click();
        ASSERT_TRUE(picker->cdstTo.locate(u"ccode"_s, {u"C104"_s}));
        picker->bbtnUnSelectOne->click();
        picker->sbtnSelect->click();
    });
    w->btnCustSelClick();
    // The company's own customers and the four suppliers, all on the chosen side.
    EXPECT_EQ(chosenAtOpening, 6);
    EXPECT_EQ(recipientRows(company.db).count(u':') / 3, 4);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 4);
}

// Three suppliers, one of whose copies fails: that one is marked, the others are delivered
// (one read on the own server, one copied) and each copy carries only its own recipient row.
// The failed one is delivered by a later send; the third send has nothing left.
TEST_F(InpFav, SendDeliversEachSupplierAndMarksTheFailedOne)
{
    writeRequest();
    choose({u"C101"_s, u"C102"_s, u"C103"_s, u"C104"_s});
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->replaceRecipients());
    const QString basecode = u"202612130001"_s;
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnTnsFClick();
        EXPECT_EQ(script.texts().value(1),
                  u"미등록거래처가 포함되어 있거나 서버이상으로 일부만 전송이 완료 되었습니다."_s);
    }
    EXPECT_EQ(recipientRows(company.db),
              u"C101:%1:1:%3 C102:%2:1:%3 C103:X:3: C104::3:"_s.arg(s1, s2, basecode));
    EXPECT_EQ(server(u"select basecode from favmast where member_mid = $1"_s), basecode);
    // The other server holds the request, its lines and only s1's own rows.
    EXPECT_EQ(m2.value(u"select count(*) from favmast where member_mid = $1"_s, {company.mid}),
              u"1"_s);
    EXPECT_EQ(m2.value(u"select count(*) from favdetail where favmast_member_mid = $1"_s,
                       {company.mid}),
              u"2"_s);
    EXPECT_EQ(recipientRows(m2), u"C101:%1:1:%2"_s.arg(s1, basecode));
    EXPECT_EQ(m2.value(u"select string_agg(ccode, ',') from customer where member_mid = $1"_s,
                       {company.mid}),
              u"C101"_s);
    // Each supplier, signed in, reads its own recipient row only: s1 on the other server, s2
    // on the requester's own.
    for (const auto &[mid, address] :
         {std::pair{s1, net().member2}, std::pair{s2, net().member1}}) {
        PgSession supplier(address, memberLogin(mid, address));
        EXPECT_EQ(supplier.value(u"select string_agg(aeccode || ':' || aetmid, ' ') from assest "
                                 "where aefmid = $1"_s,
                                 {company.mid}),
                  (mid == s1 ? u"C101:"_s : u"C102:"_s) + mid);
    }
    // A notice for each supplier delivered: here for both, copied there for s1.
    EXPECT_EQ(server(
                  u"select string_agg(tmid, ',' order by tmid) from usernotice where mid = $1"_s),
              QStringList({s1, s2}).join(u','));
    EXPECT_EQ(m2.value(u"select count(*) from usernotice where mid = $1 and tmid = $2 and "
                       "userdesc like '%견적의뢰서가  도착했습니다!.%'"_s,
                       {company.mid, s1}),
              u"1"_s);
    // Sent: lines and boxes locked, the title open, the send still possible for C103.
    EXPECT_EQ(w->laAsschk->text(), u"☞ 견적의뢰 발송"_s);
    EXPECT_EQ(w->laAsschk1->text(), u"(미확인)"_s);
    EXPECT_FALSE(test::entry(*w).btnDelete->isEnabled());
    EXPECT_FALSE(test::entry(*w).btnTnsItem->isEnabled());
    EXPECT_FALSE(w->btnCustSel->isEnabled());
    EXPECT_FALSE(w->edtPlaceF->isEnabled());
    EXPECT_TRUE(w->edtTitle->isEnabled());
    EXPECT_TRUE(w->btnTnsF->isEnabled());
    EXPECT_TRUE(w->btnResult->isVisibleTo(w));
    w->btnResultClick();
    EXPECT_EQ(w->Msend->count(), 2);
    EXPECT_EQ(w->Msend->item(0)->text(), u"C103 : 공급사3(서버이상)"_s);
    EXPECT_EQ(w->sSend->count(), 2);
    w->AdvGlowButton3->click();
    EXPECT_FALSE(w->plTns->isVisibleTo(w));

    // s3's server is reached now: the later send delivers C103 alone; s1's copy stays.
    ASSERT_TRUE(
        base.exec(u"update member set mserver = $2 where mid = $1"_s, {s3, net().member2Domain}));
    ASSERT_TRUE(
        m2.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {s3, net().member2Domain}));
    {
        MsgBoxScript script;
        script.answer(IDYES);
        w->btnTnsFClick();
    }
    EXPECT_EQ(recipientRows(company.db),
              u"C101:%1:1:%4 C102:%2:1:%4 C103:%3:1:%4 C104::3:"_s.arg(s1, s2, s3, basecode));
    EXPECT_EQ(recipientRows(m2), u"C101:%1:1:%3 C103:%2:1:%3"_s.arg(s1, s3, basecode));
    EXPECT_EQ(m2.value(u"select count(*) from favdetail where favmast_member_mid = $1"_s,
                       {company.mid}),
              u"2"_s);
    EXPECT_FALSE(w->btnTnsF->isEnabled());
    {
        MsgBoxScript script;
        w->btnTnsFClick();
        EXPECT_EQ(script.texts(), QStringList{u"이미 발송된 전표입니다."_s});
    }
}

TEST_F(InpFav, TwoSuppliersOnOneServerGetOneCopyWithTheirRows)
{
    writeRequest();
    ASSERT_TRUE(
        base.exec(u"update member set mserver = $2 where mid = $1"_s, {s3, net().member2Domain}));
    ASSERT_TRUE(
        m2.exec(u"insert into member(mid, mserver) values ($1, $2)"_s, {s3, net().member2Domain}));
    choose({u"C101"_s, u"C103"_s});
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->replaceRecipients());
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnTnsFClick();
    EXPECT_EQ(script.texts().value(1), u"전송이 완료 되었습니다."_s);
    EXPECT_EQ(recipientRows(m2), u"C101:%1:1:202612130001 C103:%2:1:202612130001"_s.arg(s1, s3));
    EXPECT_EQ(
        m2.value(
            u"select string_agg(ccode, ',' order by ccode) from customer where member_mid = $1"_s,
            {company.mid}),
        u"C101,C103"_s);
}

TEST_F(InpFav, WithoutMembersNothingIsSent)
{
    writeRequest();
    choose({u"C104"_s});
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->replaceRecipients());
    EXPECT_EQ(w->laFAVchk->text(), u"☞ 미등록 거래처 !"_s);
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnTnsFClick();
    EXPECT_EQ(script.texts().value(1), u"미등록거래처로 발송할 수 없습니다!"_s);
    EXPECT_EQ(server(u"select coalesce(basecode, '') from favmast where member_mid = $1"_s),
              QString());
    EXPECT_EQ(recipientRows(company.db), u"C104::3:"_s);
}

TEST_F(InpFav, DeletingAWrittenRequestTakesItsRecipientsAndLinks)
{
    writeRequest();
    choose({u"C101"_s, u"C104"_s});
    link(u"07"_s, u"20261213"_s, u"0001"_s, 1, u"11"_s, u"20261213"_s, u"0005"_s, 1);
    TfrmInpFav *w = openRequest();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->replaceRecipients());
    MsgBoxScript script;
    script.answer(IDYES);
    w->btnDeleteClick();
    for (const QString &t : {u"favmast where member_mid"_s, u"favdetail where favmast_member_mid"_s,
                             u"assest where aefmid"_s, u"relslip where rmid"_s})
        EXPECT_EQ(server(u"select count(*) from %1 = $1"_s.arg(t)), u"0"_s) << qPrintable(t);
}

TEST_F(InpFav, ViewOnlyAndAClosedDateLockTheRequest)
{
    writeRequest();
    choose({u"C101"_s});
    // A request of a closed month: the closing date is the end of October.
    ASSERT_TRUE(company.db.exec(
        u"insert into favmast(member_mid, fmscode, fmdate, fmno, fmsucode, fmchk, fmtitle) "
        "values ($1, '$$$$', '20260915', '0001', '##########', '1', '지난 견적')"_s,
        {company.mid}));
    {
        host.setMenuTag(u"mitmFav"_s, 1);
        TfrmInpFav *w = openRequest();
        ASSERT_NE(w, nullptr);
        for (QPushButton *b : {test::entry(*w).btnMastInsert, w->btnTnsF, test::entry(*w).btnDelete,
                               test::entry(*w).btnTnsItem, w->btnTnsSlip, w->btnMovSub})
            EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
        EXPECT_FALSE(w->AdvPanel36->isEnabled());
        EXPECT_TRUE(test::entry(*w).dgrdExcute->isReadOnly());
        EXPECT_FALSE(w->replaceRecipients());
        EXPECT_EQ(server(u"select count(*) from assest where aefmid = $1"_s), u"0"_s);
        MsgBoxScript script;
        (void)test::entry(*w).cdstDetail.deleteRecord();
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(server(u"select count(*) from favdetail where favmast_member_mid = $1"_s),
                  u"2"_s);
        closeMdiChild(w);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    host.setMenuTag(u"mitmFav"_s, 0);
    auto *w = open<TfrmInpFav>(u"frmInpFav"_s, u"견적의뢰서"_s);
    ASSERT_NE(w, nullptr);
    w->openAt(u"$$$$"_s, QString(), u"20260915"_s, u"0001"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"fmtitle"_s).asString(), u"지난 견적"_s);
    EXPECT_FALSE(w->AdvPanel36->isEnabled());
    EXPECT_FALSE(w->btnTnsF->isEnabled());
    EXPECT_TRUE(w->btnTnsSlip->isEnabled());
    // Closed, never sent: the status buttons show all the same.
    EXPECT_TRUE(w->btnResult->isVisibleTo(w));
}

}   // namespace
}   // namespace korvo::test
