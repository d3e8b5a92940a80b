// An approval line made in the approval-line window reaches the report head: the report centre
// reads the lines in use (vw_signc) and the runner draws their boxes in sdseq order.
#include "app/print/reportrun.h"
#include "master/inpsign.h"
#include "platform/data/clientdataset.h"
#include "platform/report/report.h"
#include "tests/master/master_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::MasterFixture;

namespace {

// A print form with one row and the head and foot bands the runner fills.
class OneRowForm final : public PrintForm
{
public:
    OneRowForm()
    {
        m_report.pageHeader.name = u"qbndPHead"_s;
        m_report.pageHeader.height = 95;
        m_report.pageFooter.name = u"qbndPFoot"_s;
        m_report.pageFooter.height = 30;
        m_report.detail.name = u"DetailBand1"_s;
        m_report.detail.height = 20;
        m_report.rows = report::RowSource({u"name"_s});
        m_report.rows.appendRow({u"한 줄"_s});
    }
    report::Report *findReport(const QString &name) override
    {
        return name.compare(u"qrptQ999991"_s, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    Data printData() const override { return {true, 1, {}}; }

private:
    report::Report m_report;
};

class Centre final : public QObject, public ReportCentre
{
public:
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
};

// The approver titles the report head printed, by their place in the line.
QStringList headTitles(const report::ReportDocument &doc)
{
    QStringList titles;
    for (int n = 0; n < 8; ++n) {
        for (const report::PageItem &item : doc.pages.value(0).items) {
            if (item.name == u"qlblSign01"_s + QString::number(n))
                titles.append(item.lines.join(QString()));
        }
    }
    return titles;
}

}   // namespace

TEST(InpSignReport, TheHeadPrintsTheLineInUseInItsOrder)
{
    MasterFixture f;
    auto *w = f.open<TfrmInpSign>(u"frmInpSign"_s, u"결재코드"_s);
    ASSERT_NE(w, nullptr);
    MsgBoxScript script;
    ASSERT_TRUE(w->cdstSign.append());
    w->cdstSign.fieldByName(u"sicode"_s).setValue(u"R1"_s);
    w->cdstSign.fieldByName(u"siname"_s).setValue(u"보고서결재"_s);
    ASSERT_TRUE(w->cdstSign.post().ok());
    for (const QString &title : {u"담당"_s, u"과장"_s, u"부장"_s})
        w->pnlRightDragDrop(title);
    w->N12Click(1);
    w->pnlRightDragDrop(u"사장"_s);
    ASSERT_TRUE(script.shown().isEmpty());

    auto linesInUse = [&f] {
        QStringList titles;
        for (const QStringList &r : f.company.db.query(
                 u"select sdname from vw_signc where member_mid = $1 and sicode = 'R1'"_s,
                 {f.company.mid}))
            titles.append(r.value(0));
        return titles;
    };
    const QStringList titles = linesInUse();
    EXPECT_EQ(titles, (QStringList{u"과장"_s, u"부장"_s, u"사장"_s}));

    PrintFormRegistry::instance().add(u"TfrmQ999991"_s, u"결재 시험"_s,
                                      [](AppContext &, const PrintRequest &, QObject *) {
                                          return std::make_unique<OneRowForm>();
                                      });
    Centre centre;
    centre.settings.line1.ticked = true;
    centre.settings.line1.titles = titles;
    centre.settings.printDate = u"20261213"_s;
    PrintRequest request;
    request.gsPrtCaller = u"0"_s;
    const ReportRunOutcome outcome =
        pReportRun(f.company.ctx, request, u"결재 시험"_s, u"Q999991"_s, u"qrptQ999991"_s,
                   u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
    ASSERT_EQ(outcome.status, ReportRunOutcome::Built);
    ASSERT_TRUE(outcome.document.has_value());
    EXPECT_EQ(headTitles(*outcome.document), titles);

    // A line out of use is not offered to the prints.
    w->mnlUseNClick();
    EXPECT_TRUE(linesInUse().isEmpty());
}
