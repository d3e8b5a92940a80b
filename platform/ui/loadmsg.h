#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace korvo {
class BusyIndicator;
}

// The loading window shown while a window is being created: borderless, centred on the main
// window, a black panel with yellow text and a small animation. It paints itself at once when
// shown (creation that follows is synchronous) and frees itself when closed. It stays on top
// only until a modal window (a preview, a message box, a question) shows: it closes then, so
// that it never covers what the user must read or answer.
class TfrmLoadMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLoadMsg(QWidget *over = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Shows the window centred on `over` (or the screen) and paints it before returning.
    void showNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_over = nullptr;
    QLabel *pnlLoadMsg = nullptr;
    korvo::BusyIndicator *aniLoad = nullptr;
};

namespace korvo {

// Shows a loading window for the length of a scope and closes it when the scope ends, however
// it ends (the window may have closed itself before).
class LoadingScope
{
public:
    LoadingScope(QWidget *over, const QString &text);
    ~LoadingScope();
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    QPointer<TfrmLoadMsg> m_window;
};

}   // namespace korvo
