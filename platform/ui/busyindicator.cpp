/*
 * Draws a ring of fading dots whose brightest one advances with a timer. The timer runs only
 * between the show and hide events, so a hidden indicator causes no wake-ups, and the step is kept
 * for the next showing.
 */
#include "platform/ui/busyindicator.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace korvo {

namespace {
constexpr int kDots = 10;
}

BusyIndicator::BusyIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kDots;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0 - 4;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * M_PI * i / kDots;
        // Adding kDots keeps the remainder from going negative: at step 2, dot 3 has age 9 and
        // alpha 255 - 198 = 57, while dot 2 has age 0 and is opaque.
        const int age = (m_step - i + kDots) % kDots;
        QColor c(Qt::yellow);
        c.setAlpha(255 - age * 22);
        p.setBrush(c);
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, 3, 3);
    }
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

}   // namespace korvo
