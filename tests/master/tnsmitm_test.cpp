// Copying a partner's handled materials: the company (on member server 1) buys from customer
// C001, behind which stands member `partner` with its materials on member server 2.
#include "master/inpmeitem.h"
#include "master/tnsmitm.h"
#include "platform/data/connection.h"
#include "platform/data/queryresult.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "tests/master/master_fixture.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;
using korvo::test::whenModalOpen;

namespace {

// The partner: central rows on the base server (its server korvo-m2, or none), its member row
// and materials on member server 2; C001 carries its business number, C002 a number no member
// has, C003 the number of a member without a server. Everything goes again at the end.
struct Partners
{
    MasterFixture &f;
    QString partner = uniqueId(u"PT"_s);
    QString homeless = uniqueId(u"PH"_s);
    QString cno = uniqueId(u"cno-"_s, 12);
    QString nobodyCno = uniqueId(u"cnx-"_s, 12);
    QString homelessCno = uniqueId(u"cnh-"_s, 12);
    PgSession base{net().base};
    PgSession m2{net().member2};

    Partners(MasterFixture &fixture, const QString &mopen)
        : f(fixture)
    {
        const QString mid = f.company.mid;
        ok = base.exec(u"insert into member(mid, mchk, mserver) values ($1, '0', 'korvo-m2'), "
                       "($2, '0', null)"_s,
                       {partner, homeless})
             && base.exec(u"insert into enter(member_mid, ecode, eno, ename) values "
                          "($1, '00', $2, '튼튼자재'), ($3, '00', $4, '떠돌이상사')"_s,
                          {partner, cno, homeless, homelessCno})
             && m2.exec(u"insert into member(mid, mserver, mopen) values ($1, 'korvo-m2', $2)"_s,
                        {partner, mopen})
             && m2.exec(
                 u"insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, "
                 "stunit, macode, mesupr, meupr6, megcode1) values "
                 "($1, '000000000011', '010', '시멘트', '40kg', '포', 'M01', 5100, 5600, '01'), "
                 "($1, '000000000012', '010', '백시멘트', null, '포', 'M02', 7000, null, '01'), "
                 "($1, '000000000013', '020', '시멘트벽돌', '190mm', '장', null, 90, 95, '02'), "
                 "($1, '000000000014', '020', '모래', '1㎥', '㎥', 'M04', 28000, null, '03')"_s,
                 {partner})
             && f.company.db.exec(
                 u"update customer set cno = case ccode when 'C001' then $2 else $3 end "
                 "where member_mid = $1"_s,
                 {mid, cno, nobodyCno})
             && f.company.db.exec(u"insert into customer(member_mid, ccode, cno, cname) values "
                                  "($1, 'C003', $2, '떠돌이상사')"_s,
                                  {mid, homelessCno});
    }
    ~Partners()
    {
        m2.exec(u"delete from meitem where member_mid = $1"_s, {partner});
        m2.exec(u"delete from member where mid = $1"_s, {partner});
        for (const QString &m : {partner, homeless}) {
            base.exec(u"delete from enter where member_mid = $1"_s, {m});
            base.exec(u"delete from member where mid = $1"_s, {m});
        }
    }
    bool ok = false;
};

// The company's materials added after the fixture's three: code, name, size, unit, standard
// code, class and first price.
QStringList copied(MasterFixture &f)
{
    return f.column(u"select concat_ws('|', stitem_stcode, stname, coalesce(stsize, ''), "
                    "coalesce(stunit, ''), coalesce(macode, ''), meicode, mesupr, megcode1) "
                    "from meitem where member_mid = $1 and stitem_stcode > '000000000003' "
                    "order by 1"_s);
}

// Rows of the partner list as the company's session reads them.
QStringList partnerItems(MasterFixture &f, const QString &ccode, const QString &search,
                         QString *sqlState = nullptr)
{
    auto rows = f.company.ctx.SQLConnection.query(
        u"select concat_ws('|', stname, coalesce(stsize, ''), coalesce(macode, ''), mesupr, meupr6) "
        "from korvo_partner_items($1, $2)"_s,
        {ccode, search});
    if (!rows.ok()) {
        if (sqlState)
            *sqlState = rows.error().sqlState;
        return {u"error: "_s + rows.error().message};
    }
    QStringList out;
    for (int r = 0; r < rows->rowCount(); ++r)
        out.append(rows->text(r, 0));
    return out;
}

}   // namespace

TEST(TnsMitm, PartnerWithOpenPricesGivesItsPrices)
{
    MasterFixture f;
    ASSERT_NE(f.company.address, net().member2);
    Partners p(f, u"0"_s);
    ASSERT_TRUE(p.ok) << p.base.error().toStdString() << p.m2.error().toStdString()
                      << f.company.db.error().toStdString();
    EXPECT_EQ(partnerItems(f, u"C001"_s, u"시멘트"_s),
              (QStringList{u"백시멘트||M02|7000"_s, u"시멘트|40kg|M01|5100|5600"_s,
                           u"시멘트벽돌|190mm||90|95"_s}));
}

