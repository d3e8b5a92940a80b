// The report output centre: opening, the three lists, the option groups and the period.
#include "reports/rptopt.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/lookups/hlpmulti.h"
#include "app/lookups/hlpmulti_meitem.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korvo {

// Drives the report window as a chain of dependent lists: the group list decides the sub-reports,
// these the total kinds, and the three choices together form the code that finds the catalogue row
// and the member's option row. Each step reads its list, fills it with row changes muted by
// m_busy, then calls the next step itself. The end of the chain shows the options, filter buttons
// and period boxes that the chosen report uses. The constructor prepares widgets and connections,
// while FormCreate() does the first reading from the server.
TfrmRptOpt::TfrmRptOpt(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmRptOpt"_s, u"보고서 출력"_s), parent)
{
    for (int i = 0; i < 5; ++i)
        m_categories[i] = QString::number(i + 1);
    buildUi();
    connectEvents();
}

TfrmRptOpt::~TfrmRptOpt() = default;

// Read failures do not reach the caller: they are told through tellError() and the result is
// success. m_opening must be set before prepare(), so that one unreachable server gives one
// message rather than one for each read.
Result<void> TfrmRptOpt::FormCreate()
{
    m_period = rptStartPeriod(m_ctx.signIn.gsServerDate);
    writePeriodBoxes();
    medtPrintDate->setText(QString::asprintf("%04d.%02d.%02d", m_period.value[0], m_period.value[1],
                                             m_period.value[2]));
    gsNameCode = u"0"_s;

    // A list that cannot be read is told; the window opens all the same.
    m_opening = true;
    m_toldOpening = false;
    prepare();
    showLogo(true);
    requeryGroups();
    m_opening = false;
    return {};
}

// m_prepared is set after the required steps have succeeded, so a failure in any of them makes the
// next call start again from the catalogue. Once it is set, further calls return at once.
bool TfrmRptOpt::prepare()
{
    if (m_prepared)
        return true;
    Connection &conn = m_host.SQLConnection();
    const QString &member = m_ctx.signIn.gsMemberId;
    auto catalogue = readRptCatalogue(conn);
    if (!catalogue) {
        tellError(catalogue.error().message);
        return false;
    }
    m_catalogue = catalogue.value();
    auto added = completeRptOptions(conn, member);
    if (!added) {
        tellError(u"보고서 옵션을 만들지 못했습니다.\r\r"_s + added.error().message);
        return false;
    }
    // The prints choose the user's warehouses and customers as the pickers show them: a user
    // who never opened a picker starts with everything chosen.
    if (auto started = startPrintChoices(m_ctx); !started) {
        tellError(u"출력 선택을 만들지 못했습니다.\r\r"_s + started.error().message);
        return false;
    }
    auto company = readRptCompany(conn, member);
    if (company)
        m_company = company.value();
    m_prepared = true;
    return true;
}

// Text still in the boxes is written to the option row before the base class handles the closing.
void TfrmRptOpt::closeEvent(QCloseEvent *event)
{
    storeBoundBoxes();
    WindowForm::closeEvent(event);
}

void TfrmRptOpt::tellError(const QString &message)
{
    // std::exchange() returns the earlier value and sets the flag, so the first failure during
    // opening passes and later ones are dropped. Outside the opening the left side is false and
    // every message is shown.
    if (m_opening && std::exchange(m_toldOpening, true))
        return;
    showError(message);
}

QListWidget *TfrmRptOpt::groupList() const
{
    return m_listFlag == u"0" ? dgrdRptInfo2 : dgrdRptInfo2x;
}

// Selecting the first row would start the row handlers while the caller is still at work, so
// m_busy holds them back. The caller must therefore call the next step itself. The earlier value
// is restored rather than false, which keeps an outer mute in force.
void TfrmRptOpt::fillList(QListWidget *list, const QList<RptListRow> &rows)
{
    const bool busy = m_busy;
    m_busy = true;
    list->clear();
    for (const RptListRow &row : rows)
        list->addItem(row.name);
    if (!rows.isEmpty())
        list->setCurrentRow(0);
    m_busy = busy;
}

// Clicking the row that is already current changes no row, so the usual handler would not run.
// This repeats the read, but for the list marked in m_unread alone; a click elsewhere costs no
// query.
void TfrmRptOpt::chooseAgain(QListWidget *list)
{
    if (list != m_unread || list->currentRow() < 0)
        return;
    if (list == dgrdRptInfo3)
        subReportChange();
    else
        groupChange();
}

void TfrmRptOpt::requeryGroups()
{
    QStringList categories;
    for (const QString &c : m_categories)
        categories << c;
    m_groups.clear();
    // (A failure of the opening's own attempt was told; the next list read tries again.)
    if (m_opening ? m_prepared : prepare()) {
        auto groups =
            readRptGroups(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, m_listFlag, categories);
        if (!groups)
            tellError(groups.error().message);
        m_groups = groups.valueOr({});
    }
    // The list of the page not shown is emptied. m_groups belongs to the shown list, and its
    // indexes must equal that list's rows, because groupChange() looks the group up by row number.
    fillList(dgrdRptInfo2, m_listFlag == u"0" ? m_groups : QList<RptListRow>());
    fillList(dgrdRptInfo2x, m_listFlag == u"1" ? m_groups : QList<RptListRow>());
    groupChange();
}

void TfrmRptOpt::categoryClick()
{
    // An unchecked category is sent as "X", so there are five entries whatever is checked: boxes 1
    // and 3 give "1", "X", "3", "X", "X".
    for (int i = 0; i < 5; ++i)
        m_categories[i] = chkForm[i]->isChecked() ? QString::number(i + 1) : u"X"_s;
    requeryGroups();
}

void TfrmRptOpt::spninvertClick()
{
    // All five boxes are turned first and the lists read once afterwards.
    for (QCheckBox *box : chkForm)
        box->setChecked(!box->isChecked());
    categoryClick();
}

// The flag has to change before requeryGroups(), which uses it both to read the groups and to pick
// the list to fill.
void TfrmRptOpt::pgeFormsChange()
{
    m_listFlag = pgeForms->currentIndex() == 1 ? u"1"_s : u"0"_s;
    const bool used = m_listFlag == u"0";
    QPalette p = dedtTitle->palette();
    p.setColor(QPalette::Text, used ? QColor(Qt::darkBlue) : QColor(Qt::red));
    const QLineEdit *search = used ? edtSearch1 : edtSearch2;
    p.setColor(QPalette::Base, search->palette().color(QPalette::Base));
    dedtTitle->setPalette(p);
    requeryGroups();
}

// Reads the sub-reports of the current group. With no valid row, or after a failed read, m_subs is
// empty and the steps below still run, so that nothing of the previous group stays on show.
void TfrmRptOpt::groupChange()
{
    if (m_busy)
        return;
    const int row = groupList()->currentRow();
    m_subs.clear();
    m_unread = nullptr;
    if (row >= 0 && row < m_groups.size()) {
        const RptListRow &g = m_groups[row];
        auto subs = readRptSubReports(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, g.c, g.code);
        if (!subs) {
            // The group stays chosen with no reports under it; a click on it reads them again.
            tellError(subs.error().message);
            m_unread = groupList();
        }
        m_subs = subs.valueOr({});
    }
    rgrpKumk0->setItemIndex(0);
    fillList(dgrdRptInfo3, m_subs);
    subReportChange();
}

void TfrmRptOpt::subReportChange()
{
    if (m_busy)
        return;
    const int row = dgrdRptInfo3->currentRow();
    m_kinds.clear();
    // Takes off this list's own mark only. A mark on the group list may have been set by
    // groupChange() a moment ago and must survive, or a click there would not read again.
    if (m_unread == dgrdRptInfo3)
        m_unread = nullptr;
    if (row >= 0 && row < m_subs.size()) {
        const RptListRow &s = m_subs[row];
        auto kinds = readRptTotalKinds(m_host.SQLConnection(), m_ctx.signIn.gsMemberId,
                                       {s.c, s.g, s.code, {}});
        if (!kinds) {
            tellError(kinds.error().message);
            m_unread = dgrdRptInfo3;
        }
        m_kinds = kinds.valueOr({});
    }
    fillList(dgrdRptInfo4, m_kinds);
    totalKindChange();
}

// The boxes are stored first, since the option row they belong to is reset right after; in the
// other order the typed text would have no row to go to.
void TfrmRptOpt::totalKindChange()
{
    if (m_busy)
        return;
    storeBoundBoxes();   // what was typed for the report being left
    const int sub = dgrdRptInfo3->currentRow();
    const int kind = dgrdRptInfo4->currentRow();
    m_catIndex = -1;
    m_option.reset();
    m_optionSaved.reset();
    if (sub >= 0 && sub < m_subs.size() && kind >= 0 && kind < m_kinds.size()) {
        // The code is put together from category, group, sub-report and total kind: "1", "01",
        // "02" and "1" give "101021". Without a matching catalogue row m_catIndex stays -1 and the
        // window shows no options.
        const QString code = m_subs[sub].c + m_subs[sub].g + m_subs[sub].code + m_kinds[kind].code;
        for (int i = 0; i < m_catalogue.size(); ++i)
            if (m_catalogue[i].ricode == code)
                m_catIndex = i;
        auto option = readRptOption(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, code);
        if (!option)
            tellError(option.error().message);
        else
            m_option = m_optionSaved = option.value();
    }
    reloadApprovers();
    showOptions();
    setVisibility();
}

// Splits the code into three characters for the group, two for the sub-report and one for the
// total kind. Each setCurrentRow() runs the row handlers, which refill the next list before it is
// searched, so the order cannot be changed. When a part is not found, the choices made up to there
// remain.
bool TfrmRptOpt::chooseReport(const QString &ricode)
{
    int group = -1;
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].c + m_groups[i].code == ricode.left(3))
            group = i;
    if (group < 0)
        return false;
    groupList()->setCurrentRow(group);
    int sub = -1;
    for (int i = 0; i < m_subs.size(); ++i)
        if (m_subs[i].code == ricode.mid(3, 2))
            sub = i;
    if (sub < 0)
        return false;
    dgrdRptInfo3->setCurrentRow(sub);
    int kind = -1;
    for (int i = 0; i < m_kinds.size(); ++i)
        if (m_kinds[i].code == ricode.mid(5, 1))
            kind = i;
    if (kind < 0)
        return false;
    dgrdRptInfo4->setCurrentRow(kind);
    const RptCatalogueRow *row = currentReport();
    return row && row->ricode == ricode;
}

