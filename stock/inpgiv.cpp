/*
 * Describes the return-out window to StockSlipForm, which does the work: a single page of kind 14,
 * with a customer, accepting a typed site even when out of use.
 */
#include "stock/inpgiv.h"

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpGiv::TfrmInpGiv(AppContext &ctx, FormHost &host, QWidget *parent)
    : StockSlipForm(ctx, host,
                    {u"frmInpGiv"_s,
                     u"반품출고"_s,
                     u"반품일자"_s,
                     u"btnClose"_s,
                     {{14, QString(), u"반품"_s, u"반품출고전표를 출력하시겠습니까??"_s,
                       u"반품출고전표출력"_s}},
                     true,
                     true,
                     true},
                    parent)
{ }

}   // namespace korvo
