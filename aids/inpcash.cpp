/*
 * Keeps a member's cash book for a chosen period: rows of income and expense, with the carried
 * amount and running totals below. btnViewClick reads the period and decides whether it can be
 * edited; each post or delete then passes a guard, is applied to the server and refreshes the
 * totals. An enabled btnView means that the shown rows do not yet match the chosen dates, and
 * several handlers test it. m_from and m_to hold the period last read, which can differ from the
 * date boxes. settlePending runs before the period changes, before export and print, and before
 * closing.
 */
#include "aids/inpcash.h"

#include "aids/aids_data.h"
#include "aids/cash_rules.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/lookups/lookups.h"
#include "app/print/reportrun.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/workbookexport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// These positions follow the column order given to setColumns in buildUi (date 0, kind 1, account
// 2). Moving a column there means changing them too.
constexpr int kCashKindColumn = 1;
constexpr int kCashCodeColumn = 2;

// The kind column's editor: a list of "지출" and "수입".
class CashKindDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({kCashExpense, kCashIncome});
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for an empty or unknown kind; max turns that into 0, so the list opens
        // on the expense entry.
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

QString cashRefusedMessage(const DbError &error)
{
    return u"저장하지 못했습니다.\r"_s + error.message;
}

// The kind is part of the key because one code may stand under both kinds with different names.
// Both parts are trimmed, so code "101 " from the table and "101" from the grid give the same key.
QString cashAccountKey(const QString &kind, const QString &code)
{
    return kind.trimmed() + u'|' + code.trimmed();
}

}   // namespace

