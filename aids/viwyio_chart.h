#pragma once

#include "platform/report/reportdocument.h"

#include <QChartView>
#include <QList>

#include <array>
#include <optional>

class QBarCategoryAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace korvo {

// The line chart of a year's tax-invoice totals: two series, "매출" green and "매입" red, over
// twelve month positions ("01월 " to "12월 "), the left axis "금액", the year under the chart.
// Values are doubles, so sums beyond 32 bits plot right. Value marks (shown on request) read
// "#,###". A clicked series is drawn one place further to the front.
class YearChart final : public QChartView
{
    Q_OBJECT
public:
    explicit YearChart(QWidget *parent = nullptr);

    void clear();
    // Twelve month values of a side: sales when `sales`, purchases otherwise.
    void setMonths(bool sales, const std::array<double, 12> &values);
    void setTitleText(const QString &title);
    void setFootText(const QString &foot);
    void setValuesVisible(bool visible);

    QLineSeries *salesSeries() const { return m_sales; }
    QLineSeries *purchaseSeries() const { return m_purchases; }
    // The series in drawing order, back first.
    QList<QLineSeries *> drawingOrder() const;
    void bringForward(QLineSeries *series);
    QString footText() const;
    // The value marks now shown, as their texts.
    QStringList valueTexts() const;

    // The chart as a picture of the given size in pixels.
    QImage picture(const QSize &size);

private:
    void attach(QLineSeries *series);
    void placeValueMarks();
    void fitAxis();

    QLineSeries *m_sales = nullptr;
    QLineSeries *m_purchases = nullptr;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    bool m_valuesVisible = false;
    QList<QGraphicsSimpleTextItem *> m_marks;
};

// One A4 landscape page holding the chart picture, laid out by the report engine.
report::ReportDocument chartPage(const QImage &picture, const QString &title);

}   // namespace korvo
