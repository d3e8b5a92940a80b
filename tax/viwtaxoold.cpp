// The older sales invoice list: the e-invoice service's state of each invoice.
#include "tax/viwtaxoold.h"

#include "app/core/appcontext.h"
#include "app/core/einvoicesettings.h"
#include "app/kit/periodpicker.h"
#include "platform/data/datalog.h"
#include "platform/ui/datagrid.h"
#include "tax/einvoice_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Both the stored states and the lookups build their key here. Trimming lets padded values meet:
// "A1 " and "202612010001" give "A1|202612010001".
QString viwTaxOOldStateKey(const QString &scode, const QString &dateNo)
{
    return scode.trimmed() + u"|"_s + dateNo.trimmed();
}

}   // namespace

TfrmViwTaxOOld::TfrmViwTaxOOld(AppContext &ctx, FormHost &host, QWidget *parent)
    : TfrmViwTaxO(ctx, host, u"frmViwTaxOOld"_s, parent)
{
    // Both lists get the field, and its value is looked up in m_states whenever a row is
    // calculated. An invoice without an entry gets an empty text.
    for (ClientDataSet *list : {&cdstSlip, &cdstSlip1}) {
        list->addCalculatedField(u"tstatus"_s);
        list->onCalcFields = [this](ClientDataSet &ds) {
            ds.fieldByName(u"tstatus"_s)
                .setValue(
                    m_states.value(viwTaxOOldStateKey(ds.fieldByName(u"scode"_s).asString(),
                                                      ds.fieldByName(u"tmdateno"_s).asString())));
        };
    }
    for (DataGrid *grid : {DBGrid1, dgrdSlip1})
        grid->addColumn(GridColumn(u"tstatus"_s, u"상태"_s, 90));
}

// A failed connection is only logged and the form still opens; the result returned is the base
// form's alone.
Result<void> TfrmViwTaxOOld::FormCreate()
{
    // The service's connection comes before the period: a failure leaves the states empty.
    const Result<void> opened =
        openEinvoiceConnection(MyConnection1, m_ctx.SQLConnection.settings().file,
                               m_ctx.signIn.gsMemberId, this);
    if (!opened.ok())
        qCWarning(lcData, "e-invoice service not reached: %s", qPrintable(opened.error().text()));
    return TfrmViwTaxO::FormCreate();
}

void TfrmViwTaxOOld::beforeInvoicesLoad()
{
    // The states must be in place before the invoices load, since the calculated column takes its
    // text from them.
    readStates();
}

void TfrmViwTaxOOld::readStates()
{
    // Clearing comes first, so each early return below leaves no states rather than those of the
    // previous period.
    m_states.clear();
    // On the switch date itself the states are still read; the first later server date ends it.
    if (m_ctx.signIn.gsServerDate > QStringView(kTaxSwitchDate) || !MyConnection1.connected()
        || !period()->complete())
        return;
    // del_status compares without case at the service: "<> 'd'" also leaves out "D".
    const auto rows = MyConnection1.query(
        u"select b_status, status, rslt_process_code, rslt_status_code, result_code,"
        u" rslt_fail_code, del_status from TAX_BILL"
        u" where doc_num between ? and ? and doc_gubun = '1' and del_status <> 'd'"
        u" and rtrim(substring(b_status, 1, 10)) = ?"_s,
        {period()->from8(), period()->to8(), m_ctx.signIn.gsMemberId});
    // A failed query shows no message: the list loads with an empty state column.
    if (!rows.ok())
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        einvoice::BillRow row;
        row.status = rows->text(r, u"status"_s);
        row.processCode = rows->text(r, u"rslt_process_code"_s);
        row.statusCode = rows->text(r, u"rslt_status_code"_s);
        row.resultCode = rows->text(r, u"result_code"_s);
        row.failCode = rows->text(r, u"rslt_fail_code"_s);
        row.delStatus = rows->text(r, u"del_status"_s);
        // Rows the rules do not count as live never reach the hash, so they cannot replace the
        // state of a live one.
        if (!einvoice::isLiveRow(row))
            continue;
        const einvoice::BillKeyParts key = einvoice::splitBillKey(rows->text(r, u"b_status"_s));
        // The service's b_status is split into warehouse and date with number, then joined again
        // in the form the lists look up. A later row with the same key replaces an earlier one.
        m_states.insert(viwTaxOOldStateKey(key.scode, key.dateNo), einvoice::listStateText(row));
    }
}

DrillTarget TfrmViwTaxOOld::invoiceTarget() const
{
    return {u"frmInpTaxOld"_s, u"매출 세금계산서관리"_s, u"mitmTaxM"_s};
}

}   // namespace korvo