TfrmInpCash::TfrmInpCash(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpCash"_s, u"금전출납부"_s), parent)
{
    adoptDataSets({{&cdstCash, u"cdstCash"_s}});
    // The widgets must exist before connectEvents, which uses the grid's selection model and the
    // buttons.
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

TfrmInpCash::~TfrmInpCash()
{
    // The grid outlives cdstCash, since child widgets go in the base destructor, so it is detached
    // here.
    dgrdExcute->setDataSet(nullptr);
}

void TfrmInpCash::buildUi()
{
    dpDate1 = makeNamed<DatePicker>(this, u"dpDate1"_s);
    dpDate2 = makeNamed<DatePicker>(this, u"dpDate2"_s);
    btnView = makeNamed<QPushButton>(this, u"btnView"_s, u"조회"_s);
    btnPrint = makeNamed<QPushButton>(this, u"btnPrint"_s, u"출력"_s);
    btnExcel = makeNamed<QPushButton>(this, u"btnExcel"_s, u"엑셀저장"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"작업기간"_s, this));
    top->addWidget(dpDate1);
    top->addWidget(new QLabel(u"~"_s, this));
    top->addWidget(dpDate2);
    top->addWidget(btnView);
    top->addStretch(1);
    top->addWidget(btnPrint);
    top->addWidget(btnExcel);
    top->addWidget(btnClose);

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    GridColumn date(u"cdate"_s, u"일  자"_s, 80);
    date.dateMask = true;
    GridColumn name(u"ciname"_s, u"항목명칭"_s, 110);
    // The account name is a calculated field, found from kind and code, so it is not typed.
    name.readOnly = true;
    const QString mask = u"###,###,###,###"_s;
    dgrdExcute->setColumns(
        {date, GridColumn(u"cgubn"_s, u"구분"_s, 50), GridColumn(u"cicode"_s, u"계정"_s, 45), name,
         GridColumn(u"ckumkin"_s, u"수입금액"_s, 95, Qt::AlignRight | Qt::AlignVCenter, mask),
         GridColumn(u"ckumkout"_s, u"지출금액"_s, 95, Qt::AlignRight | Qt::AlignVCenter, mask),
         GridColumn(u"cbigo"_s, u"내  용"_s, 200), GridColumn(u"cremark"_s, u"비  고"_s, 160)});
    // The view does not take ownership of a column delegate; the grid as its parent frees it.
    dgrdExcute->setItemDelegateForColumn(kCashKindColumn, new CashKindDelegate(dgrdExcute));
    dgrdExcute->installEventFilter(this);

    auto total = [this](const QString &name) {
        auto *box = makeNamed<FigureBox>(this, name);
        // Wide enough for the largest balance; a wider text shrinks.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u"-999,999,999,999,999"_s) + 12);
        return box;
    };
    edtTotalJ = total(u"edtTotalJ"_s);
    edtTotalIn = total(u"edtTotalIn"_s);
    edtTotalOut = total(u"edtTotalOut"_s);
    Edit2 = total(u"Edit2"_s);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    for (const auto &[caption, box] :
         {std::pair{u"이월금액"_s, edtTotalJ}, std::pair{u"수입금액"_s, edtTotalIn},
          std::pair{u"지출금액"_s, edtTotalOut}, std::pair{u"잔   액"_s, Edit2}}) {
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(box);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dgrdExcute, 1);
    layout->addLayout(totals);
    stsbCash = makeNamed<StatusPanels>(this, u"stsbCash"_s);
    stsbCash->setSizeGripEnabled(false);
    stsbCash->addPanel(150);
    stsbCash->addPanel(400);
    layout->addWidget(stsbCash);
    resize(920, 560);
}

void TfrmInpCash::connectEvents()
{
    connect(dpDate1, &QDateEdit::dateChanged, this, &TfrmInpCash::dateChange);
    connect(dpDate2, &QDateEdit::dateChanged, this, &TfrmInpCash::dateChange);
    connect(btnView, &QPushButton::clicked, this, [this] { btnViewClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmInpCash::btnPrintClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmInpCash::btnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(&cdstCash, &ClientDataSet::newRecord, this, &TfrmInpCash::cashNewRecord);
    connect(&cdstCash, &ClientDataSet::afterPost, this, &TfrmInpCash::cashAfterChange);
    connect(&cdstCash, &ClientDataSet::afterDelete, this, &TfrmInpCash::cashAfterChange);
    // The totals follow an amount as it is typed, before its row is saved.
    connect(&cdstCash, &ClientDataSet::fieldChanged, this, [this](const QString &field) {
        if (field == u"ckumkin"_s || field == u"ckumkout"_s)
            showBalance();
    });
    // Keeps the day a row had when its editing began. cashBeforePost compares it with the day
    // being saved to see whether the row has moved.
    connect(&cdstCash, &ClientDataSet::afterEdit, this,
            [this] { m_editDate = cdstCash.fieldByName(u"cdate"_s).asString().trimmed(); });
    cdstCash.beforePost = [this](ClientDataSet &ds) { return cashBeforePost(ds); };
    cdstCash.beforeDelete = [this](ClientDataSet &ds) { return cashBeforeDelete(ds); };
    // Looks the name up in the accounts read by loadAccounts, without a query per row. A kind and
    // code not found there give an empty name.
    cdstCash.onCalcFields = [this](ClientDataSet &ds) {
        ds.fieldByName(u"ciname"_s)
            .setValue(m_accounts.value(cashAccountKey(ds.fieldByName(u"cgubn"_s).asString(),
                                                      ds.fieldByName(u"cicode"_s).asString())));
    };
    connect(dgrdExcute, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (btnView->isEnabled()) {
            fMsgBox(u"조회를 눌러주신 후 작업하십시오."_s, u"안내"_s, MB_OK);
            btnView->setFocus();
            return;
        }
        if (index.column() == kCashCodeColumn && m_editable)
            codeLookup();
    });
    connect(dgrdExcute->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmInpCash::codeCellLeft);
}

bool TfrmInpCash::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the grid before the period is read tells the user to read it first. Focus that
    // comes back with the window (after a message box) is no entering.
    if (watched == dgrdExcute && event->type() == QEvent::FocusIn && btnView->isEnabled()
        && !m_noticeQueued) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason) {
            // Shown after the focus change is done, not from inside it.
            m_noticeQueued = true;
            // One notice is queued at a time. By the time it runs the focus may have moved on or
            // the period may have been read, so both are tested again.
            QTimer::singleShot(0, this, [this] {
                m_noticeQueued = false;
                if (btnView->isEnabled() && dgrdExcute->hasFocus())
                    fMsgBox(u" 기간을 지정하여 조회버튼을 누른 후 입력하십시오"_s, u"안내"_s,
                            MB_OK);
            });
        }
    }
    return WindowForm::eventFilter(watched, event);
}

