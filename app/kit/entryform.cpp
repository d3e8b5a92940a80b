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

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The line totals of a kind with amounts (supply amount, tax, total; unrounded); false for a
// kind without amounts.
bool entryKindTotals(ClientDataSet &lines, const SlipKind &kind)
{
    const QString amount = kind.amount;
    if (amount.isEmpty())
        return false;
    lines.addAggregate(u"acalkumk"_s, u"sum(%1)"_s.arg(amount));
    lines.addAggregate(u"acalvat"_s, u"sum(%1 * 0.1)"_s.arg(amount));
    lines.addAggregate(u"acaltkumk"_s, u"sum(%1 + (%1 * 0.1))"_s.arg(amount));
    return true;
}

} // namespace

EntryForm::EntryForm(AppContext &ctx, FormHost &host, const SlipKind &kind, const FormSpec &shape,
                     QWidget *parent)
    : WindowForm(ctx, host, shape, parent), m_kind(&kind)
{
    for (auto [ds, name] : {std::pair{&cdstMast, u"cdstMast"_s},
                            std::pair{&cdstDetail, u"cdstDetail"_s},
                            std::pair{&cdsSql, u"cdsSql"_s}}) {
        ds->setObjectName(name);
        ds->setParent(this);
        ds->setRemoteServer(&host.sckiTotal());
        ds->setReadOnly(false);
    }
    cdstMast.setProviderName(kind.headerProvider);
    cdstDetail.setProviderName(kind.lineProvider);
    cdsSql.setProviderName(u"dstpFind5"_s);

    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 1900, 9999);
    spedMM = makeNamed<SpinEdit>(this, u"spedMM"_s, 1, 12);
    spedDD = makeNamed<SpinEdit>(this, u"spedDD"_s, 1, 31);

    connect(&cdstMast, &ClientDataSet::dataChanged, this, &EntryForm::mastDataChange);
    connect(&cdstMast, &ClientDataSet::afterPost, this, &EntryForm::mastAfterChange);
    connect(&cdstMast, &ClientDataSet::afterDelete, this, &EntryForm::mastAfterChange);
    connect(&cdstDetail, &ClientDataSet::afterPost, this, &EntryForm::detailAfterChange);
    connect(&cdstDetail, &ClientDataSet::fieldChanged, this, &EntryForm::detailFieldChange);
    connect(&cdstDetail, &ClientDataSet::afterDelete, this, &EntryForm::detailAfterChange);
}

EntryForm::~EntryForm()
{
    // The datasets are members: their views go before them.
    QObject::disconnect(&cdstMast, nullptr, this, nullptr);
    QObject::disconnect(&cdstDetail, nullptr, this, nullptr);
}

