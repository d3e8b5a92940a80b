/*
 * Keeps one member's list of cash accounts, one kind at a time, with two tab grids taking turns on
 * a single dataset. A tab change runs pShowPage(), which first settles the row in progress through
 * savePending(), then records the page, seeds the kind, reads its accounts and attaches the
 * dataset to that page's grid. The page number decides both kind() and currentGrid(), so it must
 * be set before either is used. Posts and deletes run the before-hooks and then applyPending(); a
 * change count that stays above zero marks a refused write and holds the user on the page.
 */
#include "aids/inpcashitem.h"

#include "aids/aids_data.h"
#include "aids/cash_rules.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "master/masterkit.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// SQLSTATE 23505 is PostgreSQL's unique violation, answered with a request for another code. Other
// refusals show the error's own text.
QString cashItemRefusedMessage(const DbError &error)
{
    if (error.sqlState == u"23505"_s)
        return u"계정코드가 이미 등록되어 있습니다.\r코드를 바꾸어 다시 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

// Only an inserted row can count as blank; an existing row whose texts were erased is in another
// state and must still pass the post check. The member and kind are filled in by the newRecord
// handler, so they are not looked at. A new row with only a name typed is not blank, and
// itemBeforePost() then asks for its code.
bool cashItemBlankRow(ClientDataSet &ds)
{
    return ds.state() == ClientDataSet::State::Insert
           && fIsBlank(ds.fieldByName(u"cicode"_s).asString())
           && fIsBlank(ds.fieldByName(u"ciname"_s).asString());
}

}   // namespace

TfrmInpCashItem::TfrmInpCashItem(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpCashItem"_s, u"계정관리"_s), parent)
{
    adoptDataSets({{&cdsCashItem, u"cdsCashItem"_s}});
    pcItem = makeNamed<QTabWidget>(this, u"pcItem"_s);
    const QList<GridColumn> columns = {{u"cicode"_s, u"계정코드"_s, 80},
                                       {u"ciname"_s, u"항목명칭"_s, 200}};
    dgrdOut = makeNamed<DataGrid>(pcItem, u"dgrdOut"_s);
    dgrdIn = makeNamed<DataGrid>(pcItem, u"dgrdIn"_s);
    for (DataGrid *grid : {dgrdOut, dgrdIn}) {
        grid->setColumns(columns);
        grid->setAppendOnArrowDown(true);
        grid->setEditGuard([this](int row, const QString &field) {
            return codeCellEditable(cdsCashItem, row, field, u"cicode"_s,
                                    u"코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s);
        });
    }
    pcItem->addTab(dgrdOut, u"   지출항목     "_s);
    pcItem->addTab(dgrdIn, u"   수입항목     "_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcItem, 1);
    layout->addLayout(buttons);
    resize(380, 480);

    connect(&cdsCashItem, &ClientDataSet::newRecord, this, [this] {
        // The user sees neither of these fields in the grid, yet the page's query selects by both,
        // so a row without them would be missing at the next read.
        cdsCashItem.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
        cdsCashItem.fieldByName(u"cigubn"_s).setValue(kind());
        DataGrid *grid = currentGrid();
        // Entry of a new row begins at the code, even when the cursor stood in the name column.
        const QModelIndex current = grid->currentIndex();
        if (current.isValid() && current.column() != 0)
            grid->setCurrentIndex(current.siblingAtColumn(0));
    });
    connect(&cdsCashItem, &ClientDataSet::afterPost, this, &TfrmInpCashItem::applyPending);
    connect(&cdsCashItem, &ClientDataSet::afterDelete, this, &TfrmInpCashItem::applyPending);
    cdsCashItem.beforeDelete = [this](ClientDataSet &ds) { return itemBeforeDelete(ds); };
    cdsCashItem.beforePost = [this](ClientDataSet &ds) { return itemBeforePost(ds); };
    // Connected after the tabs were added, because adding the first tab already emits
    // currentChanged and would load a page before FormCreate() has read the user's rights.
    connect(pcItem, &QTabWidget::currentChanged, this, [this](int index) { pShowPage(index); });
    for (DataGrid *grid : {dgrdOut, dgrdIn})
        connect(grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                &TfrmInpCashItem::columnChanged);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    installEnterAsTab(this);
}

TfrmInpCashItem::~TfrmInpCashItem()
{
    // The dataset is a member and is destroyed before the base class deletes the child grids, so
    // both grids must let go of it here.
    dgrdOut->setDataSet(nullptr);
    dgrdIn->setDataSet(nullptr);
}

QString TfrmInpCashItem::kind() const
{
    // Any page but 1 counts as expense, including the -1 held before the first load. currentGrid()
    // makes the same choice and has to stay in step.
    return m_page == 1 ? kCashIncome : kCashExpense;
}

DataGrid *TfrmInpCashItem::currentGrid() const
{
    return m_page == 1 ? dgrdIn : dgrdOut;
}

Result<void> TfrmInpCashItem::FormCreate()
{
    m_viewOnly = m_host.menuTag(u"mitmCashItem"_s) == 1;
    // View only: both pages show whole rows and take no edits.
    for (DataGrid *grid : {dgrdOut, dgrdIn}) {
        grid->setReadOnly(m_viewOnly);
        grid->setAppendOnArrowDown(!m_viewOnly);
        grid->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    }
    // On this first load pShowPage() fails only after showing its error, so the caller gets an
    // abort and no second message.
    if (!pShowPage(pcItem->currentIndex()))
        return DbError::abort();
    return {};
}

// Returns true when nothing is left unsaved. An untouched new row is dropped; any other open row
// is posted, which also runs applyPending() through afterPost. A post can therefore succeed while
// the server refuses the write, and the final change count catches that case.
bool TfrmInpCashItem::savePending()
{
    if (!cdsCashItem.isActive())
        return true;
    if (cashItemBlankRow(cdsCashItem)) {
        cdsCashItem.cancel();
    } else if (cdsCashItem.state() != ClientDataSet::State::Browse) {
        auto posted = cdsCashItem.post();
        if (!posted.ok()) {
            // An aborted post is not reported here; itemBeforePost() has shown its own message
            // when it refuses a row.
            if (!posted.error().aborted)
                showError(posted.error().message);
            return false;
        }
    }
    return cdsCashItem.changeCount() == 0;
}

bool TfrmInpCashItem::pShowPage(int index)
{
    // With m_page still -1 there is no page to return to, so the first load goes on regardless.
    if (!savePending() && m_page >= 0) {
        // The page keeps its unsaved row in view until it is corrected.
        const QSignalBlocker block(pcItem);
        pcItem->setCurrentIndex(m_page);
        return false;
    }
    // Set before seeding and reading, since kind() below depends on it.
    m_page = index;
    dgrdOut->setDataSet(nullptr);
    dgrdIn->setDataSet(nullptr);
    Connection &conn = m_host.SQLConnection();
    // Seeding writes to the database, so a view-only user just sees what is there. It comes before
    // the read so that new accounts appear at once.
    if (!m_viewOnly) {
        auto seeded = cashSeedAccounts(conn, m_ctx.signIn.gsMemberId, kind());
        if (!seeded.ok()) {
            showError(seeded.error().message);
            return false;
        }
    }
    auto opened = openDataSet(cdsCashItem, m_host.sckiTotal(), u"dstpFind1"_s,
                              u"select * from cashitem where member_mid = :mid and cigubn = :kind "
                              "order by cicode"_s,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"kind"_s, kind()}});
    currentGrid()->setDataSet(&cdsCashItem);
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    cdsCashItem.setUpdateTable(u"cashitem"_s);
    // A page change need not move the column, so the input mode is set here as well.
    columnChanged();
    return true;
}