// Opens the account list when the user leaves an empty account cell, so that a code can be picked
// at once. m_lookupQueued keeps further cell moves from queuing a second list.
void TfrmInpCash::codeCellLeft(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_editable || m_lookupQueued || !previous.isValid() || previous.column() != kCashCodeColumn
        || current == previous)
        return;
    // The lookup is for the row that was left: still the current record when the cell moved
    // within the row, or when a row without code refused to be left.
    auto rowWithoutCode = [this, row = previous.row()] {
        // recNo counts from 1 and grid rows from 0: record 3 is row 2.
        return cdstCash.isActive() && cdstCash.recordCount() > 0 && cdstCash.recNo() - 1 == row
               && fIsBlank(cdstCash.fieldByName(u"cicode"_s).asString());
    };
    if (!rowWithoutCode())
        return;
    m_lookupQueued = true;
    // Waits until the selection change is finished. The row is tested again because the current
    // record may have changed or received a code in between.
    QTimer::singleShot(0, this, [this, rowWithoutCode] {
        m_lookupQueued = false;
        if (m_editable && rowWithoutCode())
            codeLookup();
    });
}

Result<void> TfrmInpCash::FormCreate()
{
    m_viewOnly = m_host.menuTag(u"mitmCash"_s) == 1;
    // The calculated field is added before the first read, as the grid has a column for it.
    cdstCash.addCalculatedField(u"ciname"_s);
    if (!loadAccounts())
        return DbError::abort();
    const QDate today = QDate::fromString(m_ctx.signIn.gsServerDate, u"yyyyMMdd"_s);
    {
        // Setting the two dates would otherwise call dateChange for each of them; it is called
        // once below, after the grid has its dataset. On the 15th by the server's date the period
        // starts as the 14th to the 15th.
        const QSignalBlocker b1(dpDate1), b2(dpDate2);
        dpDate1->setDate(today.addDays(-1));
        dpDate2->setDate(today);
    }
    dgrdExcute->setDataSet(&cdstCash);
    dateChange();
    return {};
}

// Fills the map of account names. The old map is cleared only after the query has succeeded, so a
// failed read leaves the names already known. btnViewClick calls this again to pick up accounts
// added since the window opened.
bool TfrmInpCash::loadAccounts()
{
    auto r = m_host.SQLConnection().query(
        u"select cigubn, cicode, ciname from cashitem where member_mid = $1 "
        "order by member_mid, cigubn, cicode"_s,
        {m_ctx.signIn.gsMemberId});
    if (!r.ok()) {
        showError(r.error().message);
        return false;
    }
    m_accounts.clear();
    for (int i = 0; i < r->rowCount(); ++i)
        m_accounts.insert(cashAccountKey(r->text(i, 0), r->text(i, 1)), r->text(i, 2));
    // The notice stands only while there are no accounts.
    stsbCash->setPanelText(1, m_accounts.isEmpty() ? u"계정등록을 먼저 확인 후 작업하십시오."_s
                                                   : QString());
    return true;
}

// Switches everything that depends on edit rights together. Without them the grid selects whole
// rows and the down arrow adds none; with them it works cell by cell.
void TfrmInpCash::setEditable(bool on)
{
    m_editable = on;
    dgrdExcute->setReadOnly(!on);
    dgrdExcute->setAppendOnArrowDown(on);
    dgrdExcute->setSelectionBehavior(on ? QAbstractItemView::SelectItems
                                        : QAbstractItemView::SelectRows);
}

