/*
 * Reads a member's print options for one report from the database and applies them to a report's
 * title, margins, head and foot. The reading half stops at the first failed query and hands back
 * its error. The drawing half makes no queries: it copies the options into a head and a foot spec
 * and leaves the placement to the shared planners. SlipPrintOptions is the link between the two,
 * so a caller reads first and prints afterwards.
 */
#include "app/print/reportrun_slip.h"

#include "app/print/reportrun_head.h"
#include "platform/data/connection.h"
#include "platform/report/report.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Result<QStringList> slipPrintApprovers(Connection &conn, const QString &memberId,
                                       const QString &lineCode)
{
    // A blank code means the line is not in use, so the empty list is a success and no query is
    // sent.
    if (lineCode.trimmed().isEmpty())
        return QStringList();
    auto r = conn.query(u"select sdname from vw_signc where member_mid = $1 and sicode = $2 "
                        "order by sdseq"_s,
                        {memberId, lineCode});
    if (!r)
        return r.error();
    QStringList names;
    for (int i = 0; i < r->rowCount(); ++i)
        names.append(r->text(i, 0));
    return names;
}

}   // namespace

Result<SlipPrintOptions> readSlipPrintOptions(Connection &conn, const QString &memberId,
                                              const QString &reportId)
{
    SlipPrintOptions o;
    auto r = conn.query(u"select rotitle, rosicode1, rosicode2, roisono, ropsize, roposiso, "
                        "ropospsize, roposename, rotmargin, rolmargin, robmargin "
                        "from rptoptions where member_mid = $1 and rptinfo_ricode = $2"_s,
                        {memberId, reportId});
    if (!r)
        return r.error();
    if (r->rowCount() > 0) {
        o.found = true;
        // Values are taken by column index, so these pointers must stay in the order of the select
        // list, and the loop bound must equal their number.
        QString *columns[] = {&o.rotitle,   &o.rosicode1, &o.rosicode2,  &o.roisono,
                              &o.ropsize,   &o.roposiso,  &o.ropospsize, &o.roposename,
                              &o.rotmargin, &o.rolmargin, &o.robmargin};
        for (int c = 0; c < 11; ++c)
            *columns[c] = r->text(0, c).trimmed();
    } else {
        // Without an option row only the title is filled. The line codes stay empty, so both
        // approver lookups below return at once with no names.
        auto info = conn.query(u"select riname from rptinfos where ricode = $1"_s, {reportId});
        if (!info)
            return info.error();
        if (info->rowCount() > 0)
            o.rotitle = info->text(0, 0).trimmed();
    }
    auto line1 = slipPrintApprovers(conn, memberId, o.rosicode1);
    if (!line1)
        return line1.error();
    auto line2 = slipPrintApprovers(conn, memberId, o.rosicode2);
    if (!line2)
        return line2.error();
    o.approvers1 = line1.value();
    o.approvers2 = line2.value();
    return o;
}

void pPrintSlip(report::Report &rpt, const QString &headBand, const QString &footBand,
                const SlipPrintOptions &options, const QString &serverDate,
                const QString &companyName)
{
    rpt.title = options.rotitle;
    // Margins first: the head spans the body between them.
    QMarginsF &m = rpt.page.marginsMm;
    m.setTop(marginOrDefault(options.rotmargin));
    m.setLeft(marginOrDefault(options.rolmargin));
    m.setBottom(marginOrDefault(options.robmargin));
    const qreal width = rpt.page.body().width();
    // A null band skips only its own half; title and margins have been applied by then.
    if (report::Band *head = rpt.band(headBand)) {
        HeadSpec wanted;
        wanted.fromCentre = true;   // approval lines and title placement as the centre draws them
        // The code alone decides the tick: a code for which no approvers were found still gives a
        // ticked line, with no titles.
        wanted.line1 = {!options.rosicode1.isEmpty(), options.approvers1};
        wanted.line2 = {!options.rosicode2.isEmpty(), options.approvers2};
        wanted.title = options.rotitle;
        wanted.printDate = serverDate;
        addPlannedHead(*head, wanted, width, false);
    }
    if (report::Band *foot = rpt.band(footBand)) {
        FootSpec wanted;
        // The slots keep their defaults, all three ticked, and logoFile stays empty, which means
        // no logo.
        wanted.fromCentre = true;
        wanted.companyName = companyName;
        wanted.isoText = options.roisono;
        wanted.paperText = options.ropsize;
        wanted.posIso = options.roposiso;
        wanted.posName = options.roposename;
        wanted.posPaper = options.ropospsize;
        addPlannedFoot(*foot, wanted, width);
    }
}

}   // namespace korvo