// The pointer leads into m_catalogue and holds until that list is assigned again; use it at once
// rather than keep it.
const RptCatalogueRow *TfrmRptOpt::currentReport() const
{
    return m_catIndex >= 0 && m_catIndex < m_catalogue.size() ? &m_catalogue[m_catIndex] : nullptr;
}

RptKey TfrmRptOpt::currentKey() const
{
    const RptCatalogueRow *row = currentReport();
    return row ? row->key : RptKey{};
}

RptRadios TfrmRptOpt::radios() const
{
    return {rgrpTaxgubn->itemIndex(), rgrpSup->itemIndex(), rgrpSup1->itemIndex()};
}

// What shows depends on the report's key and also on the current radio choices. gsNameCode falls
// back to "0" when its group is hidden, so a choice left from another report has no effect.
void TfrmRptOpt::setVisibility()
{
    // With no report chosen (none listed, or its lists could not be read) no option shows.
    const RptCatalogueRow *row = currentReport();
    m_vis = row ? rptOptionVisibility(row->key, radios()) : RptVisibility{};
    rgrpNameCode->setVisible(m_vis.nameCode);
    gsNameCode = m_vis.nameCode ? QString::number(rgrpNameCode->itemIndex()) : u"0"_s;
    rgrpTaxgubn->setVisible(m_vis.taxgubn);
    rgrpTaxgubn1->setVisible(m_vis.taxgubn1);
    rgrpSup->setVisible(m_vis.sup);
    rgrpSup1->setVisible(m_vis.sup1);
    rgrpgubn2->setVisible(m_vis.gubn2);
    rgrpKumk0->setVisible(m_vis.kumk0);
    rgrpItem->setVisible(m_vis.item);
    rgrpadj->setVisible(m_vis.adj);
    rgrpSupGubn->setVisible(m_vis.supGubn);
    tbtnExcel->setVisible(m_vis.excel);
    if (!row) {
        showFilterButtons({});
        grpTerm1->setVisible(false);
        return;
    }
    showFilterButtons(row->ricselect);
    // The from flags and the to flags are joined into one text in the order of the eight boxes.
    showPeriodParts(row->rifdate + row->ritdate);
}

