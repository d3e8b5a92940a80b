/*
 * Describes the damage and disposal window to StockSlipForm, which does the work for both kinds,
 * without a customer.
 */
#include "stock/inplos.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Page order matters: the base is constructed with the first page's kind, 18, and tab positions
// index this list.
TfrmInpLos::TfrmInpLos(AppContext &ctx, FormHost &host, QWidget *parent)
    : StockSlipForm(ctx, host,
                    {u"frmInpLos"_s,
                     u"폐기 / 파손"_s,
                     u"전표일자"_s,
                     u"btnColse"_s,
                     {{18, u"파손관리"_s, u"파손"_s, u"파손전표를 출력하시겠습니까??"_s,
                       u"파손전표출력"_s, u"#,###,###,###"_s, u"###,###,###,###,###"_s},
                      {17, u"폐기관리"_s, u"폐기"_s, u"폐기전표를 출력하시겠습니까??"_s,
                       u"폐기전표출력"_s, u"#,###,###,##0"_s, u"###,###,###,###,##0"_s}},
                     false,
                     false,
                     false},
                    parent)
{ }

}   // namespace korvo
