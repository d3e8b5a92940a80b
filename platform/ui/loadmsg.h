#pragma once

#include <QWidget>

class QLabel;

namespace korvo {
class BusyIndicator;
}

// The loading window shown while a window is being created: borderless, centred on the main
// window, a black panel with yellow text and a small animation. It paints itself at once when
// shown (creation that follows is synchronous) and frees itself when closed.
class TfrmLoadMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLoadMsg(QWidget *over = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Shows the window centred on `over` (or the screen) and paints it before returning.
    void showNow();

private:
    QWidget *m_over = nullptr;
    QLabel *pnlLoadMsg = nullptr;
    korvo::BusyIndicator *aniLoad = nullptr;
};