Result<void> EntryForm::FormCreate()
{
    m_ctx.handOver.gbGridEvents = true;
    m_viewOnly = m_host.menuTag(m_kind->menuEntry) == 1;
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

DatePicker *EntryForm::useDateBox()
{
    KORVO_ASSERT(!dpDate, return dpDate);
    dpDate = makeNamed<DatePicker>(this, u"dpDate"_s);
    for (SpinEdit *box : {spedYY, spedMM, spedDD})
        box->hide();
    return dpDate;
}

void EntryForm::switchKind(const SlipKind &kind)
{
    m_kind = &kind;
    cdstDetail.close();
    cdstMast.close();
    m_linesKey.clear();
    cdstMast.setProviderName(kind.headerProvider);
    cdstDetail.setProviderName(kind.lineProvider);
    entryKindTotals(cdstDetail, kind);
}

bool EntryForm::openAtMode() const
{
    return m_ctx.handOver.gsOpenSlipMode == u"OK"_s;
}

void EntryForm::hookDayHandlers(bool on)
{
    if (on == m_dayHooked)
        return;
    m_dayHooked = on;
    if (dpDate) {
        if (on)
            connect(dpDate, &QDateEdit::dateChanged, this, &EntryForm::pMastOpen);
        else
            QObject::disconnect(dpDate, &QDateEdit::dateChanged, this, nullptr);
        return;
    }
    if (!on) {
        for (SpinEdit *box : {spedYY, spedMM, spedDD})
            QObject::disconnect(box, nullptr, this, nullptr);
        return;
    }
    connect(spedYY, &QSpinBox::valueChanged, this, &EntryForm::spedYYChange);
    connect(spedMM, &QSpinBox::valueChanged, this, &EntryForm::spedYYChange);
    connect(spedDD, &QSpinBox::valueChanged, this, &EntryForm::pMastOpen);
}

QString EntryForm::dayText() const
{
    if (dpDate)
        return dpDate->ymd();
    return QString::number(spedYY->value()) + two(spedMM->value()) + two(spedDD->value());
}

void EntryForm::setDay(const QString &date8)
{
    if (dpDate) {
        const QSignalBlocker blocker(dpDate);
        dpDate->setYmd(date8);
        return;
    }
    const QSignalBlocker y(spedYY), m(spedMM), d(spedDD);
    spedYY->setValue(date8.left(4).toInt());
    spedMM->setValue(date8.mid(4, 2).toInt());
    spedDD->setValue(date8.mid(6, 2).toInt());
}

namespace {

// The latest day of a month with documents of a kind (and of its side); empty when none.
QString entryLatestDayOf(ClientDataSet &cdsSql, ProviderConnection &conn, const SlipKind &kind,
                         const QString &memberId, const QString &yyyymm)
{
    QString sql = u"select max(%1) maxdate from %2 where %3 = :mid and substr(%1, 1, 6) = :ym"_s
                      .arg(kind.dateColumn(), kind.headerTable, kind.headerKey.at(0));
    // A window of one trade side looks at its side's documents only.
    const bool sided = !kind.side.isEmpty() && kind.headerKey.size() > 4;
    if (sided)
        sql += u" and "_s + kind.headerKey.at(4) + u" = :side"_s;
    QString day;
    SqlValues values{{u"mid"_s, memberId}, {u"ym"_s, yyyymm}};
    if (sided)
        values.append({u"side"_s, kind.side});
    if (auto opened = openDataSet(cdsSql, conn, u"dstpFind5"_s, sql, values);
        opened && !cdsSql.isEmpty()) {
        const QString latest = cdsSql.fieldByName(u"maxdate"_s).asString().trimmed();
        if (latest.size() == 8)
            day = latest;
    }
    cdsSql.close();
    return day;
}

} // namespace

void EntryForm::chooseLatestDay()
{
    const QString today = m_ctx.signIn.gsServerDate;
    KORVO_ASSERT(today.size() == 8, return);
    // The latest day of the server's month that has documents, else the server's day.
    const QString latest = entryLatestDayOf(cdsSql, m_host.sckiTotal(), *m_kind,
                                            m_ctx.signIn.gsMemberId, today.left(6));
    setDay(latest.isEmpty() ? today : latest);
}

void EntryForm::spedYYChange()
{
    if (QString::number(spedYY->value()).size() != 4)
        return;
    // A day beyond the month's end becomes its last day.
    const int last = QDate(spedYY->value(), spedMM->value(), 1).daysInMonth();
    if (spedDD->value() > last) {
        const QSignalBlocker blocker(spedDD);
        spedDD->setValue(last);
    }
    // A window of one trade side (the tax invoices) goes to the new month's latest day with
    // documents of its side; a month without any keeps the day, or takes the server's day when
    // it is the server's month.
    if (!m_kind->side.isEmpty() && !openAtMode()) {
        const QString month = u"%1%2"_s.arg(spedYY->value(), 4, 10, QChar(u'0'))
                                  .arg(spedMM->value(), 2, 10, QChar(u'0'));
        QString day = entryLatestDayOf(cdsSql, m_host.sckiTotal(), *m_kind,
                                       m_ctx.signIn.gsMemberId, month);
        if (day.isEmpty() && month == m_ctx.signIn.gsServerDate.left(6))
            day = m_ctx.signIn.gsServerDate;
        if (day.size() == 8) {
            const QSignalBlocker blocker(spedDD);
            spedDD->setValue(day.mid(6, 2).toInt());
        }
    }
    monthChanged();
    pMastOpen();
}

void EntryForm::pMastOpen()
{
    if (!pDbSave())
        return;
    if (!mastReady()) {
        // Incomplete filters show nothing, so no box can write into a header of other filters.
        cdstDetail.close();
        cdstMast.close();
        m_linesKey.clear();
        updateLock();
        afterHeaderReaction();
        return;
    }
    {
        RefreshGuard guard(*this);
        SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId}, {u"p_yyyymmdd"_s, dayText()}};
        values << mastFilters();
        auto opened = openDataSet(cdstMast, m_host.sckiTotal(), m_kind->headerProvider, mastSql(),
                                  values);
        if (!opened)
            showError(opened.error().message);
        if (!openAtMode()) {
            cdstMast.last();
            if (cdstMast.isEmpty() && m_ctx.signIn.giSiteCount == 1) {
                setBoxText(u"edtScode"_s, m_ctx.signIn.gsDefaultScode);
                setBoxText(u"edtSname"_s, m_ctx.signIn.gsDefaultSname);
            }
        }
    }
    m_linesKey.clear();
    mastDataChange();
}

