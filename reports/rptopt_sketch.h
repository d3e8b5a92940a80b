#pragma once

#include <QWidget>

namespace korvo {

// A small sketch of a page with its top, left and bottom margins drawn to scale (one pixel a
// millimetre), beside the margin boxes of the report centre's options page.
class RptPageSketch final : public QWidget
{
public:
    explicit RptPageSketch(QWidget *parent = nullptr);
    void setMargins(int top, int left, int bottom);
    int top() const { return m_top; }
    int left() const { return m_left; }
    int bottom() const { return m_bottom; }
    QSize sizeHint() const override { return {150, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_top = 10;
    int m_left = 10;
    int m_bottom = 10;
};

}   // namespace korvo
