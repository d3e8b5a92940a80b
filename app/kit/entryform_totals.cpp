// The entry window's line totals: aggregates, total boxes and the header's stored totals.
#include "app/kit/entryform.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/entrywidgets.h"   // numberText
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "platform/data/serverreach.h"
#include "platform/ui/msgbox.h"

#include <QTimer>

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The lines' supply amount of a kind with amounts (unrounded; the tax and total follow it by
// headerTotals); false for a kind without amounts.
bool entryKindTotals(ClientDataSet &lines, const SlipKind &kind)
{
    const QString amount = kind.amount;
    if (amount.isEmpty())
        return false;
    lines.addAggregate(u"acalkumk"_s, u"sum(%1)"_s.arg(amount));
    return true;
}

}   // namespace

void EntryForm::showTotals()
{
    // Kinds without amounts (requests for quotation) have no totals.
    if (m_kind->amount.isEmpty())
        return;
    const QString m = m_kind->letter + u"m"_s;
    pSumToEdit(edtKumk, m + u"kumk"_s, u"acalkumk"_s, 0);
    // Lines that changed end a carried tax: the totals are the lines' by the one rule.
    const QVariant supply =
        cdstDetail.aggregatesActive() ? cdstDetail.aggregateValue(u"acalkumk"_s) : QVariant();
    const HeaderTotals totals =
        headerTotals(supply.isNull() ? Decimal(0) : supply.value<Decimal>());
    pSumToEdit(edtVat, m + u"vat"_s, totals.tax.toText(), 1);
    pSumToEdit(edtTkumk, m + u"tkumk"_s, totals.total.toText(), 1);
    if (!m_totalsChecking)
        showWholeTotal();
    // Every line's share follows the supply amount.
    if (dgrdExcute)
        dgrdExcute->viewport()->update();
}

void EntryForm::showLineShares()
{
    if (!dgrdExcute)
        return;
    // Every change of either dataset that a view can see passes through these signals.
    for (ClientDataSet *ds : {&cdstDetail, &cdstMast}) {
        for (auto signal : {&ClientDataSet::dataChanged, &ClientDataSet::rowsReset,
                            &ClientDataSet::afterOpen, &ClientDataSet::afterClose})
            connect(ds, signal, this, [this] { m_gridShares.reset(); });
        connect(ds, &ClientDataSet::rowChanged, this, [this] { m_gridShares.reset(); });
        connect(ds, &ClientDataSet::fieldChanged, this, [this] { m_gridShares.reset(); });
    }
    dgrdExcute->gridModel()->setShownFigures(
        [this](int row, const QString &field) -> std::optional<QString> {
            if (field.isEmpty() || field != m_kind->amount)
                return std::nullopt;
            if (!m_gridShares)
                m_gridShares = lineShares();
            const QList<Decimal> &shares = *m_gridShares;
            if (row < 0 || row >= shares.size())
                return std::nullopt;
            return shares.at(row).toText();
        });
}

void EntryForm::detailAfterChange()
{
    if (m_storing > 0)
        return;
    // A total the header cannot hold refuses the change of the lines that makes it: nothing is
    // written, and the lines and the total boxes stay as they were.
    if (const QString refused = totalsRefusal(); !refused.isEmpty()) {
        cdstDetail.revertLastChange();
        showError(u"전표 내역이 저장되지 않았습니다.\r\r"_s + refused);
        return;
    }
    storeDocument();
}

// Stores what is kept of the shown document: the lines' changes with the header's totals made
// from them, and the header's own changes, in one unit. A refusal is shown and everything
// stays pending (and marked), so the lines and the header's totals on the server always agree;
// the next flush tries again.
bool EntryForm::storeDocument()
{
    ++m_storeTries;
    const bool linesPending = cdstDetail.changeCount() > 0;
    const QString what = linesPending ? u"전표 내역이"_s : u"전표가"_s;
    // Lines go only with their own header's totals: lines whose header is not the one shown
    // (a read of the day that failed) are not stored at all.
    if (linesPending && !linesBelongToShownHeader()) {
        showError(u"전표 내역이 저장되지 않았습니다.\r\r이 내역의 전표가 표시되어 있지 않아 "
                  "합계를 함께 저장할 수 없습니다. 다시 조회한 뒤 입력하십시오."_s);
        showSavedState();
        return false;
    }
    Result<int> stored = 0;
    {
        RefreshGuard guard(*this);
        if (linesPending) {
            if (const QString refused = totalsRefusal(); !refused.isEmpty()) {
                showError(u"전표 내역이 저장되지 않았습니다.\r\r"_s + refused);
                showSavedState();
                return false;
            }
            showTotals();
        }
        if (cdstMast.state() == ClientDataSet::State::Edit) {
            ++m_storing;
            const Result<void> posted = cdstMast.post();
            --m_storing;
            if (!posted) {
                showError(u"전표가 저장되지 않았습니다.\r\r"_s + posted.error().message);
                showSavedState();
                return false;
            }
        }
        if (hasUnsaved())
            stored = ClientDataSet::applyTogether({&cdstDetail, &cdstMast});
    }
    showSavedState();
    if (stored && !hasUnsaved())
        return true;
    const DbError refused = stored ? cdstMast.lastError() : stored.error();
    if (staleRow(refused))
        offerReadAgain(
            what + u" 저장되지 않았습니다."_s, refused.message,
            u"(예: 다시 읽기, 저장되지 않은 변경은 버립니다. 아니오: 변경을 화면에 남깁니다.)"_s);
    else
        showNotSaved(what, refused.message);
    return false;
}

