// Runs of the report output centre: preview and print through the report runner, the material
// search panel of the price lists, and the workbook of the delivery lines.
#include "reports/rptopt.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "platform/data/connection.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/loadmsg.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workbookexport.h"
#include "reports/statement_data.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kRptCaption = u"보고서 출력"_s;

}   // namespace

// Takes a snapshot of the option boxes at the time of the call. Zero rows, linked statements and
// materials first count as chosen only while their group is shown in m_vis. The other radio
// choices are read from their group whether it is shown or not, so what a hidden group holds still
// goes out.
ReportCentreChoices TfrmRptOpt::reportCentreChoices() const
{
    const RptPeriodText t = periodText();
    ReportCentreChoices c;
    c.fromDateNo = t.fromKey();
    c.toDateNo = t.toKey();
    c.fromYYYY = t.fromYYYY;
    c.fromMM = t.fromMM;
    c.fromDD = t.fromDD;
    c.fromNo = t.fromNo;
    c.toYYYY = t.toYYYY;
    c.toMM = t.toMM;
    c.toDD = t.toDD;
    c.toNo = t.toNo;
    c.siteNameInRemark = rgrpTaxgubn1->itemIndex() == 0;
    // gsNameCode is the text kept by the click handler in connectEvents, "0" for "명칭순".
    // exportDeliveryLines asks the radio group itself, so code that sets the group must keep the
    // two in step.
    c.nameOrder = gsNameCode == u"0";
    c.zeroRowsHidden = m_vis.kumk0 && rgrpKumk0->itemIndex() == 0;
    c.chosenMaterialsOnly = rgrpItem->itemIndex() == 1;
    c.purchaseSide = rgrpTaxgubn->itemIndex() == 1;
    c.linkedStatements = m_vis.sup1 && rgrpSup1->itemIndex() == 0;
    c.zeroBalance = rgrpadj->itemIndex();
    c.materialsFirst = m_vis.supGubn && rgrpSupGubn->itemIndex() == 0;
    c.totalKind = currentKey().t;
    // The trimmed text runFromPanel stored, not what the search box holds now.
    c.searchText = m_searchText;
    return c;
}

// A report shows the documents of its windows: a user without access to one of them (Tag 2)
// neither previews, prints nor exports it; view-only users do.
bool TfrmRptOpt::refusedByRights() const
{
    const bool purchase = m_vis.taxgubn && rgrpTaxgubn->itemIndex() == 1;
    const bool linked = m_vis.sup1 && rgrpSup1->itemIndex() == 0;
    // The first refusal ends the loop, so the user is not asked about the remaining windows.
    for (const RptRight &right : rptRights(currentKey(), purchase, linked))
        if (refusedByRight(m_host, right.menuEntry, right.caption))
            return true;
    return false;
}

void TfrmRptOpt::runButton(int mode)
{
    (void)runReport(mode);
}

// Checks in turn the chosen report, the rights, the period and the logo, then starts the run. An
// empty result means that nothing ran from here: a check failed, or the search panel opened and
// runFromPanel carries on.
std::optional<ReportRunOutcome> TfrmRptOpt::runReport(int mode)
{
    const RptCatalogueRow *row = currentReport();
    if (!row || !m_option) {
        fMsgBox(u"출력할 양식을 선택하십시오."_s, kRptCaption, MB_OK);
        return std::nullopt;
    }
    // Stands before the rights and period checks, so the boxes are stored even when the run is
    // then refused.
    storeBoundBoxes();
    if (refusedByRights())
        return std::nullopt;
    // The keys are compared whole, number included: from 2024-05-31 no. 1 gives "202405310001",
    // which lies after "202405019999", so the run stops. Equal keys pass.
    if (rptPeriodReversed(periodText())) {
        fMsgBox(u"작업기간을 확인하십시오."_s, kRptCaption, MB_OK);
        return std::nullopt;
    }
    const QString logo = edtElogo->text().trimmed();
    // The logo file is examined only when its box is ticked and a path is given. A tick with an
    // empty path does not hold up the run.
    if (chkElogo->isChecked() && !logo.isEmpty()) {
        const QString problem = logoProblem(logo);
        if (!problem.isEmpty()) {
            fMsgBox(problem + u"\r"_s + logo, u"파일 크기 확인"_s, MB_OK);
            return std::nullopt;
        }
    }
    // This group needs a material text first. The mode travels with the panel, and the panel's
    // button later starts the run.
    if (row->key.c == u"1" && row->key.g == u"02") {
        showSearchPanel(mode);
        return std::nullopt;
    }
    const QString code = rptFormCode(row->key, row->risource, m_vis, radios());
    const QString title = dedtTitle->text();
    return runNow(mode, code, title + (mode == 1 ? u"_프린터 출력."_s : u"_미리보기."_s));
}

