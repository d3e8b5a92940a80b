#pragma once

#include <functional>

class QWidget;

namespace korvo {

// Enter in a window that installs this acts as the user of a form expects:
// - in a box (line edit, combo box, check box, date or spin edit) it moves the focus to the next
//   field, as Tab does, and the focus ring shows where it went;
// - on a focused push or tool button it presses the button;
// - multi-line memos keep Enter as a line break, and grids handle Enter themselves (next cell);
// - another window opened over it (a message box, a lookup) keeps its own Enter: a message box
//   presses its default or focused button.
// Installing twice is harmless; a destroyed window is forgotten.
void installEnterAsTab(QWidget *window);

// Enter in `box` (inside an installed window) first asks `handler`: when it answers true the
// Enter is taken (the box opened its lookup, say), otherwise the focus moves on as usual.
// The handler is dropped with the box.
void setEnterHandler(QWidget *box, std::function<bool()> handler);

// The next widget after `from` in the tab order that lies inside `window` and takes the focus;
// nullptr when none. Used by the filter and by grids leaving their last cell.
QWidget *nextFocusWidget(QWidget *window, QWidget *from);

// Moves the focus to `next` as a Tab would, with the focus ring showing.
void focusAsTab(QWidget *next);

}   // namespace korvo
