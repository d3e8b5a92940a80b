// The tax-invoice prints and the related-slip view.
#include "tax/taxinvoiceform.h"

#include "app/core/appcontext.h"
#include "app/kit/linefollower.h"
#include "app/print/reportrun.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

// "세금계산서": the print reads the stored invoice and its totals, so the window saves first.
void TaxInvoiceForm::btnTaxPrintClick()
{
    if (!cdstMast.isActive() || !dayHasSlips() || !hasLines()) {
        showMessage(u"출력할 내용이 없습니다."_s);
        return;
    }
    if (!leaveAllowed())
        return;
    // The shown invoice's warehouse, buyer and key; its 청구/영수 as stored.
    PrintRequest request = newPrintRequest(u"24"_s);
    const ShownDoc doc = shownDoc();
    request.gsPrtDateNo = taxPrintDateNo(doc.date, doc.number, m_side,
                                         headerText(u"tmchk"_s).trimmed() == u"1"_s ? 1 : 0);
    QString siteName;
    if (!printSiteName(siteName))
        return;
    request.gsPrtSiteName = siteName;
    pReportRun(context(), request, u"세금계산서"_s, u"Q501001"_s, u"qrptQ501001"_s, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

// "관련전표": the statements (sales) or goods receipts (purchase) the invoice was made from.
void TaxInvoiceForm::btnViwRSlipClick()
{
    if (!hasLines())
        return;
    FollowedLine invoice;
    invoice.slipKind = m_side == TradeSide::Sales ? 12 : 13;
    invoice.date = headerText(u"tmdate"_s);
    invoice.no = headerText(u"tmno"_s);
    openWindow(u"frmViwRslipT"_s, u"관련전표조회"_s, handing(invoice));
}

}   // namespace korvo
