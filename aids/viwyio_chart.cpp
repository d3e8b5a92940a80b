#include "aids/viwyio_chart.h"

#include "app/core/commproc.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QBarCategoryAxis>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString markText(double value)
{
    return fFormatAmountW(Decimal(static_cast<long long>(std::llround(value))), 0);
}

}   // namespace

YearChart::YearChart(QWidget *parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    auto *c = new QChart;
    setChart(c);
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);

    m_axisX = new QBarCategoryAxis(c);
    QStringList months;
    for (int i = 1; i <= 12; ++i)
        months << u"%1월 "_s.arg(i, 2, 10, QLatin1Char('0'));
    m_axisX->append(months);
    m_axisY = new QValueAxis(c);
    m_axisY->setTitleText(u"금액"_s);
    m_axisY->setLabelFormat(u"%.0f"_s);
    c->addAxis(m_axisX, Qt::AlignBottom);
    c->addAxis(m_axisY, Qt::AlignLeft);

    m_sales = new QLineSeries(c);
    m_sales->setName(u"매출"_s);
    m_sales->setColor(Qt::green);
    m_purchases = new QLineSeries(c);
    m_purchases->setName(u"매입"_s);
    m_purchases->setColor(Qt::red);
    for (QLineSeries *s : {m_sales, m_purchases}) {
        s->setPointsVisible(false);
        attach(s);
        connect(s, &QLineSeries::clicked, this, [this, s] { bringForward(s); });
    }
    connect(c, &QChart::plotAreaChanged, this, &YearChart::placeValueMarks);
    fitAxis();
}

void YearChart::attach(QLineSeries *series)
{
    chart()->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
}

void YearChart::clear()
{
    m_sales->clear();
    m_purchases->clear();
    fitAxis();
    placeValueMarks();
}

void YearChart::setMonths(bool sales, const std::array<double, 12> &values)
{
    QList<QPointF> points;
    for (int i = 0; i < 12; ++i)
        points.append(QPointF(i, values[size_t(i)]));
    (sales ? m_sales : m_purchases)->replace(points);
    fitAxis();
    placeValueMarks();
}

void YearChart::fitAxis()
{
    double top = 0, bottom = 0;
    for (QLineSeries *s : {m_sales, m_purchases}) {
        for (const QPointF &p : s->points()) {
            top = std::max(top, p.y());
            bottom = std::min(bottom, p.y());
        }
    }
    // An empty chart keeps a plain 0 to 10 scale rather than fractions of one won.
    m_axisY->setRange(bottom, top > bottom ? top * 1.1 : 10);
    m_axisY->applyNiceNumbers();
}

void YearChart::setTitleText(const QString &title)
{
    chart()->setTitle(title);
}

void YearChart::setFootText(const QString &foot)
{
    m_axisX->setTitleText(foot);
}

QString YearChart::footText() const
{
    return m_axisX->titleText();
}

void YearChart::setValuesVisible(bool visible)
{
    m_valuesVisible = visible;
    placeValueMarks();
}

void YearChart::placeValueMarks()
{
    qDeleteAll(m_marks);
    m_marks.clear();
    if (!m_valuesVisible)
        return;
    for (QLineSeries *s : drawingOrder()) {
        for (const QPointF &p : s->points()) {
            auto *mark = new QGraphicsSimpleTextItem(markText(p.y()), chart());
            mark->setBrush(s->color().darker(150));
            const QPointF at = chart()->mapToPosition(p, s);
            const QRectF box = mark->boundingRect();
            mark->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
            mark->setZValue(10);
            m_marks.append(mark);
        }
    }
}

QStringList YearChart::valueTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *mark : m_marks)
        texts << mark->text();
    return texts;
}

QList<QLineSeries *> YearChart::drawingOrder() const
{
    QList<QLineSeries *> order;
    for (QAbstractSeries *s : chart()->series())
        order.append(static_cast<QLineSeries *>(s));
    return order;
}

void YearChart::bringForward(QLineSeries *series)
{
    // Series draw in the order the chart holds them; taking one out and adding it again puts it
    // last, one place further to the front of the two.
    const QList<QLineSeries *> order = drawingOrder();
    if (order.isEmpty() || order.last() == series)
        return;
    chart()->removeSeries(series);
    attach(series);
    placeValueMarks();
}

QImage YearChart::picture(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

report::ReportDocument chartPage(const QImage &picture, const QString &title)
{
    report::Report rpt;
    rpt.title = title;
    rpt.page.orientation = QPageLayout::Landscape;
    const QRectF body = rpt.page.body();
    QSizeF fit = QSizeF(picture.size()).scaled(body.size() - QSizeF(0, 4), Qt::KeepAspectRatio);
    rpt.detail.name = u"qbndChart"_s;
    rpt.detail.height = fit.height();
    rpt.detail.add(report::Element::image(u"qimgChart"_s, picture,
                                          QRectF((body.width() - fit.width()) / 2, 0, fit.width(),
                                                 fit.height())));
    rpt.rows = report::RowSource({u"chart"_s});
    rpt.rows.appendRow({title});
    return report::ReportLayout(rpt).run();
}

}   // namespace korvo
