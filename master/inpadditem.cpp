/*
 * Lets a member enter new materials in a grid, stores them as pending cmeitem rows and, on
 * request, hands them one by one to a server function. Events of the pending dataset drive the
 * flow: a new row is filled, a post is checked, and a finished post or delete is applied to the
 * server. Pending rows carry cmchk2 '1'; the second tab lists those with '0'. The m_picking flag
 * keeps values set by code from opening a picker. Changes still counted after an apply hold back
 * the transfer and are asked about on closing.
 */
#include "master/inpadditem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/inpmeitem_rules.h"
#include "master/materialshared.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The values "상위자재 복사" carries into a new row.
const QStringList kCopied{u"cmname"_s,   u"cmsize"_s,   u"cmunit"_s,   u"cmeicode"_s,
                          u"cmgcode1"_s, u"cmgcode2"_s, u"cmgcode3"_s, u"cmgcode4"_s,
                          u"cmgname1"_s, u"cmgname2"_s, u"cmgname3"_s, u"cmgname4"_s};
// Stops inside the where clause, so a caller can append more conditions and an order. It includes
// cmseq because the transfer names its rows by that number.
const QString kColumns =
    u"select member_mid, cmseq, cmname, cmsize, cmunit, cmeicode, cmgcode1, "
    "cmgcode2, cmgcode3, cmgcode4, cmgname1, cmgname2, cmgname3, cmgname4, "
    "cmchk1, cmchk2, cmdate, cmtime, cmremark from cmeitem where member_mid = :mid"_s;

}   // namespace

TfrmInpAddItem::TfrmInpAddItem(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmInpAddItem"_s, u"취급자재추가"_s), parent)
{
    adoptDataSets({{&cdstCmeitem, u"cdstCmeitem"_s}, {&cdstCmeitem1, u"cdstCmeitem1"_s}});
    // The widgets must exist before connectEvents binds them. Adding the first tab also emits
    // currentChanged, which would already run pgcMainChange if the signals were connected earlier.
    buildUi();
    connectEvents();
    resize(820, 520);
}

TfrmInpAddItem::~TfrmInpAddItem()
{
    // The grids are child widgets, deleted only later by the base class destructor, so they let go
    // of the datasets here while these still exist.
    dgrdCmeitem->setDataSet(nullptr);
    dgrdCmeitem1->setDataSet(nullptr);
    cdstCmeitem.setParent(nullptr);
    cdstCmeitem1.setParent(nullptr);
}

void TfrmInpAddItem::buildUi()
{
    pgcMain = makeNamed<QTabWidget>(this, u"pgcMain"_s);
    auto *tsAdd = makeNamed<QWidget>(pgcMain, u"tsAdd"_s);
    dgrdCmeitem = makeNamed<DataGrid>(tsAdd, u"dgrdCmeitem"_s);
    QList<GridColumn> columns{
        GridColumn(u"cmname"_s, u"자재 명칭"_s, 220), GridColumn(u"cmsize"_s, u"규   격"_s, 130),
        GridColumn(u"cmunit"_s, u"단 위"_s, 50),      GridColumn(u"cmeicode"_s, u"자재구분"_s, 60),
        GridColumn(u"cmgcode1"_s, u"대분류"_s, 55),   GridColumn(u"cmgcode2"_s, u"중분류"_s, 55),
        GridColumn(u"cmgcode3"_s, u"소분류"_s, 55),   GridColumn(u"cmgcode4"_s, u"세분류"_s, 55),
    };
    dgrdCmeitem->setColumns(columns);
    dgrdCmeitem->setAppendOnArrowDown(true);
    dgrdCmeitem->setToolTip(
        u"자재구분과 분류는 [DOUBLE CLICK] 하여 작업된 내용을 조회/선택합니다."_s);
    prgTrans = makeNamed<QProgressBar>(tsAdd, u"prgTrans"_s);
    prgTrans->setValue(0);
    btnTrans = makeNamed<QPushButton>(tsAdd, u"btnTrans"_s, u"취급자재전송"_s);
    chkCopy = makeNamed<QCheckBox>(tsAdd, u"chkCopy"_s, u"상위자재 복사"_s);
    auto *addButtons = new QHBoxLayout;
    addButtons->addWidget(chkCopy);
    addButtons->addWidget(prgTrans, 1);
    addButtons->addWidget(btnTrans);
    auto *addLayout = new QVBoxLayout(tsAdd);
    addLayout->addWidget(dgrdCmeitem, 1);
    addLayout->addLayout(addButtons);
    pgcMain->addTab(tsAdd, u"   자재 추가  "_s);

    auto *tsList = makeNamed<QWidget>(pgcMain, u"tsList"_s);
    dgrdCmeitem1 = makeNamed<DataGrid>(tsList, u"dgrdCmeitem1"_s);
    setupListGrid(dgrdCmeitem1,
                  {GridColumn(u"cmdatetext"_s, u"등록 일자"_s, 80),
                   GridColumn(u"cmname"_s, u"자재 품명"_s, 220),
                   GridColumn(u"cmsize"_s, u"규  격"_s, 130),
                   GridColumn(u"cmunit"_s, u"단 위"_s, 50),
                   GridColumn(u"cmeicode"_s, u"자재구분"_s, 60)},
                  &cdstCmeitem1);
    auto *listLayout = new QVBoxLayout(tsList);
    listLayout->addWidget(dgrdCmeitem1);
    // pgcMainChange relies on the order of the tabs: index 0 is the entry grid, index 1 this list.
    pgcMain->addTab(tsList, u"   기등록 자재현황  "_s);

    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    // Buttons in a dialog are auto-default, so Enter could press one; here Enter is meant to move
    // on like Tab.
    btnClose->setAutoDefault(false);
    btnTrans->setAutoDefault(false);
    stsbAdd = makeNamed<StatusPanels>(this, u"stsbAdd"_s);
    stsbAdd->addPanel(500);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(stsbAdd, 1);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcMain, 1);
    layout->addLayout(bottom);
    installEnterAsTab(this);
}