void TfrmInpCash::dateChange()
{
    // Settled first, while the grid can still be edited and the row still belongs to the period it
    // was typed in.
    settlePending();
    // The shown rows no longer belong to the chosen period: "조회" reads it. Reading is open to
    // every user; editing waits for the read and for an open first day.
    btnView->setEnabled(true);
    setEditable(false);
}

// Ends an open edit and tells whether nothing is left unsaved. A new row without day or account is
// dropped, since cashBeforePost would refuse it; other open rows are posted. The result is false
// when a post was refused or when the server has not accepted a change.
bool TfrmInpCash::settlePending()
{
    if (!cdstCash.isActive())
        return true;
    if (cdstCash.state() == ClientDataSet::State::Insert
        && (fIsBlank(cdstCash.fieldByName(u"cdate"_s).asString())
            || fIsBlank(cdstCash.fieldByName(u"cicode"_s).asString()))) {
        cdstCash.cancel();
    } else if (cdstCash.state() != ClientDataSet::State::Browse) {
        auto posted = cdstCash.post();
        // An aborted post was stopped by cashBeforePost, which has shown its own message where it
        // has one, so nothing more is said.
        if (!posted.ok() && !posted.error().aborted)
            showError(posted.error().message);
    }
    return cdstCash.state() == ClientDataSet::State::Browse && cdstCash.changeCount() == 0;
}

bool TfrmInpCash::btnViewClick()
{
    if (!settlePending() && cdstCash.changeCount() > 0) {
        // A refused row is kept: the user corrects or removes it first.
        fMsgBox(u"저장되지 않은 자료가 있습니다. 확인 후 조회하십시오."_s, u"안내"_s, MB_OK);
        return false;
    }
    loadAccounts();
    const QString from = dpDate1->ymd(), to = dpDate2->ymd();
    Connection &conn = m_host.SQLConnection();
    // The carried amount is read before the rows, so that if this fails the rows on screen stay as
    // they are.
    auto carried = cashCarried(conn, m_ctx.signIn.gsMemberId, from);
    if (!carried.ok()) {
        showError(carried.error().message);
        return false;
    }
    auto opened = openDataSet(
        cdstCash, m_host.sckiTotal(), u"dstpCash"_s,
        u"select member_mid, cdate, cseq, cgubn, cicode, cbigo, cremark, ckumkin, ckumkout "
        "from cash where member_mid = :mid and cdate between :from and :to "
        "order by member_mid, cdate, cseq"_s,
        {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"from"_s, from}, {u"to"_s, to}});
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    cdstCash.setUpdateTable(u"cash"_s);
    // Taken over only after both reads have succeeded, so the totals, the export name and the
    // print period belong to the same read.
    m_carried = carried.value();
    m_from = from;
    m_to = to;
    m_read = true;
    // Without dmBase1 the first day counts as not open. cashLock gets this together with the
    // view-only mark and decides on editing.
    const bool firstDayOpen = m_ctx.dmBase1() && m_ctx.dmBase1()->fSlipOpen(from);
    setEditable(cashLock(m_viewOnly, firstDayOpen).canEdit);
    // Disabled before the grid takes the focus, so that eventFilter already sees the period as
    // read.
    btnView->setEnabled(false);
    showBalance();
    dgrdExcute->setFocus();
    return true;
}

