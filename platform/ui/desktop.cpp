#include "platform/ui/desktop.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

namespace korvo {

void alertWindow(QWidget *widget)
{
    if (widget)
        QApplication::alert(widget->window(), 0);
}

void setHangulInput(QWidget *widget, bool hangul)
{
    if (!widget)
        return;
    Qt::InputMethodHints hints = widget->inputMethodHints();
    if (hangul)
        hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    else
        hints |= Qt::ImhPreferLatin;
    widget->setInputMethodHints(hints);
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool prefersHangulInput(const QWidget *widget)
{
    return widget && !(widget->inputMethodHints() & (Qt::ImhPreferLatin | Qt::ImhLatinOnly));
}

}   // namespace korvo