void EntryForm::offerReadAgain(const QString &refused, const QString &reason,
                               const QString &choices)
{
    const int answer = fMsgBox(refused + u"\r\r"_s + reason
                                   + u"\r\r서버에 저장된 전표를 다시 읽으시겠습니까?\r"_s + choices,
                               u"다시 읽기"_s, MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES)
        return;
    // Read once the box's caller (a grid's commit, a flush) has returned: nothing of the refused
    // change is kept, the document is read again as the server holds it.
    QTimer::singleShot(0, this, [this] { readAgain(); });
}

void EntryForm::readAgain()
{
    {
        RefreshGuard guard(*this);
        cdstDetail.cancel();
        cdstMast.cancel();
        cdstDetail.cancelUpdates();
        cdstMast.cancelUpdates();
    }
    reloadLines(false);
    showSavedState();
}

bool EntryForm::linesBelongToShownHeader()
{
    if (!dayHasSlips() || !cdstDetail.isActive() || m_linesKey.isEmpty()
        || currentKey() != m_linesKey)
        return false;
    // Every line names the header it goes with: a line keyed to another document would be
    // stored under that document without its totals.
    for (int i = 0; i < m_kind->lineKey.size() && i < m_linesKey.size(); ++i) {
        const int field =
            m_kind->lineKey[i].isEmpty() ? -1 : cdstDetail.fieldIndex(m_kind->lineKey[i]);
        if (field < 0)
            continue;
        for (int row = 0; row < cdstDetail.recordCount(); ++row) {
            if (cdstDetail.textAt(row, field).trimmed() != m_linesKey[i].trimmed())
                return false;
        }
    }
    return true;
}

// The caption says whether the window holds changes that are not stored: kept changes, a line
// or header typed into and not posted yet (a record merely opened for editing holds none), or a
// header box of writeOnLeave typed into and not left yet.
void EntryForm::showSavedState()
{
    auto typed = [](const ClientDataSet &ds) {
        const ClientDataSet::State state = ds.state();
        return (state == ClientDataSet::State::Edit || state == ClientDataSet::State::Insert)
               && ds.isModified();
    };
    bool boxTyped = false;
    if (documentShown() && currentKey() == m_boxesKey) {
        for (const auto &[box, field] : m_leaveBoxes)
            boxTyped = boxTyped || box->isModified();
    }
    showUnsavedInCaption(this, cdstMast.changeCount() > 0 || cdstDetail.changeCount() > 0
                                   || typed(cdstDetail) || typed(cdstMast) || boxTyped);
}

// Why the header cannot hold one of the lines' totals the window shows; empty when it can.
QString EntryForm::totalsRefusal()
{
    if (!cdstMast.isActive() || cdstMast.isEmpty())
        return {};
    m_totalsChecking = true;
    m_totalsRefused.clear();
    showTotals();
    m_totalsChecking = false;
    return m_totalsRefused;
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
        const Decimal amount =
            (qty.isNull() ? Decimal(0) : qty) * (upr.isNull() ? Decimal(0) : upr);
        Field target = cdstDetail.fieldByName(m_kind->amount);
        if (target.isNull() || target.asDecimal() != amount)
            target.setValue(QVariant::fromValue(amount));
        return;
    }
    // A remark keeps no apostrophe: it becomes the full-width one.
    const QString remark = m_kind->letter + u"dremark"_s;
    if (!m_remarksAsTyped && field.compare(remark, Qt::CaseInsensitive) == 0) {
        Field f = cdstDetail.fieldByName(remark);
        if (f.asString().contains(u'\''))
            f.setValue(f.asString().replace(u'\'', u'\uFF07'));
    }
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

void EntryForm::pSumToEdit(QWidget *box, const QString &fieldName, const QString &source, int mode)
{
    // While the totals are checked, nothing is shown or stored: the first refusal is kept.
    if (m_totalsChecking) {
        if (m_totalsRefused.isEmpty())
            m_totalsRefused = totalRefusal(cdstMast, &cdstDetail, fieldName, source, mode);
        return;
    }
    if (const QString refused = sumToBox(cdstMast, &cdstDetail, box, fieldName, source, mode);
        !refused.isEmpty())
        showError(u"전표 합계가 저장되지 않았습니다.\r\r"_s + refused);
}

void EntryForm::showStoredTotals()
{
    const QString m = m_kind->letter + u"m"_s;
    auto total = [this, &m](const QString &column) {
        return numberText(dayHasSlips() ? cdstMast.fieldByName(m + column).asDecimal()
                                        : Decimal(0));
    };
    for (auto [box, column] : {std::pair{edtKumk, u"kumk"_s}, std::pair{edtVat, u"vat"_s},
                               std::pair{edtTkumk, u"tkumk"_s}}) {
        if (box)
            box->setText(total(column));
    }
    showWholeTotal();
}

void EntryForm::showWholeTotal()
{
    if (!edtTkumk || m_kind->amount.isEmpty() || !dayHasSlips())
        return;
    // The whole-won supply amount and tax added, as the prints and the tax invoice show them
    // (wholeWon): 7.5 + 0.75 shows 8 + 1 = 9, not 8. The header keeps the unrounded sums.
    const QString m = m_kind->letter + u"m"_s;
    edtTkumk->setText(numberText(wholeWon(cdstMast.fieldByName(m + u"kumk"_s).asDecimal(),
                                          cdstMast.fieldByName(m + u"vat"_s).asDecimal())
                                     .total));
}

bool EntryForm::closeShownDocument()
{
    if (!leaveAllowed())
        return false;
    cdstDetail.close();
    for (QLineEdit *box : {edtKumk, edtVat, edtTkumk}) {
        if (box)
            box->setText(numberText(Decimal(0)));
    }
    return true;
}

bool EntryForm::addKindAggregates()
{
    return entryKindTotals(cdstDetail, *m_kind);
}

}   // namespace korvo
