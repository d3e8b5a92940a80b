// The entry window's life: creation, the header check, the day's load, the header reaction, locks and
// closing. The day, the totals, deleting and the hand-overs have files of their own.
#include "app/kit/entryform.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/entrywidgets.h"   // numberText, termsLookup
#include "app/kit/formopen.h"
#include "app/lookups/lookups.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"
#include "platform/os/softassert.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

EntryForm::EntryForm(AppContext &ctx, FormHost &host, const SlipKind &kind, const FormSpec &shape,
                     QWidget *parent)
    : WindowForm(ctx, host, shape, parent)
    , m_kind(&kind)
{
    for (auto [ds, name] :
         {std::pair{&cdstMast, u"cdstMast"_s}, std::pair{&cdstDetail, u"cdstDetail"_s},
          std::pair{&cdsSql, u"cdsSql"_s}}) {
        ds->setObjectName(name);
        ds->setParent(this);
        ds->setRemoteServer(&host.sckiTotal());
        ds->setReadOnly(false);
    }
    cdstMast.setProviderName(kind.headerProvider);
    cdstDetail.setProviderName(kind.lineProvider);
    cdsSql.setProviderName(u"dstpFind5"_s);
    // A typed quantity or price takes the decimals every total of it is exact with, and no more
    // (refused in the cell, with the reason).
    for (const QString &figure : {kind.quantity, kind.price}) {
        if (!figure.isEmpty())
            cdstDetail.setFieldLimit(figure, FieldLimit::typedFigure());
    }

    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 9999);
    spedMM = makeNamed<SpinEdit>(this, u"spedMM"_s, 1, 12);
    spedDD = makeNamed<SpinEdit>(this, u"spedDD"_s, 1, 31);
    // A day, month or year typed in is read once, when it is complete (Enter or leaving the
    // box), not after every key: "14" reads the 14th, not the 1st first.
    for (SpinEdit *box : {spedYY, spedMM, spedDD})
        box->setKeyboardTracking(false);

    connect(&cdstMast, &ClientDataSet::dataChanged, this, &EntryForm::mastDataChange);
    connect(&cdstMast, &ClientDataSet::afterPost, this, &EntryForm::mastAfterChange);
    connect(&cdstMast, &ClientDataSet::afterDelete, this, &EntryForm::mastAfterChange);
    connect(&cdstDetail, &ClientDataSet::afterPost, this, &EntryForm::detailAfterChange);
    connect(&cdstDetail, &ClientDataSet::fieldChanged, this, &EntryForm::detailFieldChange);
    connect(&cdstDetail, &ClientDataSet::afterDelete, this, &EntryForm::detailAfterChange);
    // The caption's mark follows every change of what is pending: a line given up or deleted,
    // another document or day shown, not only a store.
    for (ClientDataSet *ds : {&cdstMast, &cdstDetail}) {
        for (auto signal :
             {&ClientDataSet::stateChanged, &ClientDataSet::afterPost, &ClientDataSet::afterCancel,
              &ClientDataSet::afterDelete, &ClientDataSet::afterOpen, &ClientDataSet::afterClose,
              &ClientDataSet::rowsReset, &ClientDataSet::afterScroll})
            connect(ds, signal, this, &EntryForm::showSavedState);
        // A value typed into a line or a bound header box before it is posted. A new line's
        // defaults are none of the user's: the move onto it (afterScroll) marks it anew.
        connect(ds, &ClientDataSet::fieldChanged, this, &EntryForm::showSavedState);
    }
    // Another document is shown only once what is kept of this one is stored (its lines would
    // be read anew and the kept changes lost); openLines keeps it when their lines cannot be
    // read.
    cdstMast.beforeScroll = [this](ClientDataSet &) { return !hasUnsaved() || pDbSave(); };
    cdstDetail.beforePost = [this](ClientDataSet &lines) {
        if (!newLineHasMaterial(lines))
            return false;
        if (detailBeforePost(lines))
            return true;
        // A window's question answered No gave the change up (cancel): nothing is left to
        // post, and whatever left the line (a move, Enter) goes on from the line as stored.
        return lines.state() == ClientDataSet::State::Browse;
    };
}