void TfrmInpAddItem::connectEvents()
{
    connect(btnTrans, &QPushButton::clicked, this, &TfrmInpAddItem::btnTransClick);
    // reject() ends in done(), so this button asks the same questions about unsaved rows as Escape
    // does.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(pgcMain, &QTabWidget::currentChanged, this, &TfrmInpAddItem::pgcMainChange);
    connect(dgrdCmeitem, &QAbstractItemView::doubleClicked, this, &TfrmInpAddItem::gridDoubleClick);
    connect(&cdstCmeitem, &ClientDataSet::newRecord, this, &TfrmInpAddItem::pendingNewRecord);
    // Saving hangs on these two signals: whoever posts or deletes a row, whether the grid, a tab
    // change or the transfer button, need not apply it as well.
    connect(&cdstCmeitem, &ClientDataSet::afterPost, this, &TfrmInpAddItem::applyPending);
    connect(&cdstCmeitem, &ClientDataSet::afterDelete, this, &TfrmInpAddItem::applyPending);
    connect(&cdstCmeitem, &ClientDataSet::afterScroll, this, &TfrmInpAddItem::showStatus);
    connect(&cdstCmeitem, &ClientDataSet::fieldChanged, this, &TfrmInpAddItem::pendingFieldChanged);
    connect(&cdstCmeitem, &ClientDataSet::afterCancel, this, [this] { m_above.reset(); });
    // Unlike the signals above, these three hooks give an answer, and false stops the operation.
    cdstCmeitem.beforeInsert = [this](ClientDataSet &ds) { return pendingBeforeInsert(ds); };
    cdstCmeitem.beforePost = [this](ClientDataSet &ds) { return pendingBeforePost(ds); };
    cdstCmeitem.beforeDelete = [this](ClientDataSet &ds) { return pendingBeforeDelete(ds); };
    cdstCmeitem1.setReadOnly(true);
}

// A failed open is reported and disables both tabs, but the method still returns success. The
// close button lies outside the tabs and stays usable.
Result<void> TfrmInpAddItem::FormCreate()
{
    const bool opened = openPending();
    pgcMain->setEnabled(opened);
    dgrdCmeitem->setDataSet(&cdstCmeitem);
    if (!opened)
        fMsgBox(u"쿼리 실패"_s, u"안내"_s, MB_OK);
    return {};
}