bool TfrmInpCashItem::itemBeforePost(ClientDataSet &ds)
{
    if (!fIsBlank(ds.fieldByName(u"cicode"_s).asString()))
        return true;
    fMsgBox(u"계정코드를 입력하세요."_s, u"입력오류"_s, MB_OK);
    return false;
}

bool TfrmInpCashItem::itemBeforeDelete(ClientDataSet &)
{
    // Refused without a question, as a view-only user has nothing to confirm.
    if (m_viewOnly)
        return false;
    return fMsgBox(u"해당 항목을 삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION)
           == IDYES;
}

void TfrmInpCashItem::applyPending()
{
    // While the window closes, closeEvent() leaves saving and the refusal text to
    // saveBeforeClose(), so a post made there must not be applied or reported here too.
    if (m_closing || cdsCashItem.changeCount() == 0)
        return;
    auto applied = cdsCashItem.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(cashItemRefusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

void TfrmInpCashItem::columnChanged()
{
    const QModelIndex current = currentGrid()->currentIndex();
    // Mode 0 goes with the code column or no current cell, mode 1 with the name column.
    pSetIme(!current.isValid() || current.column() == 0 ? 0 : 1, currentGrid());
}

void TfrmInpCashItem::closeEvent(QCloseEvent *event)
{
    if (!m_closing && cdsCashItem.isActive()) {
        // Set before saving so that applyPending() stays out of the way, and cleared again when
        // saving fails; otherwise later posts in the still open window would no longer be applied.
        m_closing = true;
        if (!saveBeforeClose(cdsCashItem, cashItemBlankRow(cdsCashItem), cashItemRefusedMessage)) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