// Adds up the rows by index, without moving the current record, so it can run while a row is being
// typed. The balance is carried plus income minus expense: 1,000 carried, 500 in and 200 out leave
// 1,300.
void TfrmInpCash::showBalance()
{
    Decimal in(0), out(0);
    const int inField = cdstCash.fieldIndex(u"ckumkin"_s);
    const int outField = cdstCash.fieldIndex(u"ckumkout"_s);
    auto amount = [this](int row, int field) {
        const QString text = cdstCash.textAt(row, field).trimmed();
        // An amount that is still empty counts as 0.
        return text.isEmpty() ? Decimal(0) : Decimal::fromText(text);
    };
    for (int i = 0; i < cdstCash.recordCount(); ++i) {
        in = in + amount(i, inField);
        out = out + amount(i, outField);
    }
    // A carried amount of zero is shown as an empty box, not as a figure.
    edtTotalJ->setText(
        m_carried.isNull() || m_carried == Decimal(0) ? QString() : fFormatAmountW(m_carried, 0));
    edtTotalIn->setText(fFormatAmountW(in, 0));
    edtTotalOut->setText(fFormatAmountW(out, 0));
    Edit2->setText(fFormatNumW((m_carried + in - out).toText(), 15));
}

// Gives the period last read, not the dates now in the boxes, which may have been changed since.
CashPrintPeriod TfrmInpCash::cashPrintPeriod() const
{
    return {m_from, m_to};
}

// Prepares a new row. The kind is set at once because codeLookup lists accounts by kind. The
// number cseq is left unset, which is how cashBeforePost knows that the row still needs one.
void TfrmInpCash::cashNewRecord()
{
    cdstCash.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    cdstCash.fieldByName(u"cdate"_s)
        .setValue(cashNewRowDate(m_ctx.signIn.gsServerDate, m_from, m_to));
    cdstCash.fieldByName(u"cgubn"_s).setValue(kCashExpense);
    cdstCash.fieldByName(u"ckumkin"_s).setValue(0);
    cdstCash.fieldByName(u"ckumkout"_s).setValue(0);
    // A new row has no earlier day, so a day left over from the last edit must not remain.
    m_editDate.clear();
    const QModelIndex current = dgrdExcute->currentIndex();
    if (current.isValid() && current.column() != 0)
        dgrdExcute->setCurrentIndex(current.siblingAtColumn(0));
}

bool TfrmInpCash::cashBeforePost(ClientDataSet &ds)
{
    for (const QString &amount : {u"ckumkin"_s, u"ckumkout"_s}) {
        // A cleared amount is stored as 0, not as null.
        if (ds.fieldByName(amount).isNull())
            ds.fieldByName(amount).setValue(0);
    }
    const QString date = ds.fieldByName(u"cdate"_s).asString().trimmed();
    const QString code = ds.fieldByName(u"cicode"_s).asString().trimmed();
    // A row without day or account is not saved (it stays in the grid to be completed).
    if (date.size() != 8 || code.isEmpty())
        return false;
    const QString kind = ds.fieldByName(u"cgubn"_s).asString().trimmed();
    if (kind != kCashExpense && kind != kCashIncome) {
        fMsgBox(u"구분은 지출 또는 수입입니다."_s, u"입력오류"_s, MB_OK);
        return false;
    }
    // A new row, or a row moved to another day, takes the next number of its day.
    const bool moved =
        ds.state() == ClientDataSet::State::Edit && !m_editDate.isEmpty() && m_editDate != date;
    // A row keeps its number while it stays on its day. Number 3 of the 10th moved to the 12th
    // takes the next number of the 12th, while a changed amount alone leaves it at 3. The number
    // is fetched after the other checks, so a row they refuse does not ask for one.
    if (ds.fieldByName(u"cseq"_s).asInteger() == 0 || moved) {
        auto seq = aidNextSeq(m_host.SQLConnection(), u"cash"_s, date);
        if (!seq.ok()) {
            showError(seq.error().message);
            return false;
        }
        ds.fieldByName(u"cseq"_s).setValue(seq.value());
    }
    return true;
}