EntryForm::~EntryForm()
{
    // The datasets are members: their views go before them.
    QObject::disconnect(&cdstMast, nullptr, this, nullptr);
    QObject::disconnect(&cdstDetail, nullptr, this, nullptr);
}

Result<void> EntryForm::FormCreate()
{
    if (auto checked = checkHeader(); !checked)
        return checked;
    m_viewOnly = m_host.menuTag(m_kind->menuEntry) == 1;
    showLineShares();
    openLookups();
    hookDayHandlers(false);
    if (!openAtMode()) {
        if (dpDate)
            setDay(m_ctx.signIn.gsServerDate);
        else
            chooseLatestDay();
        hookDayHandlers(true);
        pMastOpen();
    }
    return {};
}

QList<SqlValue> EntryForm::mastFilters() const
{
    return {};
}

QString EntryForm::detailSql() const
{
    const SlipKind &k = *m_kind;
    return u"select d.*, coalesce(s.stname, '※자재없음(' || d.stitem_stcode || ')') stname, "
           "s.stsize, s.stunit from %1 d left join meitem s "
           "on s.member_mid = d.%2 and s.stitem_stcode = d.stitem_stcode "
           "where d.%2 = :p_mid and d.%3 = :p_scode and d.%4 = :p_syyyymmdd and d.%5 = :p_no "
           "order by d.%6"_s.arg(k.lineTable, k.lineKey[0], k.lineKey[1], k.lineKey[2],
                                 k.lineKey[3], k.lineNo);
}

EntryForm::HeaderParts EntryForm::headerParts() const
{
    HeaderParts parts;
    parts.warehouse = m_kind->hasWarehouseKey();
    parts.totals = !m_kind->amount.isEmpty();
    return parts;
}

// A window that leaves out a member the base reads would lose what the user types or show
// wrong totals without a word: it is refused at once, naming the member.
Result<void> EntryForm::checkHeader() const
{
    const HeaderParts parts = headerParts();
    const struct
    {
        bool wanted;
        const QWidget *member;
        const char *name;
    } required[] = {
        {true, edtNo, "edtNo"},
        {parts.warehouse, edtScode, "edtScode"},
        {parts.warehouse, edtSname, "edtSname"},
        {parts.customer, edtCustCode, "edtCustCode"},
        {parts.customer, edtCustName, "edtCustName"},
        {parts.totals, edtKumk, "edtKumk"},
        {parts.totals, edtVat, "edtVat"},
        {parts.totals, edtTkumk, "edtTkumk"},
    };
    for (const auto &r : required) {
        if (r.wanted && !r.member)
            return DbError::client(u"%1: the entry window lacks its header member %2"_s.arg(
                objectName(), QString::fromLatin1(r.name)));
    }
    return {};
}

void EntryForm::switchKind(const SlipKind &kind)
{
    m_kind = &kind;
    cdstDetail.close();
    cdstMast.close();
    m_linesKey.clear();
    cdstMast.setProviderName(kind.headerProvider);
    cdstDetail.setProviderName(kind.lineProvider);
    addKindAggregates();
}

void EntryForm::mastDataChange()
{
    if (m_refreshBlocked > 0 || !cdstMast.isActive()
        || cdstMast.state() == ClientDataSet::State::Edit
        || cdstMast.state() == ClientDataSet::State::Insert)
        return;
    // The lines first: when they cannot be read, the list is back on the document shown.
    openLines();
    // Also while a caller opens the window at a document: every box shows the header found, so
    // nothing of the document shown before stays in a box to be written into this one.
    showHeader();
    m_boxesKey = currentKey();
    for (const auto &[box, field] : m_leaveBoxes)
        box->setModified(false);
    showSavedState();
    updateLock();
    afterHeaderReaction();
}

