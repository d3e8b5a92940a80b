/*
 * Turns a print request into the settings of one statement run, either from the entry window's own
 * keys or from the report centre's period. statementRunFor finds out whether the owner is the
 * centre and passes its choices on to statementRun.
 */
#include "reports/statement_request.h"

#include "app/print/reportrun.h"

using namespace Qt::StringLiterals;

namespace korvo {

StatementRun statementRun(const PrintRequest &request, const ReportCentreChoices *centre)
{
    StatementRun run;
    run.fromWindow = request.gsPrtCaller == u"1"_s;
    run.buyerNames = request.gsPrtOption == u"1"_s;
    run.copyCaption = request.gsPrtCopyKind == u"0"_s ? u"(공급받는자용)"_s : u"(공급자용)"_s;
    if (run.fromWindow) {
        // One statement is a period whose two ends are equal.
        run.fromDateNo = run.toDateNo = request.gsPrtDateNo.trimmed();
        run.scode = request.gsPrtScode.trimmed();
        run.ccode = request.gsPrtCcode.trimmed();
        run.byLineNumber = request.gsPrtSort == u"0"_s;
        run.siteName = request.gsPrtSiteName;
        return run;
    }
    run.byLineNumber = true;
    if (centre) {
        run.fromDateNo = centre->fromDateNo.trimmed();
        run.toDateNo = centre->toDateNo.trimmed();
        run.siteFromStatement = centre->siteNameInRemark;
    }
    return run;
}

StatementRun statementRunFor(const PrintRequest &request, QObject *owner)
{
    // An owner that is null or no ReportCentreInput casts to null; the run then has no period
    // unless gsPrtCaller is "1".
    const auto *centre = dynamic_cast<const ReportCentreInput *>(owner);
    const ReportCentreChoices choices =
        centre ? centre->reportCentreChoices() : ReportCentreChoices{};
    return statementRun(request, centre ? &choices : nullptr);
}

}   // namespace korvo
