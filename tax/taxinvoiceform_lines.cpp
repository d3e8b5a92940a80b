// The tax-invoice lines (defaults, amounts, payment kinds, deletes), the totals, the whole
// delete and the discard.
#include "tax/taxinvoiceform.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "tax/taxinvoice_data.h"

#include <QComboBox>
#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Sets a decimal field without trailing zeros in its fraction, unless it holds that already.
void taxLinesSetAmount(ClientDataSet &ds, const QString &field, const Decimal &value)
{
    Field f = ds.fieldByName(field);
    const QString text = value.toPlainText();
    if (!f.isNull() && f.asString() == text)
        return;
    f.setValue(QVariant::fromValue(Decimal::fromText(text)));
}

}   // namespace

void TaxInvoiceForm::lineAfterInsert()
{
    if (!dayHasSlips()) {
        cdstDetail.cancel();
        return;
    }
    const QStringList key = currentKey();   // member, warehouse, date, number, side
    TdmBase1 *dm = context().dmBase1();
    const Result<int> seq =
        dm ? dm->fDetailSeq(u"taxdetail"_s, key.value(0), key.value(1), key.value(2), key.value(3))
           : Result<int>(DbError::client(u"no data module"_s));
    if (!seq) {
        cdstDetail.cancel();
        showError(seq.error().message);
        return;
    }
    const QStringList lineKey = kind().lineKey;
    for (int i = 0; i < lineKey.size(); ++i)
        cdstDetail.fieldByName(lineKey[i]).setValue(key.value(i));
    cdstDetail.fieldByName(u"tdsno"_s).setValue(seq.value());
    cdstDetail.fieldByName(u"tdseq"_s).setValue(seq.value());
    cdstDetail.fieldByName(u"tddate"_s).setValue(key.value(2));
    cdstDetail.fieldByName(u"tdgubn"_s).setValue(defaultPaymentKind(m_side));
    for (const QString &f : {u"tdqty"_s, u"tdupr"_s, u"tdkumk"_s, u"tdvat"_s, u"tdtkumk"_s})
        cdstDetail.fieldByName(f).setValue(QVariant::fromValue(Decimal(0)));
    // A new line is typed from its item, whatever column the line before was left in.
    if (dgrdOut && cdstDetail.recNo() > 0)
        dgrdOut->setCurrentIndex(
            dgrdOut->model()->index(cdstDetail.recNo() - 1, dgrdOut->columnIndex(u"tdname"_s)));
}

void TaxInvoiceForm::lineFieldChange(const QString &field)
{
    if (cdstDetail.state() == ClientDataSet::State::Browse)
        return;
    // The supply amount itself comes from the kit (quantity x price, unrounded).
    if (field.compare(u"tdkumk"_s, Qt::CaseInsensitive) == 0) {
        const Decimal kumk = cdstDetail.fieldByName(u"tdkumk"_s).asDecimal();
        taxLinesSetAmount(cdstDetail, u"tdkumk"_s, kumk.isNull() ? Decimal(0) : kumk);
        // Only an invoice showing 과세 computes the tax; exempt and converted ones keep it.
        const LineAmounts a = amountsAfterKumk(kumk, cdstDetail.fieldByName(u"tdvat"_s).asDecimal(),
                                               cmbGubn->currentIndex() == 0);
        taxLinesSetAmount(cdstDetail, u"tdvat"_s, a.vat);
        taxLinesSetAmount(cdstDetail, u"tdtkumk"_s, a.tkumk);
    } else if (field.compare(u"tdvat"_s, Qt::CaseInsensitive) == 0) {
        const LineAmounts a =
            amountsAfterKumk(cdstDetail.fieldByName(u"tdkumk"_s).asDecimal(),
                             cdstDetail.fieldByName(u"tdvat"_s).asDecimal(), false);
        taxLinesSetAmount(cdstDetail, u"tdtkumk"_s, a.tkumk);
    }
}

bool TaxInvoiceForm::detailBeforePost(ClientDataSet &ds)
{
    const QString kind = ds.fieldByName(u"tdgubn"_s).asString().trimmed();
    switch (checkLineKind(m_side, kind)) {
    case LineKindCheck::Blank:
        fMsgBox(u"결재를 선택해 주십시오."_s, u"입력오류"_s, MB_OK);
        return false;
    case LineKindCheck::Wrong:
        fMsgBox(u"결재선택을 잘못하였습니다."_s, u"입력오류"_s, MB_OK);
        ds.fieldByName(u"tdgubn"_s).clear();
        return false;
    case LineKindCheck::Ok:
        break;
    }
    const Decimal total = ds.fieldByName(u"tdtkumk"_s).asDecimal();
    if (const auto split = splitAmounts(m_side, kind, total)) {
        taxLinesSetAmount(ds, u"tdhkumk"_s, split->first);
        taxLinesSetAmount(ds, u"tdnkumk"_s, split->second);
    }
    return true;
}

bool TaxInvoiceForm::lineEditGuard(int row, const QString &field)
{
    if (field != u"tdgubn"_s)
        return true;
    // A new line takes any kind; a stored kind is not typed over (the menu may change it).
    const bool newLine =
        cdstDetail.state() == ClientDataSet::State::Insert && cdstDetail.recNo() - 1 == row;
    const QString stored = cdstDetail.textAt(row, cdstDetail.fieldIndex(u"tdgubn"_s)).trimmed();
    if (newLine || stored.isEmpty())
        return true;
    fMsgBox(u"결재방식은 수정할 수 없습니다.\r\r수정하시려면 삭제 후 입력 하십시오."_s,
            u"수정오류"_s, MB_OK);
    if (cdstDetail.state() == ClientDataSet::State::Edit)
        cdstDetail.cancel();
    return false;
}

