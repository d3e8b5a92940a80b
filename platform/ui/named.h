#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace korvo {

// A new widget with its parent and object name, the way every window's components are made:
// windows, the kit and tests find components by these names.
template <typename W, typename... Args>
W *makeNamed(QWidget *parent, const QString &name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}

}   // namespace korvo
