#pragma once

#include "platform/os/softassert.h"

#include <functional>
#include <utility>

class QWidget;

namespace korvo {

// The typed hand-over between a window and a window it opens by name: the opener hands a value
// of the type the new window takes (the current line to a companion view, the document to the
// price dialog, the marked materials to the price change). The registry hands it after the
// constructor and before FormCreate, so the first load already works on it; the new window
// keeps its own copy. A window whose widgets depend on the value (the status and settlement
// windows on the menu's SlipKindChoice) builds them when it takes it, and its FormCreate
// refuses a window that was never handed one.
template <class Value> class TakesHandOver
{
public:
    virtual ~TakesHandOver() = default;
    virtual void takeHandOver(const Value &value) = 0;
};

// What the registry runs on a new window between its constructor and its FormCreate; false
// refuses the window, which is deleted unopened.
using HandOverStep = std::function<bool(QWidget &window)>;

// The step that hands `value` to a window taking a Value. A window that takes none is refused
// (logged: the opener named a window that does not take what it hands).
template <class Value> HandOverStep handing(Value value)
{
    return [value = std::move(value)](QWidget &window) {
        auto *taker = dynamic_cast<TakesHandOver<Value> *>(&window);
        KORVO_ASSERT(taker, return false);
        taker->takeHandOver(value);
        return true;
    };
}

}   // namespace korvo