void TaxInvoiceForm::lineKindMenu(const QPoint &pos)
{
    const QModelIndex at = dgrdOut->indexAt(pos);
    if (!at.isValid() || at.column() != dgrdOut->columnIndex(u"tdgubn"_s) || !m_taxLock.edit
        || !hasLines())
        return;
    QMenu menu(this);
    const QStringList kinds = paymentKinds(m_side);
    const QStringList names = paymentKindNames(m_side);
    for (int i = 0; i < kinds.size(); ++i) {
        QAction *a = menu.addAction(names[i]);
        a->setData(kinds[i]);
    }
    if (QAction *chosen = menu.exec(dgrdOut->viewport()->mapToGlobal(pos))) {
        cdstDetail.setRecNo(at.row() + 1);
        setLineKind(chosen->data().toString());
    }
}

bool TaxInvoiceForm::setLineKind(const QString &kind)
{
    if (!hasLines() || !m_taxLock.edit)
        return false;
    if (cdstDetail.state() == ClientDataSet::State::Browse && !cdstDetail.edit())
        return false;
    cdstDetail.fieldByName(u"tdgubn"_s).setValue(kind);
    if (auto posted = cdstDetail.post(); !posted) {
        cdstDetail.cancel();
        return false;
    }
    return cdstDetail.changeCount() == 0;
}

bool TaxInvoiceForm::lineBeforeDelete(ClientDataSet &ds)
{
    Q_UNUSED(ds)
    if (auto refusal = lineDeleteRefusal(m_side, m_taxLock.insert, headerText(u"tmcchk"_s))) {
        if (!refusal->message.isEmpty())
            showMessage(refusal->message);
        return false;
    }
    // An invoice whose lines are locked (an issued electronic invoice) keeps them.
    return m_taxLock.edit;
}

EntryForm::HeaderParts TaxInvoiceForm::headerParts() const
{
    // The paper has no warehouse boxes (the invoices keep "$$$$") and totals of its own.
    HeaderParts parts = EntryForm::headerParts();
    parts.warehouse = false;
    parts.totals = false;
    return parts;
}

void TaxInvoiceForm::showTotals()
{
    // The lines' own tax, not a flat 10 %; no lines left gives 0.
    pSumToEdit(edtOutKumk, u"tmkumk"_s, u"agkumk"_s, 0);
    pSumToEdit(edtOutVat, u"tmvat"_s, u"agvat"_s, 0);
    pSumToEdit(edtOutTkumk, u"tmtkumk"_s, u"agtkumk"_s, 0);
    // The header keeps the lines' sums; the boxes show them as the print does.
    showWholeWon();
}

// --- delete and discard

Result<void> TaxInvoiceForm::dropInvoiceLinks(Connection &conn, const QStringList &key,
                                              bool discard)
{
    if (auto dropped = taxsql::dropSlipLinks(conn, key); !dropped)
        return dropped;
    return removalSideRows(conn, discard);
}

void TaxInvoiceForm::btnDeleteClick()
{
    // An invoice left without lines (its only line refused) is removed like any other.
    if (!cdstMast.isActive() || !cdstDetail.isActive() || !dayHasSlips()) {
        showMessage(u"삭제할 계산서가 선택되지 않았습니다"_s);
        return;
    }
    if (!m_taxLock.remove || !removalReady(false))
        return;
    if (fMsgBox(m_texts.deleteQuestion, u"계산서삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return;
    }
    if (!leaveAllowed())
        return;
    // Links and invoiced marks go with the invoice, by the shown invoice's own key.
    const bool done = runRemoval(false, [this] {
        return deleteDocument({}, [this](Connection &conn, const QStringList &key) {
            return dropInvoiceLinks(conn, key, false);
        });
    });
    if (done)
        spedDD->setFocus();
}

void TaxInvoiceForm::btnDiscardClick()
{
    if (!cdstMast.isActive() || !cdstDetail.isActive() || !dayHasSlips()) {
        showMessage(u"폐기처리할 계산서가 선택되지 않았습니다"_s);
        return;
    }
    // A closed date keeps its invoice: nothing is copied of an invoice that stays.
    if (!m_taxLock.discard || !removalReady(true))
        return;
    if (fMsgBox(
            u"해당 계산서를 폐기한 후 삭제합니다. \r\r폐기처리된 계산서는 폐기계산서 조회에서 확인할 수 있습니다."_s,
            u"계산서폐기/삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return;
    }
    if (!leaveAllowed())
        return;
    const bool done = runRemoval(true, [this] {
        return deleteDocument(
            {},
            [this](Connection &conn, const QStringList &key) {
                return dropInvoiceLinks(conn, key, true);
            },
            [](Connection &conn, const QStringList &key) -> Result<void> {
                if (auto kept = taxsql::keepDiscardedCopy(conn, key); !kept)
                    return kept.error();
                return {};
            });
    });
    if (done)
        spedDD->setFocus();
}

}   // namespace korvo