void EntryForm::writeOnLeave(QLineEdit *box, const QString &field)
{
    KORVO_ASSERT(box, return );
    m_leaveBoxes.append({box, field});
    connect(box, &QLineEdit::editingFinished, this, [this, box, field] { leaveBox(box, field); });
    connect(box, &QLineEdit::textEdited, this, &EntryForm::showSavedState);
}

void EntryForm::leaveBox(QLineEdit *box, const QString &field)
{
    // Only what the user typed, and only into the document the box shows.
    if (!box->isModified() || m_refreshBlocked > 0)
        return;
    if (m_linesUnread && currentKey() == m_boxesKey && !readUnreadLines()) {
        // The header shown has no lines to go with it: the text is not written, and said so.
        box->setModified(false);
        showMessage(u"입력한 내용은 저장되지 않았습니다. 전표 내역을 읽은 뒤 다시 입력하십시오."_s);
        return;
    }
    if (m_listUnread) {
        box->setModified(false);
        showMessage(u"입력한 내용은 저장되지 않았습니다. 표시된 전표가 없습니다."_s);
        return;
    }
    if (!documentShown() || currentKey() != m_boxesKey)
        return;
    box->setModified(false);
    editToMast(field, box);
    showSavedState();
}

void EntryForm::writeTypedBoxes()
{
    for (const auto &[box, field] : m_leaveBoxes)
        leaveBox(box, field);
}

bool EntryForm::readUnreadLines()
{
    if (!m_linesUnread || !dayHasSlips() || cdstDetail.isActive())
        return true;
    openLines();
    if (!cdstDetail.isActive())
        return false;
    updateLock();
    afterHeaderReaction();
    return true;
}

void EntryForm::updateLock()
{
    // A day or lines that could not be read show no document to change: nothing is editable
    // until a read succeeds.
    if (m_listUnread || m_linesUnread) {
        m_lock = SlipLock{};
        applyLock(m_lock);
        return;
    }
    SlipLockInput in;
    in.viewOnly = m_viewOnly;
    const bool any = cdstMast.isActive() && !cdstMast.isEmpty();
    const QString date = any ? cdstMast.fieldByName(m_kind->dateColumn()).asString() : QString();
    TdmBase1 *dm = m_ctx.dmBase1();
    in.dateOpen = date.trimmed().isEmpty() || (dm && dm->fSlipOpen(date));
    in.state = any ? cdstMast.fieldByName(m_kind->state).asString() : QString();
    in.hasHistory = any && !m_viewOnly && in.dateOpen && hasHistory();
    m_lock = stateLock(in);
    applyLock(m_lock);
}

void EntryForm::mastAfterChange()
{
    if (m_storing == 0)
        storeDocument();
}

bool EntryForm::hasUnsaved() const
{
    const ClientDataSet::State line = cdstDetail.state();
    return cdstMast.changeCount() > 0 || cdstDetail.changeCount() > 0
           || line == ClientDataSet::State::Edit
           || (line == ClientDataSet::State::Insert && cdstDetail.isModified());
}

// A new line gets its material from the picker ("자재추가"); one typed into without it cannot be
// stored (its key and material stay empty), so it is refused with the way out. A new line left
// untouched never comes here: it is dropped.
bool EntryForm::newLineHasMaterial(ClientDataSet &lines)
{
    if (!linesNeedMaterial() || lines.state() != ClientDataSet::State::Insert
        || !lines.fieldByName(m_kind->material).asString().trimmed().isEmpty())
        return true;
    showError(u"전표 내역이 저장되지 않았습니다.\r\r자재가 없는 줄은 저장할 수 없습니다. "
              "자재는 '자재추가'로 넣고, 이 줄은 Esc 키로 지우십시오."_s);
    return false;
}

bool EntryForm::leaveAllowed()
{
    return pDbSave() && !hasUnsaved() && readUnreadLines();
}