void TfrmRptOpt::showFilterButtons(const QString &flags)
{
    const std::array<bool, 4> shown = rptFilterFlags(flags);
    QPushButton *buttons[4] = {sbtnSite, sbtnCustomer, sbtnItem, sbtnStitem};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setVisible(shown[i]);
        any = any || shown[i];
    }
    grpButtons->setVisible(any);
}

// If the flags cannot be read, the boxes and m_period.shown stay as they were. The from and to
// captions follow the to-year box, so a report with a single date shows neither.
void TfrmRptOpt::showPeriodParts(const QString &flags)
{
    const auto shown = rptPeriodFlags(flags);
    if (!shown)
        return;
    m_period.shown = *shown;
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        spnPeriod[i]->setVisible((*shown)[i]);
        any = any || (*shown)[i];
    }
    lblFrom1->setVisible((*shown)[RptPeriod::ToY]);
    lblTo1->setVisible((*shown)[RptPeriod::ToY]);
    grpTerm1->setVisible(any);
}

void TfrmRptOpt::readPeriodBoxes()
{
    for (int i = 0; i < 8; ++i)
        m_period.value[i] = spnPeriod[i]->value();
}

void TfrmRptOpt::writePeriodBoxes()
{
    const bool busy = m_busy;
    m_busy = true;
    for (int i = 0; i < 8; ++i)
        spnPeriod[i]->setValue(m_period.value[i]);
    m_busy = busy;
}