// Without edit rights the delete is refused before the user is asked.
bool TfrmInpCash::cashBeforeDelete(ClientDataSet &)
{
    if (!m_editable)
        return false;
    if (fMsgBox(u"삭제합니다. "_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        fMsgBox(u"사용자가 작업을 취소하였습니다."_s, u"안내"_s, MB_OK);
        return false;
    }
    return true;
}

// Runs after each post and delete. A change the server refuses stays counted in changeCount, which
// is what settlePending and closeEvent look at. The totals are refreshed in either case, since
// they show the rows in the grid.
void TfrmInpCash::cashAfterChange()
{
    if (!m_closing && cdstCash.changeCount() > 0) {
        auto applied = cdstCash.applyUpdates(-1);
        if (!applied.ok())
            fMsgBox(cashRefusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
    }
    m_editDate.clear();
    showBalance();
}

// Lists the member's accounts of the row's own kind, so an expense row is not offered income
// accounts. Only the code is written back; the name follows from the calculated field.
void TfrmInpCash::codeLookup()
{
    HlpOneArgs args;
    args.sql = u"select cicode, ciname, cigubn from cashitem where member_mid = :p_mid "
               "and cigubn = :p_kind"_s;
    // The values stand in the order of :p_mid and :p_kind in the statement.
    args.params = {m_ctx.signIn.gsMemberId, cdstCash.fieldByName(u"cgubn"_s).asString()};
    args.fields = u"ciname;cicode"_s;
    args.headers = u"항목명칭;계정코드"_s;
    args.widths = u"140;85"_s;
    args.searchText = cdstCash.fieldByName(u"cicode"_s).asString();
    auto picked = pickIntoRecord(m_ctx, m_host, args, cdstCash, {{u"cicode"_s, u"cicode"_s}});
    if (!picked.ok())
        showError(picked.error().message);
}

void TfrmInpCash::btnExcelClick()
{
    if (!m_read || !cdstCash.isActive() || cdstCash.isEmpty()) {
        fMsgBox(u"작업할 내용이 없습니다"_s, u"안내"_s, MB_OK);
        return;
    }
    // Completes or drops the row being typed, so that no half-entered row goes into the workbook.
    settlePending();
    const QString name = cashExportName(m_from, m_to);
    if (fMsgBox(u" 금전출납부를 EXCEL 로 저장하시겠습니까?"_s + u"\r\r"_s + excelExportPath(name)
                    + u" 로 저장됩니다."_s,
                u"EXCEL 저장"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    WorkbookOptions options;
    options.firstRow = 1;
    options.overwriteQuestion = u"이미 화일 %s 존재합니다. 겹쳐쓰시겠습니까? "_s;
    options.doneMessage = u" 저장작업이 완료되었습니다. "_s;
    exportGridToExcel(dgrdExcute, name, options);
}

void TfrmInpCash::btnPrintClick()
{
    if (!m_read) {
        fMsgBox(u"출력할 자료가 선택되지 않았습니다"_s, u"안내"_s, MB_OK);
        return;
    }
    settlePending();
    // Tested after settling, because that can drop an unfinished new row that was the only one.
    if (!cdstCash.isActive() || cdstCash.isEmpty()) {
        fMsgBox(u"출력할 데이터가 없습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    if (fMsgBox(u"출력하시겠습니까??"_s, u"출력"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    pReportRun(m_ctx, request, u"금전출납부"_s, u"Qcash"_s, u"qrptQcash"_s, QString(), QString(),
               this, 0);
}

// Saves what can be saved, and asks only if changes are still pending after that. Any answer but
// yes keeps the window open with those changes in place.
void TfrmInpCash::closeEvent(QCloseEvent *event)
{
    if (!m_closing && cdstCash.isActive()) {
        settlePending();
        if (cdstCash.changeCount() > 0
            && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s,
                       u"종료"_s, MB_YESNO | MB_ICONQUESTION)
                   != IDYES) {
            event->ignore();
            return;
        }
        // Set before the changes are dropped, so that cashAfterChange sends nothing to the server
        // from here on and a further close event goes straight through.
        m_closing = true;
        cdstCash.cancelUpdates();
        cdstCash.close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