// The common end of both ways into a run, from the buttons and from the search panel. It makes no
// checks of its own, so callers must have done them. Without a current row the slip kind is simply
// left empty.
std::optional<ReportRunOutcome> TfrmRptOpt::runNow(int mode, const QString &code,
                                                   const QString &loadText)
{
    const RptCatalogueRow *row = currentReport();
    PrintRequest request;
    request.gsPrtCaller = u"0"_s;
    request.gsPrtOption = u"0"_s;
    request.gsPrtCopyKind = rptCopyKind(m_vis, rgrpgubn2->itemIndex());
    request.gsPrtKind = row ? rptSlipKind(row->key) : QString();
    request.gsPrtSort = u"0"_s;   // the centre prints statements and estimates in input order
    request.gsPrtDate = reportCentreSettings().printDate;
    ReportRunOutcome outcome;
    {
        // The inner block ends the loading notice as soon as the run returns, before the closing
        // step below.
        LoadingScope loading(this, loadText);
        outcome = pReportRun(m_ctx, request, dedtTitle->text(), code, u"qrpt"_s + code,
                             u"qbndPHead"_s, u"qbndPFoot"_s, this, mode);
    }
    // The form is closed by now; a list form may have a closing step on the centre.
    closeListReport(code, *this);
    return outcome;
}

void TfrmRptOpt::clearMaterialSearch()
{
    edtSearch->clear();
    hideSearchPanel();
}

// Locks or frees both columns and the four bottom buttons, "작업종료" included. The search panel is a
// child of the window itself and not of the columns, so it stays usable while they are locked.
void TfrmRptOpt::enableForPanel(bool enabled)
{
    // The columns are found by the object names given in buildUi. A renamed column would be
    // skipped without a word and stay open to clicks behind the panel.
    for (const char *name : {"pnlLeft", "pnlRight"})
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(enabled);
    for (QPushButton *b : {tbtnExcel, tbtnPreview, tbtnPrint, tbtnExit})
        b->setEnabled(enabled);
}

void TfrmRptOpt::showSearchPanel(int mode)
{
    m_panelMode = mode;
    enableForPanel(false);
    // The caption also carries the mode: runFromPanel compares it with "프린터출력", so the wording
    // must stay the same in both places.
    AdvGlowButton5->setText(mode == 1 ? u"프린터출력"_s : u"미리보기"_s);
    pnlSel->move(233, 200);
    pnlSel->show();
    pnlSel->raise();
    edtSearch->setFocus();
}

void TfrmRptOpt::hideSearchPanel()
{
    pnlSel->hide();
    enableForPanel(true);
}

// Runs the report for the text in the search panel. A mode of 0 or more is used as given. A
// negative one is read from the button: with -1 and the caption "프린터출력" it becomes 1, with "미리보기"
// 0.
std::optional<ReportRunOutcome> TfrmRptOpt::runFromPanel(int mode)
{
    m_searchText = edtSearch->text().trimmed();
    // Closed before the question below, so the centre is unlocked again even when the user answers
    // no.
    hideSearchPanel();
    // An empty text stands for all materials, which can be a long list, so it has to be confirmed.
    // With a text the question is not reached.
    if (m_searchText.isEmpty()
        && fMsgBox(u"모두 출력하시겠습니까?"_s, u"모든 자재를 선택하셨습니다."_s, MB_YESNO)
               != IDYES)
        return std::nullopt;
    // Row and rights are asked once more, but period and logo are not: on the way through the
    // button runReport has checked them, and the columns were locked from then on.
    const RptCatalogueRow *row = currentReport();
    if (!row || refusedByRights())
        return std::nullopt;
    const QString caption = AdvGlowButton5->text();
    const int runMode = mode >= 0 ? mode : caption == u"프린터출력"_s ? 1 : 0;
    return runNow(runMode, row->risource, dedtTitle->text() + u"_"_s + caption);
}

