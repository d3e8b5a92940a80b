/*
 * Sets up the shared invoice window for purchases by passing it the purchase side and its own
 * texts, with the two party captions the other way round from the sales window.
 */
#include "tax/inptax1.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

TaxTexts inpTax1Texts()
{
    TaxTexts t;
    t.name = u"frmInpTax1"_s;
    t.caption = u"매입 세금계산서관리"_s;
    t.menuEntry = u"mitmTaxMI"_s;
    t.copyTitle = u"(공급받는자 보관용)"_s;
    t.ownBlock = u"공급받는자"_s;
    t.partnerBlock = u"공급자"_s;
    t.insertQuestionEnd = u"번 세금계산서를 추가합니다."_s;
    t.deleteQuestion = u"계산서를 삭제합니다. "_s;
    t.gridHint = u"결재 : 1,2,3,4 가능"_s;
    t.statusText = u" 결재 : 1.지급 2.선급금 3.외상매입금 4.유보금"_s;
    t.relatedHint = u"연결된 입고전표를  보여줍니다."_s;
    t.personHeader = u"사용자ID"_s;
    return t;
}

}   // namespace

TfrmInpTax1::TfrmInpTax1(AppContext &ctx, FormHost &host, QWidget *parent)
    : TaxInvoiceForm(ctx, host, TradeSide::Purchase, inpTax1Texts(), parent)
{
    // The label belongs to the base class, whose constructor has already run here.
    lblMsg->hide();
}

}   // namespace korvo
