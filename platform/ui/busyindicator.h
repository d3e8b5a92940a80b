#pragma once

#include <QWidget>

class QTimer;

namespace korvo {

// A small turning wheel of dots that shows work in progress while the event loop runs.
class BusyIndicator : public QWidget
{
public:
    explicit BusyIndicator(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_step = 0;
};

}   // namespace korvo
