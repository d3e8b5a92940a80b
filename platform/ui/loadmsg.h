#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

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
    // A cancel button ("취소", object name btnCancel) beside the text, made on the first call.
    QPushButton *cancelButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_over = nullptr;
    QLabel *pnlLoadMsg = nullptr;
    korvo::BusyIndicator *aniLoad = nullptr;
    QPushButton *btnCancel = nullptr;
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

// A wait that runs on the windows' thread (a connect that waits for its turn): the loading
// window with a cancel button, shown at the first step() for as long as the wait lasts; the
// other windows take no input meanwhile. step() keeps the windows painting and answers false
// once the user cancelled; end() closes the window (a later step() shows it again). The window
// closes when this ends.
class CancellableWait
{
public:
    CancellableWait(QWidget *over, const QString &text);
    ~CancellableWait();
    CancellableWait(const CancellableWait &) = delete;
    CancellableWait &operator=(const CancellableWait &) = delete;

    bool step();
    void end();
    bool cancelled() const { return *m_cancelled; }

private:
    QWidget *m_over = nullptr;
    QString m_text;
    QPointer<TfrmLoadMsg> m_window;
    std::shared_ptr<bool> m_cancelled = std::make_shared<bool>(false);
};

}   // namespace korvo
