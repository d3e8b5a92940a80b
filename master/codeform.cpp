/*
 * Edits one code table of the member in a grid; the CodeTableDesc supplies the query, columns,
 * messages and rules. After FormCreate has opened the rows, each posted or deleted row is applied
 * to the server at once through applyPending. Hooks before post and delete and the grid's edit
 * guard stop blank codes, changes to stored codes and deletion of codes in use. A refused change
 * stays pending, and closeEvent makes a last attempt before it asks whether to drop it.
 */
#include "master/codeform.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/workbookexport.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// What the user is told when the server refuses a change of a code table.
QString refusedApplyMessage(const CodeTableDesc &desc, const DbError &error)
{
    // 23505 is PostgreSQL's unique violation, here a code that is already registered; other errors
    // show the server's own message.
    if (error.sqlState == u"23505"_s)
        return desc.codeWord + u"가 이미 등록되어 있습니다.\r코드를 바꾸어 다시 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

CodeForm::CodeForm(const CodeTableDesc &desc, AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(desc.formName, desc.caption), parent)
    , m_desc(desc)
{
    m_rows = new ClientDataSet(this);
    m_rows->setObjectName(desc.dataSetName);
    buildUi();
    connectEvents();
}

CodeForm::~CodeForm()
{
    // Grid and dataset are both children of the window, and the dataset may be deleted first, so
    // the grid must let go of it here.
    m_grid->setDataSet(nullptr);
}

void CodeForm::buildUi()
{
    m_grid = makeNamed<DataGrid>(this, m_desc.gridName);
    QList<GridColumn> columns;
    for (const CodeColumn &c : m_desc.columns)
        columns.append(GridColumn(c.field, c.caption, c.width));
    m_grid->setColumns(columns);
    m_grid->setAppendOnArrowDown(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_popup = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    m_excel = m_popup->addAction(u"엑셀로 저장하기"_s);
    m_excel->setObjectName(u"mitmExcel"_s);

    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Wide enough for the columns as the grid draws them in this font, with the window's
    // margins, the grid's frame and its vertical scroll bar.
    int width = 70;
    for (const CodeColumn &c : m_desc.columns)
        width += scaledColumnWidth(m_grid, c.width);
    resize(std::max(width, 360), 480);
    installEnterAsTab(this);
}

void CodeForm::connectEvents()
{
    connect(m_rows, &ClientDataSet::newRecord, this, &CodeForm::rowsNewRecord);
    // Posts and deletes share one slot, so a row reaches the server as soon as it is finished,
    // without a save button.
    connect(m_rows, &ClientDataSet::afterPost, this, &CodeForm::applyPending);
    connect(m_rows, &ClientDataSet::afterDelete, this, &CodeForm::applyPending);
    m_rows->beforeDelete = [this](ClientDataSet &ds) { return rowsBeforeDelete(ds); };
    m_rows->beforePost = [this](ClientDataSet &ds) { return rowsBeforePost(ds); };
    m_grid->setEditGuard(
        [this](int row, const QString &field) { return gridEditGuard(row, field); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &CodeForm::gridColumnChanged);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_excel, &QAction::triggered, this, &CodeForm::exportToExcel);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

Result<void> CodeForm::FormCreate()
{
    // A menu tag of 1 opens the window for viewing only; deleteStep receives the flag as well.
    m_viewOnly = m_host.menuTag(m_desc.menuEntry) == 1;
    const bool opened = fCdsOpen(&m_host.sckiTotal(), *m_rows, m_desc.provider, m_desc.sql,
                                 {u"mid"_s}, {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true});
    m_grid->setDataSet(m_rows);
    if (!opened) {
        showError(m_rows->lastError().message);
        m_grid->setReadOnly(true);
        // The message has already been shown, so the caller gets an abort in place of the error.
        return DbError::abort();
    }
    // View only: whole rows are selected and nothing can be edited.
    m_grid->setReadOnly(m_viewOnly);
    m_grid->setAppendOnArrowDown(!m_viewOnly);
    m_grid->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                            : QAbstractItemView::SelectItems);
    gridColumnChanged();
    return {};
}

// The new row gets the member id the query selects by. The cursor then goes to column 0 of the
// same row, so that typing starts with the code.
void CodeForm::rowsNewRecord()
{
    m_rows->fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid() && current.column() != 0)
        m_grid->setCurrentIndex(current.siblingAtColumn(0));
}

// Looks at the described columns only, so the member_mid set by rowsNewRecord does not count as
// input unless it is one of them. Spaces count as blank.
bool CodeForm::blankNewRow()
{
    for (const CodeColumn &c : m_desc.columns) {
        if (!m_rows->fieldByName(c.field).asString().trimmed().isEmpty())
            return false;
    }
    return true;
}

bool CodeForm::rowsBeforePost(ClientDataSet &ds)
{
    if (!ds.fieldByName(m_desc.codeField).asString().trimmed().isEmpty())
        return true;
    fMsgBox(m_desc.codeWord + u"를 입력하세요."_s, u"입력오류"_s, MB_OK);
    return false;
}

void CodeForm::applyPending()
{
    // While closing, closeEvent applies the changes itself; without this check its post would
    // apply them here too and a refusal could be reported twice.
    if (m_closing || m_rows->changeCount() == 0)
        return;
    auto applied = m_rows->applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(refusedApplyMessage(m_desc, applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

// Decides whether a cell may be edited. Fields other than the code are free; a code is free in a
// new row and otherwise left to codeEditRefused. Grid rows count from 0 and records from 1, so
// grid row 4 is record 5.
bool CodeForm::gridEditGuard(int row, const QString &field)
{
    if (field.compare(m_desc.codeField, Qt::CaseInsensitive) != 0)
        return true;
    if (m_rows->state() == ClientDataSet::State::Insert && m_rows->recNo() == row + 1)
        return true;
    // The stored code and the update status below are read from the current record, so the dataset
    // must stand on the row first; if it cannot move there, the edit is refused.
    if (m_rows->recNo() != row + 1 && !m_rows->setRecNo(row + 1))
        return false;
    // A row the server has not taken yet (a refused insert) may still get another code.
    const bool inserting = m_rows->state() == ClientDataSet::State::Insert
                           || m_rows->updateStatus() == ClientDataSet::UpdateStatus::Inserted;
    const QString stored = m_rows->fieldByName(m_desc.codeField).asString();
    if (!codeEditRefused(inserting, stored))
        return true;
    fMsgBox(m_desc.codeMessage, u"수정오류"_s, MB_OK);
    // Ends an edit already open on the row, which also drops its values not yet posted.
    if (m_rows->state() == ClientDataSet::State::Edit)
        m_rows->cancel();
    return false;
}

// Returns true only when the row may go; afterDelete then sends the delete to the server. The
// checks that need no query come first, and the server is asked about usage only after the user
// has said yes.
bool CodeForm::rowsBeforeDelete(ClientDataSet &ds)
{
    const QString code = ds.fieldByName(m_desc.codeField).asString();
    switch (deleteStep(m_desc, m_viewOnly, code)) {
    case DeleteStep::Cancel:
        return false;
    case DeleteStep::RefuseFixed:
        fMsgBox(m_desc.fixedMessage, u"삭제오류"_s, MB_OK);
        return false;
    case DeleteStep::Ask:
        break;
    }
    if (fMsgBox(m_desc.deleteQuestion, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // A row the server never took is used nowhere.
    if (ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted
        || ds.state() == ClientDataSet::State::Insert)
        return true;
    auto place = codeUsage(m_host.SQLConnection(), m_desc, m_ctx.signIn.gsMemberId, code);
    // If the usage cannot be read, the code may still be in use, so the row stays.
    if (!place.ok()) {
        showError(place.error().message);
        return false;
    }
    if (!place->isEmpty()) {
        fMsgBox(codeInUseMessage(m_desc, code, place.value()), u"삭제오류"_s, MB_OK);
        return false;
    }
    return true;
}

void CodeForm::gridColumnChanged()
{
    // Codes are typed in Latin letters, names and remarks in Hangul.
    const QModelIndex current = m_grid->currentIndex();
    // Column 0 is taken to be the code, as in rowsNewRecord; with no current cell the input mode
    // is that of a code as well.
    const bool code = !current.isValid() || current.column() == 0;
    pSetIme(code ? 0 : 1, m_grid);
}

void CodeForm::exportToExcel()
{
    exportGridToExcel(m_grid, m_desc.exportFile);
}

// Finishes the open row, applies what is pending and closes if all of it was saved or the user
// agrees to lose the rest.
void CodeForm::closeEvent(QCloseEvent *event)
{
    if (!m_closing && m_rows->isActive()) {
        m_closing = true;   // the applies below are the closing's own
        bool saved = true;
        // A new row in which nothing was typed is dropped silently; posting it would bring up the
        // message about the missing code.
        if (m_rows->state() == ClientDataSet::State::Insert && blankNewRow()) {
            m_rows->cancel();
        } else if (m_rows->state() != ClientDataSet::State::Browse) {
            auto posted = m_rows->post();
            // An aborted post was refused by a hook such as rowsBeforePost, which has told the
            // user already.
            if (!posted.ok() && !posted.error().aborted)
                showError(posted.error().message);
            saved = posted.ok();
        }
        // Also picks up changes the server refused earlier, since applyPending leaves them in the
        // dataset.
        if (saved && m_rows->changeCount() > 0) {
            auto applied = m_rows->applyUpdates(-1);
            if (!applied.ok()) {
                fMsgBox(refusedApplyMessage(m_desc, applied.error()), u"저장오류"_s,
                        MB_OK | MB_ICONERROR);
                saved = false;
            }
        }
        if (!saved
            && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s,
                       u"종료"_s, MB_YESNO | MB_ICONQUESTION)
                   != IDYES) {
            // The window stays open, so later posts must go through applyPending again.
            m_closing = false;
            event->ignore();
            return;
        }
        // Reached when all is saved or the user chose to lose the rest; whatever is still pending
        // is discarded before the dataset closes.
        m_rows->cancelUpdates();
        m_rows->close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
