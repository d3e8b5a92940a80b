#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korvo::test {

// Runs `act` on the modal window of class Window as soon as it shows (from inside its modal
// loop, once the call that opens it has started); a window of another class fails the test.
template <class Window> void whenModal(QObject *context, std::function<void(Window &)> act)
{
    QTimer::singleShot(0, context, [act = std::move(act)] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        act(*w);
    });
}

}   // namespace korvo::test
