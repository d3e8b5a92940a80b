#pragma once
// A supplier company (the test's Company, on member server 1 or 2) and requester a of the
// received-document fixture on member server 1, which asks the supplier for a quotation:
// request S2/20261210/0001 "철근 자재 견적 의뢰" with lines M1, M9 (a material a has no row of)
// and M2, delivered (copied to the supplier's server when that is the other one).
#include "app/core/appcontext.h"
#include "app/kit/titledlg.h"
#include "app/print/printchoice.h"
#include "exchange/forms.h"
#include "tests/exchange/received_fixture.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace korvo::test {

class ViwFav1Fixture : public ReceivedFixture
{
protected:
    // The supplier on the second server (the requester's other server) or on the requester's.
    void makeSupplier(bool otherServer)
    {
        Company::Options o;
        o.secondServer = otherServer;
        o.serverDate = u"20261214"_s;
        supplier = std::make_unique<Company>(o);
        ASSERT_TRUE(supplier->ok());
        host = std::make_unique<FakeHost>(supplier->ctx);
        registerExchangeForms(host->forms());
        host->show();
    }

    // a's request to the supplier, delivered.
    void sendRequest(const QString &title = u"철근 자재 견적 의뢰"_s)
    {
        writeRequest(supplier->mid, u"1"_s);
        ASSERT_TRUE(m1.exec(uR"(
            insert into favdetail(favmast_member_mid, favmast_fmscode, favmast_fmdate,
                                  favmast_fmno, fdsno, fdseq, stitem_stcode, fdicode, fdqty,
                                  fdremark, fdbrand)
            values ($1, 'S2', '20261210', '0001', 3, 3, 'M2', 'I2', 7.5, 'O''Neil "따옴표"', '대한제강'))"_s,
                            {a}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            update favmast set fmplace = '부산 현장', fmsdate = '20261230', fmrefer1 = '야간 납품',
                   stdelicon_stdecode = 'D1', stsetcon_stsecode = 'S1', basecode = '202612100001'
             where member_mid = $1)"_s,
                            {a}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            update assest set aetitle = $2, aeedate = '20261220', basecode = '202612100001'
             where aefmid = $1)"_s,
                            {a, title}))
            << qPrintable(m1.error());
        if (supplier->address != net().member1) {
            const auto sent = copyToPartner(conn, state, PartnerDocKind::Quotation,
                                            {u"S2"_s, u"20261210"_s, u"0001"_s}, supplier->mid);
            ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        }
    }

    // The recipient row's state at the requester's and at the supplier's: "1/1".
    QString sides()
    {
        const QString sql = u"select coalesce(string_agg(aechk, ','), '-') from assest "
                            "where aefmid = $1 and aetmid = $2"_s;
        return m1.value(sql, {a, supplier->mid}) + u"/"_s
               + supplier->db.value(sql, {a, supplier->mid});
    }

    // The supplier's estimates and lines as text.
    QString estimates()
    {
        return supplier->db.value(uR"(
            select coalesce(string_agg(concat_ws('|', emdate, emno, emccode, emfmid = $2, emfscode,
                   emfdate, emfno, emsdate, emplace, stdelicon_stdecode, stsetcon_stsecode,
                   emtitle, emchk, emrefer1, basecode), ';' order by emdate, emno), '')
              from estmast where member_mid = $1)"_s,
                                  {supplier->mid, a});
    }
    QString estimateLines()
    {
        return supplier->db.value(uR"(
            select coalesce(string_agg(concat_ws('|', d.edsno, d.edseq, m.stname, m.stsize,
                   m.stunit, d.edicode, d.edqty, d.edupr, d.edkumk, coalesce(d.edremark, '-'),
                   coalesce(d.edbrand, '-')), ';' order by d.edsno), '')
              from estdetail d
              left join meitem m on m.member_mid = d.estmast_member_mid
                   and m.stitem_stcode = d.stitem_stcode
             where d.estmast_member_mid = $1)"_s,
                                  {supplier->mid});
    }

    // Runs `act` on the code dialog once it shows (from inside its modal loop).
    static void whenCodeDialogOpen(std::function<void(TfrmHlpTitle *)> act)
    {
        QTimer::singleShot(0, qApp, [act] {
            if (auto *d = dynamic_cast<TfrmHlpTitle *>(findOpenDialog(u"frmHlpTitle"_s)))
                act(d);
            else
                whenCodeDialogOpen(act);
        });
    }
    static void typeCode(const QString &code)
    {
        whenCodeDialogOpen([code](TfrmHlpTitle *d) {
            d->edtTitle->setText(code);
            d->AdvGlowButton1->click();
        });
    }

    void TearDown() override
    {
        host.reset();
        if (supplier)
            PgSession(supplier->address)
                .exec(u"delete from assest where aefmid = $1 or aetmid = $1"_s, {supplier->mid});
        supplier.reset();
    }

    std::unique_ptr<Company> supplier;
    std::unique_ptr<FakeHost> host;
};

}   // namespace korvo::test
