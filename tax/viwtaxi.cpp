// The purchase invoice list: the list frame of the tax invoices with the purchase side's words.
#include "tax/viwtaxi.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

TaxListDef viwTaxIDef()
{
    TaxListDef def;
    def.formName = u"frmViwTaxI"_s;
    def.caption = u"매입 세금계산서 조회"_s;
    def.kind = u"0"_s;
    def.siteColumn = false;
    def.orderButtons = false;
    def.order = TaxListOrder::DateFirst;
    def.customerCaption = u"거래처"_s;
    def.masterCaption = u"거래처명"_s;
    def.exportPrefix = u"매입세금계산서"_s;
    return def;
}

}   // namespace

TfrmViwTaxI::TfrmViwTaxI(AppContext &ctx, FormHost &host, QWidget *parent)
    : TaxListForm(ctx, host, viwTaxIDef(), parent)
{ }

}   // namespace korvo