// Used at the start, on returning to the first tab and after a transfer. The status line is
// refreshed even when the open fails, since the row it described may be gone.
bool TfrmInpAddItem::openPending()
{
    auto opened = openDataSet(cdstCmeitem, m_host.sckiTotal(), u"dstpCmeitem"_s,
                              kColumns + u" and cmchk2 = '1' order by cmseq"_s,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    showStatus();
    return opened.ok();
}

// The day is stored as text, year first; the query cuts it after characters 4 and 6 and joins the
// parts with dots for display. The highest number comes first.
bool TfrmInpAddItem::openHandled()
{
    auto opened = openDataSet(
        cdstCmeitem1, m_host.sckiTotal(), u"dstpCmeitem"_s,
        u"select cmdate, substr(cmdate, 1, 4) || '.' || substr(cmdate, 5, 2) || '.' || "
        "substr(cmdate, 7, 2) as cmdatetext, cmname, cmsize, cmunit, cmeicode, cmremark "
        "from cmeitem where member_mid = :mid and cmchk2 = '0' order by cmseq desc"_s,
        {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    if (!opened)
        showError(opened.error().message);
    dgrdCmeitem1->setDataSet(&cdstCmeitem1);
    return opened.ok();
}

void TfrmInpAddItem::pgcMainChange(int tab)
{
    if (tab == 1) {
        if (cdstCmeitem.state() != ClientDataSet::State::Browse && !cdstCmeitem.post()) {
            pgcMain->setCurrentIndex(0);
            return;
        }
        // Read again on each visit, so rows transferred in the meantime show up.
        openHandled();
    } else {
        openPending();
    }
}

// Takes its snapshot here because the cursor is still on the row above; by the time
// pendingNewRecord runs, the current record is the blank one. The values are kept in the order of
// kCopied. In an empty list there is nothing to copy, and the insert goes ahead all the same.
bool TfrmInpAddItem::pendingBeforeInsert(ClientDataSet &ds)
{
    m_above.reset();
    if (!ds.isEmpty()) {
        QStringList values;
        for (const QString &f : kCopied)
            values.append(ds.fieldByName(f).asString());
        m_above = values;
    }
    return true;
}

void TfrmInpAddItem::pendingNewRecord()
{
    // Number, day and time of entry are the server's (drawn when the row is stored).
    m_picking = true;   // these values open no picker
    cdstCmeitem.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    cdstCmeitem.fieldByName(u"cmchk1"_s).setValue(u"1"_s);
    // Puts the row among those that openPending selects; openHandled takes the ones with '0'.
    cdstCmeitem.fieldByName(u"cmchk2"_s).setValue(u"1"_s);
    // Copies only when the box is ticked and a row stood above. Position i of the snapshot belongs
    // to kCopied[i], so both loops must run over the same list.
    if (chkCopy->isChecked() && m_above) {
        for (int i = 0; i < kCopied.size(); ++i)
            cdstCmeitem.fieldByName(kCopied[i]).setValue(m_above->value(i));
    }
    // The snapshot serves one insert only.
    m_above.reset();
    m_picking = false;
    focusColumn(u"cmname"_s);
}

// An unknown field leaves the focus where it is. With no current cell the row is -1, which is
// raised to 0 so that the first row is used.
void TfrmInpAddItem::focusColumn(const QString &field)
{
    const int column = dgrdCmeitem->columnIndex(field);
    const QModelIndex current = dgrdCmeitem->currentIndex();
    if (column >= 0)
        dgrdCmeitem->setCurrentIndex(
            dgrdCmeitem->model()->index(std::max(current.row(), 0), column));
}

// Returns false every time, so a check can hand its result straight back as the refusal of the
// post. The picker is started through a zero timer because it writes into the record, which should
// wait until the refused post has returned.
bool TfrmInpAddItem::refuse(const QString &text, const QString &field, bool pick)
{
    fMsgBox(text, u"입력오류"_s, MB_OK);
    focusColumn(field);
    if (pick)
        QTimer::singleShot(0, this, [this, field] { pickCell(field); });
    return false;
}

// The first blank field ends the check, so the user sees one message at a time: a row with a name
// but a size of spaces stops at cmsize. Only the class and the first two classification levels are
// offered a picker. The unit and levels three and four may stay empty.
bool TfrmInpAddItem::pendingBeforePost(ClientDataSet &ds)
{
    auto blank = [&ds](const QString &f) {
        return ds.fieldByName(f).asString().trimmed().isEmpty();
    };
    if (blank(u"cmname"_s))
        return refuse(u"자재 품명을 입력해 주세요."_s, u"cmname"_s, false);
    if (blank(u"cmsize"_s))
        return refuse(u"자재 규격을 입력해 주세요."_s, u"cmsize"_s, false);
    if (blank(u"cmeicode"_s))
        return refuse(u"자재구분은 필수입력사항 입니다."_s, u"cmeicode"_s, true);
    if (blank(u"cmgcode1"_s))
        return refuse(u"대분류코드는 필수입력사항 입니다."_s, u"cmgcode1"_s, true);
    if (blank(u"cmgcode2"_s))
        return refuse(u"중분류코드는 필수입력사항 입니다."_s, u"cmgcode2"_s, true);
    return true;
}

void TfrmInpAddItem::pendingFieldChanged(const QString &field)
{
    // A class or upper classification typed away opens its picker.
    if (m_picking || cdstCmeitem.state() == ClientDataSet::State::Browse)
        return;
    // Lowercased because it is compared with, and passed on to pickCell as, lowercase field names.
    const QString f = field.toLower();
    // Only a value that has become blank opens the picker; a typed code is left as it is. The
    // timer lets the field change finish before the picker writes to the same record.
    if ((f == u"cmeicode"_s || f == u"cmgcode1"_s || f == u"cmgcode2"_s)
        && cdstCmeitem.fieldByName(f).asString().trimmed().isEmpty())
        QTimer::singleShot(0, this, [this, f] { pickCell(f); });
}

// Yes lets the delete go on, and afterDelete then sends it to the server. Any other answer keeps
// the row.
bool TfrmInpAddItem::pendingBeforeDelete(ClientDataSet &ds)
{
    Q_UNUSED(ds)
    if (fMsgBox(u"자재를 삭제하시겠습니까??"_s, u"자재 해제!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        fMsgBox(u"사용자가 작업을 취소하였습니다."_s, u"안내"_s, MB_OK);
        return false;
    }
    return true;
}

// A change the server refuses is reported and stays in the change count, which btnTransClick and
// done() test later.
void TfrmInpAddItem::applyPending()
{
    if (cdstCmeitem.changeCount() == 0)
        return;
    auto applied = cdstCmeitem.applyUpdates(-1);
    if (!applied)
        fMsgBox(u"저장하지 못했습니다.\r"_s + applied.error().message, u"저장오류"_s,
                MB_OK | MB_ICONERROR);
    showStatus();
}

void TfrmInpAddItem::showStatus()
{
    if (!cdstCmeitem.isActive() || cdstCmeitem.isEmpty()) {
        stsbAdd->setPanelText(0, QString());
        return;
    }
    auto text = [this](const QString &f) { return cdstCmeitem.fieldByName(f).asString(); };
    // The line is cleared only when all three names are empty. With names A and B and no third,
    // the text is " [ A ] [ B ] [  ]".
    if (text(u"cmgname1"_s).isEmpty() && text(u"cmgname2"_s).isEmpty()
        && text(u"cmgname3"_s).isEmpty()) {
        stsbAdd->setPanelText(0, QString());
        return;
    }
    stsbAdd->setPanelText(0, u" [ "_s + text(u"cmgname1"_s) + u" ] [ "_s + text(u"cmgname2"_s)
                                 + u" ] [ "_s + text(u"cmgname3"_s) + u" ]"_s);
}

// Columns without a picker, such as cmname, also arrive here; pickCell ignores them.
void TfrmInpAddItem::gridDoubleClick()
{
    const QModelIndex current = dgrdCmeitem->currentIndex();
    if (current.isValid())
        pickCell(dgrdCmeitem->columns().value(current.column()).field);
}

void TfrmInpAddItem::pickCell(const QString &field)
{
    // While a picker is open or a new row is being filled, a second request is dropped.
    if (!cdstCmeitem.isActive() || m_picking)
        return;
    // An empty list has no record to receive the choice, unless its first row is just being
    // inserted.
    if (cdstCmeitem.isEmpty() && cdstCmeitem.state() != ClientDataSet::State::Insert)
        return;
    auto text = [this](const QString &f) { return cdstCmeitem.fieldByName(f).asString(); };
    HlpOneArgs args;
    if (field == u"cmeicode"_s) {
        args = itemPickerArgs(m_ctx.signIn, u"구 분;코드"_s, u"160;70"_s);
        args.resultFields = u"icode"_s;
        args.receiveFields = u"cmeicode"_s;
    } else if (field.startsWith(u"cmgcode"_s)) {
        // The level is the last character of the field name: cmgcode3 gives 3.
        const int level = field.right(1).toInt();
        const QString refusal = levelPickerRefusal(level, text(u"cmgcode1"_s), text(u"cmgcode2"_s),
                                                   text(u"cmgcode3"_s));
        // A level that cannot be picked yet answers with a text, which is shown in place of the
        // picker.
        if (!refusal.isEmpty()) {
            fMsgBox(refusal, u"안내"_s, MB_OK);
            return;
        }
        args = levelPickerArgs(level, text(u"cmgcode1"_s), text(u"cmgcode2"_s), text(u"cmgcode3"_s),
                               u"60;165"_s);
        const QString n = QString::number(level);
        // For level 2 this reads gcode2 and gname2 and fills cmgcode2 and cmgname2, so code and
        // name change together.
        args.resultFields = u"gcode"_s + n + u";gname"_s + n;
        args.receiveFields = u"cmgcode"_s + n + u";cmgname"_s + n;
    } else {
        return;
    }
    args.searchText = text(field);
    // The row's fields into the record's columns, pair by pair.
    QList<std::pair<QString, QString>> columns;
    const QStringList from = args.resultFields.split(u';'), into = args.receiveFields.split(u';');
    // Stops at the shorter list, so a name without a partner is ignored.
    for (int i = 0; i < from.size() && i < into.size(); ++i)
        columns.append({from[i], into[i]});
    // Must cover the whole call: writing the chosen values raises fieldChanged, and
    // pendingFieldChanged could otherwise open another picker.
    m_picking = true;
    auto picked = pickIntoRecord(m_ctx, m_host, args, cdstCmeitem, columns);
    m_picking = false;
    if (!picked)
        showError(picked.error().message);
    // The status line follows only scrolling by itself, so a new classification name on the same
    // row has to be shown here.
    showStatus();
}

void TfrmInpAddItem::btnTransClick()
{
    // A row still being entered is posted first, which also applies it; if its checks refuse it,
    // nothing is transferred.
    if (cdstCmeitem.state() != ClientDataSet::State::Browse && !cdstCmeitem.post())
        return;
    if (cdstCmeitem.changeCount() > 0)
        return;   // a refused row is shown and must be mended first
    if (cdstCmeitem.isEmpty()) {
        fMsgBox(u"추가할 자료가 존재하지 않습니다"_s, u"안내"_s, MB_OK);
        return;
    }
    if (fMsgBox(u"취급자재로 추가하시겠습니까? "_s, u"취급자재 추가!"_s,
                MB_OKCANCEL | MB_ICONQUESTION)
        != IDOK)
        return;
    // The numbers are collected before the first transfer, so the bar knows its total and the loop
    // does not depend on the dataset's cursor.
    QList<QString> seqs;
    for (cdstCmeitem.first(); !cdstCmeitem.eof(); cdstCmeitem.next())
        seqs.append(cdstCmeitem.fieldByName(u"cmseq"_s).asString());
    prgTrans->setRange(0, int(seqs.size()));
    // Each row is one work unit on the server: an error stops here, the rows before stay done.
    for (int i = 0; i < seqs.size(); ++i) {
        auto done = m_host.SQLConnection().query(u"select * from korvo_cmeitem_transfer($1, $2)"_s,
                                                 {m_ctx.signIn.gsMemberId, seqs[i]});
        if (!done) {
            showError(done.error().message);
            break;
        }
        // With three rows the bar goes 1, 2, 3 in a range of 0 to 3.
        prgTrans->setValue(i + 1);
        // Painted at once, because the loop does not return to the event loop between rows.
        prgTrans->repaint();
    }
    fMsgBox(u"전송이 완료되었습니다."_s, u"전송확인"_s, MB_OK);
    prgTrans->setValue(0);
    // The materials window reads its list again when this dialog has closed.
    openPending();
}

// The button, Escape and the window's close box all pass through here, so the questions about
// unsaved work are asked in one place. Each early return leaves the dialog open.
void TfrmInpAddItem::done(int result)
{
    // A row being entered is kept (checked) or dropped, as the user says.
    if (cdstCmeitem.isActive() && cdstCmeitem.state() != ClientDataSet::State::Browse) {
        // Cancel goes back to the row, Yes posts it and stays open if the checks refuse it, and No
        // drops the entry.
        const int answer = fMsgBox(u"입력중인 자재를 저장하시겠습니까?"_s, u"취급자재추가"_s,
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            if (!cdstCmeitem.post())
                return;
        } else {
            cdstCmeitem.cancel();
        }
    }
    // Tested after the entry is settled, because a row that was just posted may have been refused
    // by the server and still be waiting.
    if (cdstCmeitem.isActive() && cdstCmeitem.changeCount() > 0
        && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s, u"종료"_s,
                   MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return;
    // Only this call closes the dialog.
    QDialog::done(result);
}

}   // namespace korvo
