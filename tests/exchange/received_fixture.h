#pragma once
// Documents that member a (member server 1) sends: an order, a statement and a request for
// quotation, addressed to c on the same server or to b on member server 2, with a photo on the
// order's and the request's first line. c acts as its own role (`asC`). Builds on the copy
// fixture's members and rows (a's materials M1..M4, cost items I1, I2, warehouse S2).
#include "platform/data/connection.h"
#include "tests/support/partnercopy_fixture.h"

#include <memory>

namespace korvo::test {

class ReceivedFixture : public PartnerCopyFixture
{
protected:
    void SetUp() override
    {
        PartnerCopyFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m1.exec(u"insert into subconst(site_member_mid, site_scode, sucode, suname) "
                            "values ($1, 'S2', 'SU1', '골조공사')"_s,
                            {a}))
            << qPrintable(m1.error());
        ASSERT_TRUE(openAsMember(asC, c, net().member1));
    }

    // a's order S2/20261210/0001 to `to` in state `state`: line 1 M1/I1 with a photo, line 2
    // M2/I2, line 3 a material and cost item a has no rows of (M9, I9).
    void writeOrder(const QString &to, const QString &state = u"1"_s)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into ordmast(site_member_mid, site_scode, omdate, omno, omsucode, omccode,
                                ommid, omchk, omkumk, omvat, omtkumk)
            values ($1, 'S2', '20261210', '0001', 'SU1', 'C1', $2, $3, 6000, 600, 6600))"_s,
                            {a, to, state}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into orddetail(ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                  ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty,
                                  odupr, odkumk, odremark)
            values ($1, 'S2', '20261210', '0001', 1, 1, 'M1', 'I1', 2.5, 1000, 2500, 'O''Neil "A"'),
                   ($1, 'S2', '20261210', '0001', 2, 7, 'M2', 'I2', 1, 1500, 1500, null),
                   ($1, 'S2', '20261210', '0001', 3, 3, 'M9', 'I9', 2, 1000, 2000, null))"_s,
                            {a}))
            << qPrintable(m1.error());
        writePhoto(u"11"_s, u"ffd8ff01"_s);
    }

    // Sends a's order S2/20261210/0001 to `to` as its send dialog does: the order as written
    // ("3") goes with `sent` ("1" with prices, "5" without), which the send sets.
    korvo::PartnerCopyResult sendOrderAs(const QString &to, const QString &sent)
    {
        if (!m1.exec(u"update ordmast set omchk = '3' where site_member_mid = $1"_s, {a}))
            return {false, false, m1.error()};
        return korvo::copyToPartner(conn, state, korvo::PartnerDocKind::PurchaseOrder,
                                    {u"S2"_s, u"20261210"_s, u"0001"_s}, to,
                                    korvo::SendChoice{.state = sent,
                                                      .resend = false,
                                                      .site = {},
                                                      .userId = {},
                                                      .date = {}});
    }

    // A photo of line 1 of a's order ("11") or request ("07").
    void writePhoto(const QString &kind, const QString &hex)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into itemphoto(member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq, ipphoto)
            values ($1, $2, 'S2', '20261210', '0001', 1, 1, decode($3, 'hex'))
            on conflict (member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq)
            do update set ipphoto = excluded.ipphoto)"_s,
                            {a, kind, hex}))
            << qPrintable(m1.error());
    }

    // a's request for quotation S2/20261210/0001 with two lines (M1, and M9 unknown), its
    // recipient row for `to` in state `state`.
    void writeRequest(const QString &to, const QString &state = u"1"_s)
    {
        ASSERT_TRUE(m1.exec(uR"(
            insert into favmast(member_mid, fmscode, fmdate, fmno, fmsucode, fmtitle)
            values ($1, 'S2', '20261210', '0001', 'SU1', '견적 의뢰')
            )"_s,
                            {a}));
        ASSERT_TRUE(m1.exec(uR"(
            insert into favdetail(favmast_member_mid, favmast_fmscode, favmast_fmdate,
                                  favmast_fmno, fdsno, fdseq, stitem_stcode, fdicode, fdqty,
                                  fdudate)
            values ($1, 'S2', '20261210', '0001', 1, 1, 'M1', 'I1', 5, '20261220'),
                   ($1, 'S2', '20261210', '0001', 2, 2, 'M9', null, 6, '20261221'))"_s,
                            {a}))
            << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(uR"(
            insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aechk)
            values ($1, 'S2', '20261210', '0001', 'C1', $2, $3))"_s,
                            {a, to, state}))
            << qPrintable(m1.error());
        writePhoto(u"07"_s, u"ffd8ff07"_s);
    }

    // The rows of `sql` run as c: columns joined by "|", rows by "\n", NULL as "-"; a refusal
    // as "error " and its SQLSTATE.
    QString asCRows(const QString &sql, const QVariantList &params = {})
    {
        auto rows = asC.query(sql, params);
        if (!rows)
            return u"error "_s + rows.error().sqlState;
        QStringList lines;
        for (int r = 0; r < rows->rowCount(); ++r) {
            QStringList cols;
            for (int col = 0; col < rows->columnCount(); ++col)
                cols << (rows->isNull(r, col) ? u"-"_s : rows->text(r, col));
            lines << cols.join(u'|');
        }
        return lines.join(u'\n');
    }

    korvo::Connection asC{gateSettings()};
};

}   // namespace korvo::test
