#include "stock/inphin.h"

using namespace Qt::StringLiterals;

namespace korvo {

// A typed site code finds only sites in use; leaving the line grid posts nothing (the line is
// posted when the row changes, before printing and at closing).
TfrmInpHin::TfrmInpHin(AppContext &ctx, FormHost &host, QWidget *parent)
    : StockSlipForm(ctx, host,
                    {u"frmInpHin"_s,
                     u"반품입고"_s,
                     u"반품일자"_s,
                     u"btnClose"_s,
                     {{15, QString(), u"반품"_s, u"반품입고전표를 출력하시겠습니까??"_s,
                       u"반품입고전표출력"_s}},
                     true,
                     false,
                     false},
                    parent)
{ }

}   // namespace korvo