std::optional<QString>
EntryForm::appendHeader(const QString &scode, const QString &date8,
                        const std::function<void(ClientDataSet &mast, const QString &number)> &fill)
{
    // What is kept of the shown document is stored first: it never goes in with a new header,
    // and a refusal there draws no number.
    if (!pDbSave())
        return std::nullopt;
    if (!cdstMast.isActive()) {
        // The day's list could not be read: the number it would expect is unknown.
        showMessage(
            u"전표 목록을 읽지 못해 전표를 추가할 수 없습니다. 다시 조회한 뒤 추가하십시오."_s);
        return std::nullopt;
    }
    TdmBase1 *dm = m_ctx.dmBase1();
    KORVO_ASSERT(dm, return std::nullopt);
    // The draw holds its number for this unit's transaction: a rollback gives it back.
    WorkUnit unit(m_host.sckiTotal());
    if (!unit.ok()) {
        showError(u"전표가 저장되지 않았습니다.\r\r"_s + unit.error().message);
        return std::nullopt;
    }
    const Result<QString> number =
        dm->fMastSeq(m_kind->headerTable, m_ctx.signIn.gsMemberId, scode, date8);
    if (!number) {
        showError(number.error().message);
        return std::nullopt;
    }
    std::optional<QString> refused;
    bool taken = false;   // the dataset took the header as stored
    {
        RefreshGuard guard(*this);
        if (!cdstMast.append()) {
            showError(cdstMast.lastError().message);
            return std::nullopt;
        }
        fill(cdstMast, number.value());
        ++m_storing;   // applied below, inside the unit, not by the after-post
        const Result<void> posted = cdstMast.post();
        --m_storing;
        if (!posted) {
            cdstMast.cancel();
            refused = posted.error().message;
        } else if (const Result<int> stored = cdstMast.applyUpdates(); !stored) {
            refused = stored.error().message;
        } else if (cdstMast.changeCount() > 0) {
            refused = cdstMast.lastError().message;
        } else if (const Result<void> committed = unit.commit(); !committed) {
            refused = committed.error().message;
            taken = true;
        }
    }
    if (refused) {
        unit.rollback();
        showError(u"전표가 저장되지 않았습니다.\r\r"_s + *refused);
        if (taken) {
            // The day is read again: the header the commit lost is not shown.
            pMastOpen();
            return std::nullopt;
        }
        cdstMast.cancelUpdates();
        cdstMast.last();
    }
    m_linesKey.clear();
    mastDataChange();
    if (refused)
        return std::nullopt;
    return number.value();
}

bool EntryForm::dayHasSlips() const
{
    return cdstMast.isActive() && !cdstMast.isEmpty();
}

bool EntryForm::documentPrintable()
{
    (void)readUnreadLines();
    if (!cdstMast.isActive() || !cdstDetail.isActive() || !dayHasSlips()) {
        showMessage(u"출력할 전표가 선택되지 않았습니다"_s);
        return false;
    }
    if (!leaveAllowed())
        return false;
    if (cdstDetail.isEmpty()) {
        showMessage(u"출력할 데이터가 없습니다."_s);
        return false;
    }
    return true;
}

bool EntryForm::documentSendable()
{
    if (shownDoc().number.isEmpty() || cdstDetail.isEmpty()) {
        showMessage(u"발송할 전표가 선택되지 않았습니다"_s);
        return false;
    }
    return leaveAllowed();
}

QString EntryForm::currentState() const
{
    if (!dayHasSlips())
        return {};
    return const_cast<ClientDataSet &>(cdstMast).fieldByName(m_kind->state).asString();
}