TEST(TnsMitm, PartnerWithoutOpenPricesAndRefusals)
{
    MasterFixture f;
    Partners p(f, u"1"_s);
    ASSERT_TRUE(p.ok);
    // The materials come, their prices do not.
    EXPECT_EQ(partnerItems(f, u"C001"_s, u"시멘트"_s),
              (QStringList{u"백시멘트||M02"_s, u"시멘트|40kg|M01"_s, u"시멘트벽돌|190mm|"_s}));

    const struct
    {
        QString ccode;
        QString state;
    } refusals[] = {
        {u"ZZZZ"_s, u"KR001"_s},   // not one of the company's customers
        {u"C002"_s, u"KR002"_s},   // no member behind it
        {u"C003"_s, u"KR003"_s},   // a member without a server
    };
    for (const auto &r : refusals) {
        QString state;
        partnerItems(f, r.ccode, u"시멘트"_s, &state);
        EXPECT_EQ(state, r.state) << r.ccode.toStdString();
    }
    // The receiving end answers the servers only, not a member's session.
    auto direct =
        f.company.ctx.SQLConnection.query(u"select * from korvo_peer_member_items($1, '')"_s,
                                          {p.partner});
    EXPECT_FALSE(direct.ok());
}

TEST(TnsMitm, CopiesFoundAndMarkedMaterialsOnce)
{
    MasterFixture f;
    Partners p(f, u"0"_s);
    ASSERT_TRUE(p.ok);
    TfrmTnsMitm w(f.company.ctx, f.host);
    ASSERT_TRUE(w.FormCreate().ok());
    int refreshed = 0;
    QObject::connect(&w, &TfrmTnsMitm::materialsCopied, [&] { ++refreshed; });
    MsgBoxScript script;

    w.btnSearchClick();
    w.edtCustCode->setText(u"C001"_s);
    EXPECT_EQ(w.edtCustName->text(), u"대한건설"_s);
    w.btnSearchClick();
    w.btnAllClick();
    EXPECT_EQ(boxes(script), (QStringList{u"입력오류|검색할 거래처를 입력 해주세요"_s,
                                          u"입력오류|검색할 자재를 입력해주세요"_s,
                                          u"작업 오류|선택된 자재가 없습니다."_s}));

    // Customers that cannot give a list say why.
    script.clear();
    w.edtSearch->setText(u"시멘트"_s);
    w.edtCustCode->setText(u"C002"_s);
    w.btnSearchClick();
    w.edtCustCode->setText(u"C003"_s);
    w.btnSearchClick();
    EXPECT_EQ(boxes(script),
              (QStringList{u"|거래처가 회원사가 아니어서 자재를 가져올 수 없습니다."_s,
                           u"|거래처의 서버 정보가 없어 자재를 가져올 수 없습니다."_s}));
    EXPECT_FALSE(w.cdstCuitem.isActive());

    script.clear();
    w.edtCustCode->setText(u"C001"_s);
    w.btnSearchClick();
    ASSERT_EQ(w.cdstCuitem.recordCount(), 3);   // 백시멘트, 시멘트, 시멘트벽돌
    // Only the third row is marked: 시멘트벽돌.
    w.grdCuitem->clearSelection();
    w.grdCuitem->selectionModel()->select(w.grdCuitem->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    script.answer(IDYES);
    w.btnSelClick();
    EXPECT_EQ(boxes(script).mid(1),
              (QStringList{u"거래처자재 이송|선택된 거래처자재를 이송하시겠습니까?"_s,
                           u"전송 완료|전송이 완료되었습니다."_s}));
    EXPECT_EQ(copied(f), QStringList{u"000000000004|시멘트벽돌|190mm|장||000"_s});

    // All found: 시멘트 40kg/포 is the company's own already, 시멘트벽돌 was copied; only the
    // partner's name, size, unit and standard code come along, never its prices or classes.
    script.clear();
    script.answer(IDYES);
    w.btnAllClick();
    EXPECT_EQ(boxes(script).value(0),
              u"거래처자재 이송|조회된 거래처의 회원자재를 이송하시겠습니까?"_s);
    const QStringList once{u"000000000004|시멘트벽돌|190mm|장||000"_s,
                           u"000000000005|백시멘트||포|M02|000"_s};
    EXPECT_EQ(copied(f), once);
    EXPECT_EQ(refreshed, 2);

    // Again: nothing new, a size stored empty matches an empty one.
    script.answer(IDYES);
    w.btnAllClick();
    EXPECT_EQ(copied(f), once);
}

TEST(TnsMitm, CopyFromTheMaterialsWindowRefreshesItsList)
{
    MasterFixture f;
    Partners p(f, u"1"_s);
    ASSERT_TRUE(p.ok);
    auto *w = f.open<TfrmInpMeitem>(u"frmInpMeitem"_s, u"취급자재관리"_s);
    ASSERT_NE(w, nullptr);
    w->setEditMode();
    MsgBoxScript script;
    bool opened = false;
    whenModalOpen([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmTnsMitm *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        opened = true;
        dialog->edtCustCode->setText(u"C001"_s);
        dialog->edtSearch->setText(u"백시"_s);
        dialog->btnSearchClick();
        script.answer(IDYES);
        dialog->btnAllClick();
        dialog->btnClose->click();
    });
    w->bbtnTnsMitmClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(korvo::test::materialNames(w->cdstMeItem),
              (QStringList{u"모래"_s, u"백시멘트"_s, u"시멘트"_s, u"철근"_s}));
}