void EntryForm::edtNoExit()
{
    if (!pDbSave() || !cdstMast.isActive())
        return;
    {
        RefreshGuard guard(*this);
        const QString number = boxText(u"edtNo"_s).trimmed();
        const QString scode = boxText(u"edtScode"_s).trimmed();
        bool found = false;
        if (!number.isEmpty()) {
            if (m_kind->hasWarehouseKey() && !scode.isEmpty())
                found = cdstMast.locate(m_kind->headerKey.at(1) + u";"_s + m_kind->numberColumn(),
                                        {scode, number});
            if (!found)
                found = cdstMast.locate(m_kind->numberColumn(), {number});
        }
        if (!found)
            cdstMast.last();
    }
    // The reaction runs once for the row found.
    mastDataChange();
}

void EntryForm::openAt(const QString &warehouse, const QString &customer, const QString &date8,
                       const QString &number, const QString &site, int slipKind)
{
    if (!pDbSave())
        return;
    HandOver &h = m_ctx.handOver;
    h.gsOpenSlipMode = u"OK"_s;
    hookDayHandlers(false);
    setBoxText(u"edtScode"_s, warehouse);
    setBoxText(u"edtCustCode"_s, customer);
    openAtPlace(site, slipKind);
    setDay(date8);
    hookDayHandlers(true);
    pMastOpen();
    // The load showed the day's first document; the search is for the caller's warehouse and
    // number (one number may exist in several warehouses on a day).
    if (!warehouse.isEmpty())
        setBoxText(u"edtScode"_s, warehouse);
    setBoxText(u"edtNo"_s, number);
    edtNoExit();
    h.gsOpenSlipMode.clear();
    // The document asked for is what the user works on next: its window comes to the front,
    // whether it was just made or was open behind others. A dialog at work over the windows
    // (a conversion that opens its result) is left to finish first.
    if (!QApplication::activeModalWidget())
        bringToFront(this);
}

void EntryForm::mastDataChange()
{
    if (m_refreshBlocked > 0 || !cdstMast.isActive()
        || cdstMast.state() == ClientDataSet::State::Edit
        || cdstMast.state() == ClientDataSet::State::Insert)
        return;
    if (!openAtMode())
        showHeader();
    openLines();
    updateLock();
    afterHeaderReaction();
}

void EntryForm::openLines()
{
    QStringList key;
    if (!cdstMast.isEmpty()) {
        for (const QString &column : m_kind->headerKey)
            key << (column.isEmpty() ? QString() : cdstMast.fieldByName(column).asString());
    }
    if (key.isEmpty()) {
        // A day without documents shows no lines.
        m_linesKey.clear();
        cdstDetail.close();
        return;
    }
    if (key == m_linesKey && cdstDetail.isActive())
        return;
    m_linesKey = key;
    auto opened = openDataSet(cdstDetail, m_host.sckiTotal(), m_kind->lineProvider, detailSql(),
                              {{u"p_mid"_s, key.value(0)},
                               {u"p_scode"_s, key.value(1)},
                               {u"p_syyyymmdd"_s, key.value(2)},
                               {u"p_no"_s, key.value(3)}});
    if (!opened)
        showError(opened.error().message);
    cdstDetail.last();
}