QString EntryForm::expectedNumber(const QString &scode) const
{
    int highest = 0;
    const int scodeField =
        m_kind->hasWarehouseKey() ? cdstMast.fieldIndex(m_kind->headerKey[1]) : -1;
    const int noField = cdstMast.fieldIndex(m_kind->numberColumn());
    if (cdstMast.isActive() && noField >= 0 && (scodeField >= 0 || !m_kind->hasWarehouseKey()))
        for (int row = 0; row < cdstMast.recordCount(); ++row)
            if (scodeField < 0 || cdstMast.textAt(row, scodeField) == scode)
                highest = std::max(highest, cdstMast.textAt(row, noField).toInt());
    return QString::number(highest + 1).rightJustified(4, u'0');
}

void EntryForm::editToMast(const QString &field, QWidget *box)
{
    if (auto r = pEditToMast(field, box); !r)
        showError(r.error().message);
}

bool EntryForm::pDbSave()
{
    // A post below stores on its own (after-post); a store refused there is not tried twice.
    const int tries = m_storeTries;
    const bool saved = saveEntry(cdstMast, &cdstDetail, [this, tries] {
        return m_storeTries == tries && storeDocument();
    });
    showSavedState();
    return saved;
}

Result<void> EntryForm::pEditToMast(const QString &fieldName, QWidget *box)
{
    return mastEditToField(cdstMast, fieldName.toLower(), box);
}

void EntryForm::postHeader()
{
    if (cdstMast.state() != ClientDataSet::State::Edit)
        return;
    RefreshGuard guard(*this);
    if (auto r = cdstMast.post(); !r) {
        cdstMast.cancel();
        showError(r.error().message);
    }
}

bool EntryForm::customerChosen()
{
    if (edtCustCode && !edtCustCode->text().trimmed().isEmpty())
        return true;
    showMessage(u"거래처부터 선택해 주십시오."_s);
    if (edtCustCode)
        edtCustCode->setFocus();
    return false;
}

bool EntryForm::pickTerms(Terms terms)
{
    const bool payment = terms == Terms::Payment;
    QLineEdit *nameBox = payment ? edtSetName : edtDeliname;
    KORVO_ASSERT(nameBox, return false);
    auto r =
        termsLookup(m_ctx, m_host, payment ? Lookup::PaymentTerms : Lookup::DeliveryTerms, cdstMast,
                    payment ? u"stsetcon_stsecode"_s : u"stdelicon_stdecode"_s, *nameBox);
    if (!r) {
        showError(r.error().message);
        return false;
    }
    postHeader();
    return true;
}

SlipLineRef EntryForm::lineRef(int row) const
{
    auto text = [this, row](const QString &field) {
        return field.isEmpty() ? QString() : cdstDetail.textAt(row, cdstDetail.fieldIndex(field));
    };
    SlipLineRef line;
    line.scode = text(m_kind->lineKey.value(1));
    line.date = text(m_kind->lineKey.value(2));
    line.no = text(m_kind->lineKey.value(3));
    line.stcode = text(m_kind->material);
    line.sno = text(m_kind->lineNo);
    return line;
}

void EntryForm::closeEvent(QCloseEvent *event)
{
    if (!leaveAllowed()) {
        const int answer =
            fMsgBox(u"저장되지 않은 변경이 있습니다.\r\r변경한 내용을 버리고 닫으시겠습니까?"_s,
                    u"저장확인"_s, MB_YESNO);
        if (answer != IDYES) {
            event->ignore();
            return;
        }
        cdstDetail.cancel();
        cdstMast.cancel();
        cdstDetail.cancelUpdates();
        cdstMast.cancelUpdates();
        showSavedState();
    }
    cdstDetail.close();
    cdstMast.close();
    cdsSql.close();
    QWidget::closeEvent(event);
}

std::optional<QString> fMastInsert(FormHost &host, const QString &headerTable)
{
    const SlipKind *kind = slipKindByHeader(headerTable);
    if (!kind)
        return std::nullopt;
    auto *window = dynamic_cast<EntryForm *>(host.findForm(kind->formName));
    if (!window)
        return std::nullopt;
    const InsertResult result = window->btnMastInsertClick();
    if (!result.inserted)
        return std::nullopt;
    return result.number;
}

}   // namespace korvo
