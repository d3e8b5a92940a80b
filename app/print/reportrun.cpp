/*
 * Runs one report from form lookup to preview, printer or bare layout. pReportRun creates the form
 * and checks what its query gave, then buildHead and buildFoot turn the centre's settings, or the
 * plain request, into the specs from which the planner's items are added to the bands. Head, foot
 * and margins have to be in place before the layout step, because the pages are built from the
 * report as it stands then. The finished pages travel in the outcome, so the form can be destroyed
 * before anything is shown or printed.
 */
#include "app/print/reportrun.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun_head.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/msgbox.h"

#include <QFileInfo>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kNoDataCaption = u"출력을 취소합니다."_s;

// The common head: approvals, title, date and page number; the form's own items move down when
// the band grows.
void buildHead(report::Report &rpt, report::Band &band, const QString &title, bool fromCentre,
               const ReportCentreSettings &centre, const QString &serverDate)
{
    // Outside the centre the approval lines stay empty and the two show switches keep their
    // defaults; the planner does not consult them then and prints both date and page number.
    HeadSpec req;
    req.fromCentre = fromCentre;
    req.title = title;
    if (fromCentre) {
        req.line1 = centre.line1;
        req.line2 = centre.line2;
        req.printDate = centre.printDate;
        req.showPrintDate = centre.showPrintDate;
        req.showPageNumber = centre.showPageNumber;
    } else {
        req.printDate = serverDate;
    }
    addPlannedHead(band, req, rpt.page.body().width(), fromCentre && centre.signFirstPageOnly);
}

void buildFoot(report::Report &rpt, report::Band &band, bool fromCentre,
               const ReportCentreSettings &centre, const QString &companyName)
{
    FootSpec req;
    req.fromCentre = fromCentre;
    if (!fromCentre) {
        req.companyName = companyName;
    } else {
        req.companyName = centre.ename;
        req.isoText = centre.roisono;
        req.paperText = centre.ropsize;
        req.posIso = centre.roposiso;
        req.posName = centre.roposename;
        req.posPaper = centre.ropospsize;
        req.slots = centre.slots;
        // An empty logoFile means "no logo" to the planner, so a switched-off logo, a blank path,
        // a missing file and a folder all end the same way. The size is read here because the
        // planner places boxes without opening files.
        if (centre.logoOn && !centre.logoPath.isEmpty() && QFileInfo(centre.logoPath).isFile()) {
            req.logoFile = centre.logoPath;
            req.logoSize = report::Element::pictureFromFile(centre.logoPath).size();
        }
    }
    addPlannedFoot(band, req, rpt.page.body().width());
}

}   // namespace

ReportRunOutcome pReportRun(AppContext &ctx, const PrintRequest &request, const QString &title,
                            const QString &code, const QString &reportName, const QString &headBand,
                            const QString &footBand, QObject *owner, int mode)
{
    ReportRunOutcome outcome;
    const QString className = u"Tfrm"_s + code;
    // Held by unique_ptr, so the early returns below destroy the form as well. rpt is a plain
    // pointer obtained from the form and must not be used after form.reset().
    std::unique_ptr<PrintForm> form =
        PrintFormRegistry::instance().create(className, ctx, request, owner);
    report::Report *rpt = form ? form->findReport(reportName) : nullptr;
    if (!rpt) {
        outcome.status = ReportRunOutcome::NotRegistered;
        outcome.error =
            form ? u"출력양식 "_s + className + u"에 "_s + reportName + u" 이(가) 없습니다."_s
                 : u"출력양식 "_s + className + u" 을(를) 찾을 수 없습니다."_s;
        showError(outcome.error);
        return outcome;
    }

    // A failed query is told as such, not as an empty range.
    const PrintForm::Data data = form->printData();
    if (!data.error.isEmpty()) {
        outcome.status = ReportRunOutcome::QueryFailed;
        outcome.error = data.error;
        fMsgBox(u"출력할 자료를 읽지 못했습니다.\r\r"_s + data.error, kNoDataCaption, MB_OK);
        return outcome;
    }
    if (!data.opened || data.rows < 1) {
        outcome.status = ReportRunOutcome::NoData;
        const QString told = form->emptyMessage();
        fMsgBox(told.isEmpty() ? u"지정된 범위안에 출력할 내용이 없습니다."_s : told,
                kNoDataCaption, MB_OK);
        return outcome;
    }

    const bool fromCentre = request.gsPrtCaller == u"0";
    ReportCentreSettings centre;
    // An owner that is not a ReportCentre leaves the defaults in place: the empty margin columns
    // then become 10 mm each and the page range is the default one.
    if (fromCentre) {
        if (const auto *source = dynamic_cast<const ReportCentre *>(owner))
            centre = source->reportCentreSettings();
    }

    if (!form->hasOwnHead())
        rpt->title = title;
    // Foot and margins hang on this branch too: a report without the named head band gets neither,
    // even when its foot band exists.
    if (report::Band *head = form->hasOwnHead() ? nullptr : rpt->band(headBand)) {
        buildHead(*rpt, *head, title, fromCentre, centre,
                  request.gsPrtDate.isEmpty() ? ctx.signIn.gsServerDate : request.gsPrtDate);
        if (report::Band *foot = rpt->band(footBand))
            buildFoot(*rpt, *foot, fromCentre, centre, ctx.signIn.gsCompanyName);
        if (fromCentre) {
            // The right margin is not among the centre's options and keeps the report's own value.
            QMarginsF &m = rpt->page.marginsMm;
            m.setTop(marginOrDefault(centre.rotmargin));
            m.setLeft(marginOrDefault(centre.rolmargin));
            m.setBottom(marginOrDefault(centre.robmargin));
        }
    }
    report::PrintRange range;
    if (fromCentre) {
        const PageRange pages =
            pageRangeFor(centre.printAll, centre.printSelected, centre.fromPage, centre.toPage);
        range.fromPage = pages.first;
        range.toPage = pages.last;
        // Rounded to the nearest whole number and raised to at least one: 2.5 gives 3 copies, 0.4
        // gives 1.
        range.copies = std::max(1, int(std::lround(centre.copies)));
    }
    // Recorded before any output, so the caller also learns them when printing fails or the pages
    // are merely built.
    outcome.firstPage = range.fromPage;
    outcome.lastPage = range.toPage;
    outcome.copies = range.copies;

    outcome.document = report::ReportLayout(*rpt).run();
    form.reset();   // the form closes before the preview or print reports back

    if (mode == 1) {
        QString error;
        // On failure the outcome still carries the laid-out document along with the error text.
        if (!report::ReportPrinter::printToDefaultPrinter(*outcome.document, range, &error)) {
            outcome.status = ReportRunOutcome::Failed;
            outcome.error = error;
            showError(error);
            return outcome;
        }
        outcome.status = ReportRunOutcome::Printed;
        return outcome;
    }
    if (mode == 0) {
        // An owner that is not a widget yields a null parent here. The result of exec() is not
        // examined; the status is Previewed once it returns.
        report::ReportPreview preview(*outcome.document, qobject_cast<QWidget *>(owner));
        preview.setPrintRange(range);
        preview.exec();
        outcome.status = ReportRunOutcome::Previewed;
        return outcome;
    }
    outcome.status = ReportRunOutcome::Built;
    return outcome;
}

}   // namespace korvo