// Reads the delivery lines of the period, lays them out in the hidden grid and hands that to the
// workbook export. The result is what the export returned, or empty when the user declined, a
// check failed or there was nothing to write.
QString TfrmRptOpt::exportDeliveryLines()
{
    if (refusedByRights()
        || fMsgBox(u"해당 조건의 자료를 엑셀로 저장 하시겠습니까?"_s, u"엑셀저장"_s, MB_YESNO)
               != IDYES)
        return {};
    storeBoundBoxes();
    const RptPeriodText period = periodText();
    if (rptPeriodReversed(period)) {
        fMsgBox(u"작업기간을 확인하십시오."_s, kRptCaption, MB_OK);
        return {};
    }
    Connection &conn = m_host.SQLConnection();
    const QString &member = m_ctx.signIn.gsMemberId;
    auto lines = readRptDeliveryLines(conn, member, m_ctx.signIn.gsUserId, period.fromKey(),
                                      period.toKey(), rgrpNameCode->itemIndex() == 0,
                                      m_vis.kumk0 && rgrpKumk0->itemIndex() == 0);
    if (!lines) {
        tellError(lines.error().message);
        return {};
    }
    // Only a reference into lines, which must therefore outlive the filling of the grid.
    const QueryResult &r = lines.value();
    if (r.rowCount() == 0) {
        fMsgBox(u"지정된 범위안에 출력할 내용이 없습니다."_s, u"엑셀저장"_s, MB_OK);
        return {};
    }
    // The buyers' site names, as the statements print them.
    const QHash<QString, QString> sites = readBuyerSiteNames(conn, member).valueOr({});

    struct Column
    {
        // The result column to read, except "sname", which is looked up among the buyers' sites.
        const char *field;
        int width;
        QString caption;
        Qt::Alignment align;
        QString mask;   // figures: as the statements print them
    };
    const QString quantity = QString::fromUtf16(kQuantityFormatWithZero);
    const QString money = u"#,##0"_s;
    // The lines come grouped by warehouse: the sheet names each line's warehouse.
    const Column columns[] = {
        {"ssname", 100, u"창고"_s, Qt::AlignLeft, {}},
        {"cname", 120, u"거래처"_s, Qt::AlignLeft, {}},
        {"sname", 170, u"현장명"_s, Qt::AlignLeft, {}},
        {"smdate", 90, u"일자"_s, Qt::AlignCenter, {}},
        {"smno", 60, u"번호"_s, Qt::AlignCenter, {}},
        {"stname", 200, u"자재명칭"_s, Qt::AlignLeft, {}},
        {"stsize", 170, u"규격"_s, Qt::AlignLeft, {}},
        {"stunit", 40, u"단위"_s, Qt::AlignLeft, {}},
        {"nqty", 60, u"수량"_s, Qt::AlignRight, quantity},
        {"upr", 70, u"단가"_s, Qt::AlignRight, money},
        {"nkumk", 70, u"금액"_s, Qt::AlignRight, money},
        {"sdremark", 100, u"비고"_s, Qt::AlignLeft, {}},
    };
    const int count = int(std::size(columns));
    m_excelGrid->clear();
    m_excelGrid->setColumnCount(count);
    m_excelGrid->setRowCount(r.rowCount());
    for (int c = 0; c < count; ++c) {
        auto *head = new QTableWidgetItem(columns[c].caption);
        head->setTextAlignment(Qt::AlignCenter);
        // The number mask hangs on the heading, once for the column. The cells hold the text as it
        // was read.
        head->setData(DisplayFormatRole, columns[c].mask);
        m_excelGrid->setHorizontalHeaderItem(c, head);
        m_excelGrid->setColumnWidth(c, columns[c].width);
    }
    for (int i = 0; i < r.rowCount(); ++i) {
        for (int c = 0; c < count; ++c) {
            const QString field = QString::fromLatin1(columns[c].field);
            QString text;
            if (field == u"sname") {
                // The key is buyer code, "|" and site code, both trimmed, such as "C01|02". An
                // unknown key gives an empty cell, and so do all lines when the site names could
                // not be read.
                text = sites.value(r.text(i, r.columnIndex(u"smccode"_s)).trimmed() + u'|'
                                   + r.text(i, r.columnIndex(u"smscode"_s)).trimmed());
            } else if (!field.isEmpty()) {
                text = r.text(i, r.columnIndex(field)).trimmed();
            }
            // The day leaves as a date cell.
            const QDate day = field == u"smdate" ? QDate::fromString(text, u"yyyyMMdd"_s) : QDate();
            // "20240531" is shown as "2024.05.31" and carries the date itself as raw value. A text
            // that is no date stays as read, without a raw value.
            if (day.isValid())
                text = day.toString(u"yyyy.MM.dd"_s);
            auto *item = new QTableWidgetItem(text);
            if (day.isValid())
                item->setData(RawValueRole, day);
            item->setTextAlignment(columns[c].align | Qt::AlignVCenter);
            m_excelGrid->setItem(i, c, item);
        }
    }
    WorkbookOptions options;
    // Refers to the column by its caption, so it must match the heading of smno above.
    options.textColumns = {u"번호"_s};
    const QString written =
        exportGridToExcel(m_excelGrid, rptExportName(dedtTitle->text(), period) + u".xls"_s,
                          options);
    // clear() drops the cells and headings but keeps the row count, which is why the rows are
    // removed separately.
    m_excelGrid->clear();
    m_excelGrid->setRowCount(0);
    return written;
}

}   // namespace korvo