// Reads all eight boxes, lets pCheckPeriod() adjust the period as a whole and writes it back. The
// writing is muted by m_busy, otherwise each corrected box would call this handler again.
void TfrmRptOpt::periodChange(int)
{
    if (m_busy)
        return;
    readPeriodBoxes();
    pCheckPeriod(m_period);
    writePeriodBoxes();
}

void TfrmRptOpt::filterButton(int kind)
{
    if (kind == 4)
        pHlpMeitem(m_ctx, m_host, this);
    else
        pHlpMulti(m_ctx, m_host, kind, this);
}

// Typed text is stored while its report is still the chosen one. The lists are read again whether
// or not the move succeeded, so they show what the server holds.
void TfrmRptOpt::moveCurrentGroup()
{
    const int row = groupList()->currentRow();
    if (row < 0 || row >= m_groups.size())
        return;
    storeBoundBoxes();
    const RptListRow &g = m_groups[row];
    auto moved =
        moveRptGroup(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, m_listFlag, g.c + g.code);
    if (!moved)
        tellError(u"양식을 옮기지 못했습니다.\r\r"_s + moved.error().message);
    requeryGroups();
}

void registerReportCentre(FormRegistry &forms)
{
    forms.add(u"frmRptOpt"_s, createdForm<TfrmRptOpt>);
}

}   // namespace korvo
