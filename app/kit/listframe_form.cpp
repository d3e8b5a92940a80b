// The list frame's drill-down into entry windows, its export and the frame window.
#include "app/kit/listframe.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/entryform.h"
#include "app/kit/formopen.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/workbookexport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Kinds 24 and 25 are answered here without asking the slip-kind table. The kinds captioned below
// take their form name and menu entry from that table. A kind with no caption, such as 9, gives an
// empty target even if the table knows it, and openEntryAt turns that down by its empty form name.
DrillTarget drillTarget(int kind)
{
    switch (kind) {
    case 24:
        return {u"frmInpTax"_s, u"매출 세금계산서관리"_s, u"mitmTaxM"_s};
    case 25:
        return {u"frmInpTax1"_s, u"매입 세금계산서관리"_s, u"mitmTaxMI"_s};
    default:
        break;
    }
    const SlipKind *k = slipKind(kind);
    if (!k)
        return {};
    const QString caption = kind == 7    ? u"견적의뢰서"_s
                            : kind == 8  ? u"견적서"_s
                            : kind == 11 ? u"발주서"_s
                            : kind == 12 ? u"거래명세서"_s
                            : kind == 13 ? u"입고"_s
                            : kind == 14 ? u"반품출고"_s
                            : kind == 15 ? u"반품입고"_s
                                         : QString();
    if (caption.isEmpty())
        return {};
    return {k->formName, caption, k->menuEntry};
}

// Answers true only when the entry window ends up on the requested day, so a caller such as
// drillDown can close itself on true. An empty target or a date that is not eight characters long
// is turned down without a message here.
bool openEntryAt(FormHost &host, const DrillTarget &target, const DrillDoc &doc)
{
    if (target.formName.isEmpty() || doc.date8.size() != 8)
        return false;
    // The right is asked before the search for an open window, so a window that is already open is
    // not filled for a user who is refused.
    if (refusedByRight(host, target.menuEntry, target.caption))
        return false;
    // An open window is reused; a new one is made only when none is found.
    QWidget *w = host.findForm(target.formName);
    if (!w) {
        w = host.openForm(target.formName, target.caption);
        // A registered window that refused to open has said why.
        if (!w && host.forms().contains(target.formName))
            return false;
    }
    // The cast also gives null for a null w, so a form that is not registered and a window that is
    // no EntryForm end in the same message.
    auto *entry = qobject_cast<EntryForm *>(w);
    if (!entry) {
        showMessage(u"'"_s + target.caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return false;
    }
    entry->openAt(doc);
    // The window may stay on another day, so its own day text decides: asked for 20110301 and
    // still showing 20110302, the answer is false.
    return entry->dayText() == doc.date8;
}

void onRowDoubleClick(DataGrid *grid, ClientDataSet &list, std::function<void()> open)
{
    // The dataset is captured by reference and must outlive the connection, which ends with the
    // grid. The clicked index is not passed on, so open has to find its row by itself. A double
    // click on a closed or empty list does nothing.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid,
                     [&list, open = std::move(open)](const QModelIndex &) {
                         if (list.isActive() && !list.isEmpty())
                             open();
                     });
}

// The name function is kept and called at each export, so a file name built from the period
// follows the dates as they stand then. Whatever it captures must live as long as the grid.
void attachExcelExport(DataGrid *grid, std::function<QString()> name)
{
    grid->setToolTip(
        u"마우스 오른쪽클릭으로 현재 내용을 엑셀로 저장할 수 있습니다.(c:\\korvo\\excel)"_s);
    auto *menu = new QMenu(grid);
    menu->setObjectName(u"PopupMenu1"_s);
    auto *item = menu->addAction(u"엑셀로 저장하기"_s);
    item->setObjectName(u"N1"_s);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &at) {
                         grid->setFocus();
                         // For a scroll area Qt reports the menu position in viewport coordinates;
                         // mapping from the grid itself would shift the menu by the headers and
                         // frame.
                         menu->popup(grid->viewport()->mapToGlobal(at));
                     });
    QObject::connect(item, &QAction::triggered, grid,
                     [grid, name = std::move(name)] { exportGridToExcel(grid, name()); });
}

ListForm::ListForm(AppContext &ctx, FormHost &host, const FormSpec &shape, QWidget *parent)
    : WindowForm(ctx, host, shape, parent)
{
    auto *main = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_period = new PeriodPicker(this);
    m_top->addWidget(m_period);
    m_top->addStretch();
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    m_top->addWidget(bbtnExit);
    main->addLayout(m_top);
    m_body = new QVBoxLayout;
    // The stretch factor gives the body the spare height, while the period row and the status bar
    // keep their own.
    main->addLayout(m_body, 1);
    StatusBar1 = makeNamed<StatusPanels>(this, u"StatusBar1"_s);
    StatusBar1->addPanel(200);
    StatusBar1->addPanel(400);
    main->addWidget(StatusBar1);
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    // Room for a list's columns and its sums; a window with more lists asks for more.
    resize(1000, 640);
}

// Sets the dates without a changed() signal, so nothing is loaded by this call and the first load
// has to be started separately.
void ListForm::startPeriod()
{
    m_period->start(m_ctx.signIn.gsServerDate);
}

// There are two ways to get false: an error, which is shown here, and a false value from openList,
// which is passed on silently.
bool ListForm::loadList(ClientDataSet &list, const QString &provider, const QString &sql,
                        const SqlValues &values, Reload reload)
{
    const Result<bool> opened = openList(list, m_host.sckiTotal(), provider, sql, values, reload);
    if (!opened) {
        showError(opened.error().message);
        return false;
    }
    return opened.value();
}

// A failed load, an empty result and an empty field all give an empty text, so callers cannot tell
// them apart. The scratch dataset is reloaded by the call, so its earlier rows must not be needed.
QString ListForm::loadText(ClientDataSet &scratch, const QString &provider, const QString &sql,
                           const SqlValues &values, const QString &field)
{
    if (!loadList(scratch, provider, sql, values) || scratch.isEmpty())
        return {};
    return scratch.fieldByName(field).asString();
}

bool ListForm::drillDown(const DrillTarget &target, const DrillDoc &doc)
{
    // The list is closed only after the entry window has reached the document; otherwise it stays
    // open for another choice.
    if (!openEntryAt(m_host, target, doc))
        return false;
    closeMdiChild(this);
    return true;
}

}   // namespace korvo
