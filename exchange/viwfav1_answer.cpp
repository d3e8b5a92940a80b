/*
 * Writes an estimate as the supplier's part of confirming a received request. writeFavAnswer gives
 * confirmReceived a callback with the supplier's inserts, so that they run inside the
 * confirmation's unit. The inserts have a fixed order, each needing the one before: customer code,
 * number drawn for that code, header, then lines under that number. The result is filled along the
 * way and trimmed at the end to what was really kept.
 */
#include "exchange/viwfav1_answer.h"

#include "exchange/confirmreceived.h"
#include "platform/data/connection.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The supplier's own writes of an answer, inside the confirmation's unit.
Result<void> viwFav1WriteEstimate(Connection &conn, const FavAnswer &a, FavAnswerResult &out,
                                  const std::function<void(int, int)> &progress)
{
    // The returned code is used from here on, not the one in a.customer, because the partner may
    // have been registered under another code meanwhile.
    auto code = registerPartnerCustomer(conn, a.requestKey.at(0), a.customer, u"2"_s, a.cdate);
    if (!code)
        return code.error();
    out.ccode = code.value();
    auto drawn = conn.query(u"select korvo_mast_seq('estmast', $1, $2, $3)"_s,
                            {a.memberId, out.ccode, a.emdate});
    if (!drawn)
        return drawn.error();
    // Pads the number to four digits: "7" becomes "0007", and a longer number stays as it is.
    out.number = drawn->text(0, 0).rightJustified(4, u'0');
    // emkumk, emvat and emtkumk start at 0, in step with the lines, whose edupr and edkumk are 0
    // too.
    auto header = conn.exec(
        u"insert into estmast (member_mid, emdate, emno, emccode, emfmid, emfscode, emfdate, "
        "emfno, emsdate, emplace, stdelicon_stdecode, stsetcon_stsecode, emtitle, emchk, "
        "emrefer1, basecode, emkumk, emvat, emtkumk) values ($1, $2, $3, $4, $5, $6, $7, $8, "
        "$9, $10, $11, $12, $13, '3', $14, $15, 0, 0, 0)"_s,
        {a.memberId, a.emdate, out.number, out.ccode, a.requestKey.at(0), a.requestKey.at(1),
         a.requestKey.at(2), a.requestKey.at(3), a.sdate, a.place, a.delicon, a.setcon, a.title,
         a.refer1, a.basecode});
    if (!header)
        return header.error();
    // The quantity travels as text and is cast back to numeric on insert, so it never passes
    // through a floating point value.
    auto lines = conn.query(
        u"select stname, stsize, stunit, icode, qty::text, remark, brand "
        "from korvo_received_lines('quotation', $1, $2, $3, $4) where stknown order by sno"_s,
        {a.requestKey.at(0), a.requestKey.at(1), a.requestKey.at(2), a.requestKey.at(3)});
    if (!lines)
        return lines.error();
    const int total = lines->rowCount();
    for (int i = 0; i < total; ++i) {
        auto material = conn.query(u"select korvo_partner_material($1, $2, $3)"_s,
                                   {lines->text(i, 0), lines->text(i, 1), lines->text(i, 2)});
        if (!material)
            return material.error();
        // Keeps a null column null in the new line instead of turning it into a text.
        const auto value = [&](int column) {
            return lines->isNull(i, column) ? QVariant() : QVariant(lines->text(i, column));
        };
        // Counts the rows kept, not the request's own numbers: if the third of four lines is
        // filtered out, the others become 1, 2 and 3.
        const QString sno = QString::number(i + 1);
        auto written = conn.exec(
            u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
            "edseq, stitem_stcode, edicode, edqty, edupr, edkumk, edremark, edchk, edbrand) "
            "values ($1, $2, $3, $4::numeric, $4::numeric, $5, $6, $7::numeric, 0, 0, $8, null, "
            "$9)"_s,
            {a.memberId, a.emdate, out.number, sno, material->text(0, 0), value(3), value(4),
             value(5), value(6)});
        if (!written)
            return written.error();
        // Reported while the unit is still open, so reaching the total does not yet mean that the
        // estimate is kept.
        if (progress)
            progress(i + 1, total);
    }
    return {};
}

}   // namespace

FavAnswerResult writeFavAnswer(Connection &conn, const FavAnswer &answer,
                               const std::function<void(int, int)> &progress)
{
    FavAnswerResult out;
    const ReceivedConfirmResult confirmed =
        confirmReceived(conn, ReceivedKind::Quotation, answer.requestKey, ReceivedAction::Answer,
                        [&]() -> Result<void> {
                            // Should the callback run more than once, an error from an earlier run
                            // must not survive.
                            out.ownError = {};
                            auto written = viwFav1WriteEstimate(conn, answer, out, progress);
                            // Kept apart from the reason text because the window compares its
                            // sqlState.
                            if (!written)
                                out.ownError = written.error();
                            return written;
                        });
    out.done = confirmed.done;
    out.already = confirmed.already;
    out.reason = confirmed.reason;
    // The callback may have set the number and code before the unit failed; clearing them keeps
    // callers from opening an estimate that does not exist.
    if (!out.done) {
        out.number.clear();
        out.ccode.clear();
    } else {
        out.ownError = {};
    }
    return out;
}

}   // namespace korvo