void EntryForm::updateLock()
{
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

void EntryForm::showTotals()
{
    // Kinds without amounts (requests for quotation) have no totals.
    if (m_kind->amount.isEmpty())
        return;
    const QString m = m_kind->letter + u"m"_s;
    // The total boxes are the window's, named by the kit.
    pSumToEdit(findChild<QWidget *>(u"edtKumk"_s), m + u"kumk"_s, u"acalkumk"_s, 0);
    pSumToEdit(findChild<QWidget *>(u"edtVat"_s), m + u"vat"_s, u"acalvat"_s, 0);
    pSumToEdit(findChild<QWidget *>(u"edtTkumk"_s), m + u"tkumk"_s, u"acaltkumk"_s, 0);
}

void EntryForm::detailAfterChange()
{
    // The lines are written at once; the header follows with the new totals. When the server
    // refuses the lines, the header is left alone so it keeps matching what is stored.
    if (!applyShown(cdstDetail, u"전표 내역이"_s))
        return;
    postTotals();
}

// The lines' totals into the total boxes and the header, which is posted (reaction guarded).
void EntryForm::postTotals()
{
    if (!cdstMast.isActive() || cdstMast.isEmpty())
        return;
    RefreshGuard guard(*this);
    showTotals();
    if (cdstMast.state() == ClientDataSet::State::Edit) {
        if (auto posted = cdstMast.post(); !posted)
            showError(u"전표가 저장되지 않았습니다.\r\r"_s + posted.error().message);
    }
}

void EntryForm::detailFieldChange(const QString &field)
{
    if (cdstDetail.state() == ClientDataSet::State::Browse)
        return;
    // A changed quantity or price gives the line its amount, unrounded.
    if (!m_kind->amount.isEmpty()
        && (field.compare(m_kind->quantity, Qt::CaseInsensitive) == 0
            || field.compare(m_kind->price, Qt::CaseInsensitive) == 0)) {
        const Decimal qty = cdstDetail.fieldByName(m_kind->quantity).asDecimal();
        const Decimal upr = cdstDetail.fieldByName(m_kind->price).asDecimal();
        const Decimal amount = (qty.isNull() ? Decimal(0) : qty) * (upr.isNull() ? Decimal(0) : upr);
        Field target = cdstDetail.fieldByName(m_kind->amount);
        if (target.isNull() || target.asDecimal() != amount)
            target.setValue(QVariant::fromValue(amount));
        return;
    }
    // A remark keeps no apostrophe: it becomes the full-width one.
    const QString remark = m_kind->letter + u"dremark"_s;
    if (!m_remarksAsTyped && m_ctx.handOver.gbGridEvents
        && field.compare(remark, Qt::CaseInsensitive) == 0) {
        Field f = cdstDetail.fieldByName(remark);
        if (f.asString().contains(u'\''))
            f.setValue(f.asString().replace(u'\'', u'\uFF07'));
    }
}

void EntryForm::mastAfterChange()
{
    applyShown(cdstMast, u"전표가"_s);
}

bool EntryForm::hasUnsaved() const
{
    return cdstMast.changeCount() > 0 || cdstDetail.changeCount() > 0;
}

bool EntryForm::leaveAllowed()
{
    return pDbSave() && !hasUnsaved();
}

std::optional<QString> EntryForm::drawNumber(const QString &scode, const QString &date8)
{
    TdmBase1 *dm = m_ctx.dmBase1();
    KORVO_ASSERT(dm, return std::nullopt);
    const Result<QString> number = dm->fMastSeq(m_kind->headerTable, m_ctx.signIn.gsMemberId,
                                                 scode, date8);
    if (!number) {
        showError(number.error().message);
        return std::nullopt;
    }
    return number.value();
}

bool EntryForm::appendHeader(const std::function<void(ClientDataSet &mast)> &fill)
{
    {
        RefreshGuard guard(*this);
        if (!cdstMast.isActive() || !cdstMast.append()) {
            showError(cdstMast.lastError().message);
            return false;
        }
        fill(cdstMast);
        if (auto posted = cdstMast.post(); !posted) {
            cdstMast.cancel();
            showError(u"전표가 저장되지 않았습니다.\r\r"_s + posted.error().message);
            return false;
        }
    }
    if (cdstMast.changeCount() > 0) {
        // Refused by the server (shown by the after-post): the new header is not kept.
        cdstMast.cancelUpdates();
        cdstMast.last();
        m_linesKey.clear();
        mastDataChange();
        return false;
    }
    m_linesKey.clear();
    mastDataChange();
    return true;
}

void EntryForm::addLineTotals()
{
    if (entryKindTotals(cdstDetail, *m_kind))
        cdstDetail.setAggregatesActive(true);
    cdstDetail.addCalculatedField(u"dseq"_s, FieldType::Integer);
    cdstDetail.onCalcFields = [](ClientDataSet &ds) {
        ds.fieldByName(u"dseq"_s).setValue(ds.recNo());
    };
}

QStringList EntryForm::currentKey() const
{
    QStringList key;
    if (!cdstMast.isActive() || cdstMast.isEmpty())
        return key;
    auto &mast = const_cast<ClientDataSet &>(cdstMast);
    for (const QString &column : m_kind->headerKey)
        key << (column.isEmpty() ? QString() : mast.fieldByName(column).asString());
    return key;
}

bool EntryForm::deleteDocument(const LineCleanup &eachLine, const SideRows &sideRows,
                               const SideRows &first)
{
    const QStringList key = currentKey();
    KORVO_ASSERT(key.size() >= 4, return false);
    // Names from the kinds table only; values as parameters.
    QStringList lineWhere, headWhere;
    QVariantList values;
    for (int i = 0; i < m_kind->headerKey.size(); ++i) {
        if (m_kind->headerKey[i].isEmpty())
            continue;
        values << key[i];
        lineWhere << m_kind->lineKey[i] + u" = $"_s + QString::number(values.size());
        headWhere << m_kind->headerKey[i] + u" = $"_s + QString::number(values.size());
    }
    Connection &conn = m_host.SQLConnection();
    ProgressBar *bar = m_host.prsbWork();
    const int lines = cdstDetail.isActive() ? cdstDetail.recordCount() : 0;
    if (bar) {
        bar->setMaximum(std::max(lines, 1));
        bar->setPosition(0);
    }
    auto run = [&]() -> Result<void> {
        WorkUnit unit(conn);
        if (first) {
            if (auto r = first(conn, key); !r)
                return r;
        }
        for (int row = 0; row < lines; ++row) {
            if (eachLine) {
                if (auto r = eachLine(conn, row); !r)
                    return r;
            }
            if (bar)
                bar->setPosition(row + 1);
        }
        if (auto r = conn.exec(u"delete from "_s + m_kind->lineTable + u" where "_s
                                   + lineWhere.join(u" and "_s),
                               values);
            !r)
            return r.error();
        if (auto r = conn.exec(u"delete from "_s + m_kind->headerTable + u" where "_s
                                   + headWhere.join(u" and "_s),
                               values);
            !r)
            return r.error();
        if (sideRows) {
            if (auto r = sideRows(conn, key); !r)
                return r;
        }
        return unit.commit();
    };
    const Result<void> done = run();
    if (bar)
        bar->setPosition(0);
    if (!done) {
        showError(u"전표가 삭제되지 않았습니다.\r\r"_s + done.error().message);
        return false;
    }
    m_linesKey.clear();
    pMastOpen();
    return true;
}

bool EntryForm::openWindow(const QString &formName, const QString &caption,
                           const HandOverStep &handOver)
{
    if (!m_host.forms().contains(formName)) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return false;
    }
    // Made with this window as its parent: a dialog (the price dialog, a send dialog) works on
    // it and runs modally; a child window opens once.
    openByName(m_host, this, formName, caption, handOver);
    return true;
}

