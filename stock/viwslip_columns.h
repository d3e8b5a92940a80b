#pragma once

#include "app/kit/listframe.h"
#include "platform/ui/gridcolumn.h"

#include <QList>
#include <QString>

namespace korvo {

// The columns and sums that the sales and purchase status views share.

// "일 자" (mdate), shown as a date.
GridColumn viwSlipDateColumn();
// "공급가액" (mkumk), "세액" (mvat), "합계금액" (mtkumk), right-aligned amounts.
QList<GridColumn> viwSlipAmountColumns();
// The sums under those three columns: edtSkumk, edtSvat, edtStkumk with `suffix` appended.
QList<SumColumn> viwSlipSums(const QString &suffix = {});

} // namespace korvo
