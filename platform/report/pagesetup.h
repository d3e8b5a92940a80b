#pragma once

// Paper of a report: A4 portrait or landscape, margins in millimetres. Sizes in layout units.
#include "platform/report/reportunits.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>

namespace korvo::report {

struct PageSetup
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{13, 10, 13, 10};   // left, top, right, bottom

    qreal width() const { return orientation == QPageLayout::Portrait ? a4ShortSide : a4LongSide; }
    qreal height() const { return orientation == QPageLayout::Portrait ? a4LongSide : a4ShortSide; }
    // The printable area inside the margins.
    QRectF body() const
    {
        const qreal l = mmToUnits(marginsMm.left()), t = mmToUnits(marginsMm.top());
        return QRectF(l, t, width() - l - mmToUnits(marginsMm.right()),
                      height() - t - mmToUnits(marginsMm.bottom()));
    }
    QPageLayout pageLayout() const
    {
        return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0));
    }
};

}   // namespace korvo::report
