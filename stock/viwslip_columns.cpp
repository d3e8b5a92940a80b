#include "stock/viwslip_columns.h"

using namespace Qt::StringLiterals;

namespace korvo {

GridColumn viwSlipDateColumn()
{
    GridColumn c(u"mdate"_s, u"일 자"_s, 80);
    c.dateMask = true;
    return c;
}

QList<GridColumn> viwSlipAmountColumns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QString::fromUtf16(kListAmountFormat);
    return {GridColumn(u"mkumk"_s, u"공급가액"_s, 100, right, amount),
            GridColumn(u"mvat"_s, u"세액"_s, 90, right, amount),
            GridColumn(u"mtkumk"_s, u"합계금액"_s, 100, right, amount)};
}

QList<SumColumn> viwSlipSums(const QString &suffix)
{
    return {{u"edtSkumk"_s + suffix, u"skumk"_s, u"mkumk"_s},
            {u"edtSvat"_s + suffix, u"svat"_s, u"mvat"_s},
            {u"edtStkumk"_s + suffix, u"stkumk"_s, u"mtkumk"_s}};
}

} // namespace korvo