void EntryForm::reloadLines()
{
    if (!cdstDetail.isActive() || cdstDetail.changeCount() > 0)
        return;
    const int at = cdstDetail.recNo();
    if (auto r = cdstDetail.open(); !r) {
        showError(r.error().message);
        return;
    }
    cdstDetail.setRecNo(at);
    postTotals();
}

bool EntryForm::dayHasSlips() const
{
    return cdstMast.isActive() && !cdstMast.isEmpty();
}

bool EntryForm::documentPrintable()
{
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

QString EntryForm::currentState() const
{
    if (!dayHasSlips())
        return {};
    return const_cast<ClientDataSet &>(cdstMast).fieldByName(m_kind->state).asString();
}

QString EntryForm::expectedNumber(const QString &scode) const
{
    int highest = 0;
    const int scodeField = m_kind->hasWarehouseKey() ? cdstMast.fieldIndex(m_kind->headerKey[1]) : -1;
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
    return saveEntry(cdstMast, &cdstDetail);
}

Result<void> EntryForm::pEditToMast(const QString &fieldName, QWidget *box)
{
    return mastEditToField(cdstMast, fieldName.toLower(), box);
}

void EntryForm::pSumToEdit(QWidget *box, const QString &fieldName, const QString &source,
                           int mode)
{
    sumToBox(cdstMast, &cdstDetail, box, fieldName, source, mode);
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
    if (!boxText(u"edtCustCode"_s).trimmed().isEmpty())
        return true;
    showMessage(u"거래처부터 선택해 주십시오."_s);
    if (auto *box = findChild<QLineEdit *>(u"edtCustCode"_s))
        box->setFocus();
    return false;
}

void EntryForm::pickTerms(Terms terms)
{
    const bool payment = terms == Terms::Payment;
    auto *nameBox = findChild<QLineEdit *>(payment ? u"edtSetName"_s : u"edtDeliname"_s);
    KORVO_ASSERT(nameBox, return);
    auto r = termsLookup(m_ctx, m_host, payment ? Lookup::PaymentTerms : Lookup::DeliveryTerms,
                         cdstMast, payment ? u"stsetcon_stsecode"_s : u"stdelicon_stdecode"_s,
                         *nameBox);
    if (!r)
        showError(r.error().message);
    else
        postHeader();
}

void EntryForm::showStoredTotals()
{
    const QString m = m_kind->letter + u"m"_s;
    auto total = [this, &m](const QString &column) {
        return numberText(dayHasSlips() ? cdstMast.fieldByName(m + column).asDecimal() : Decimal(0));
    };
    setBoxText(u"edtKumk"_s, total(u"kumk"_s));
    setBoxText(u"edtVat"_s, total(u"vat"_s));
    setBoxText(u"edtTkumk"_s, total(u"tkumk"_s));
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

QString EntryForm::boxText(const QString &name) const
{
    auto *box = findChild<QLineEdit *>(name);
    return box ? box->text() : QString();
}

void EntryForm::setBoxText(const QString &name, const QString &text)
{
    if (auto *box = findChild<QLineEdit *>(name))
        box->setText(text);
}

void EntryForm::closeEvent(QCloseEvent *event)
{
    if (!leaveAllowed()) {
        const int answer = fMsgBox(u"저장되지 않은 변경이 있습니다.\r\r변경한 내용을 버리고 닫으시겠습니까?"_s,
                                   u"저장확인"_s, MB_YESNO);
        if (answer != IDYES) {
            event->ignore();
            return;
        }
        cdstDetail.cancel();
        cdstMast.cancel();
        cdstDetail.cancelUpdates();
        cdstMast.cancelUpdates();
    }
    cdstDetail.close();
    cdstMast.close();
    cdsSql.close();
    QWidget::closeEvent(event);
}

bool fMastInsert(FormHost &host, AppContext &ctx, const QString &headerTable)
{
    ctx.handOver.gbMastInserted = false;
    const SlipKind *kind = slipKindByHeader(headerTable);
    if (!kind)
        return false;
    auto *window = dynamic_cast<EntryForm *>(host.findForm(kind->formName));
    if (!window)
        return false;
    const InsertResult result = window->btnMastInsertClick();
    ctx.handOver.gbMastInserted = result.inserted;
    if (result.inserted)
        ctx.handOver.gsTnsNo = result.number;
    return result.inserted;
}

} // namespace korvo
