#pragma once

class QWidget;

namespace korvo {

// Enter moves the focus to the next field of a window, as Tab does, for every window that
// installs it. Multi-line memos keep Enter as a line break, and grids handle Enter themselves
// (next cell). Enter on a button moves on as well, like in any other field. Installing twice
// is harmless; a destroyed window is forgotten.
void installEnterAsTab(QWidget *window);

// The next widget after `from` in the tab order that lies inside `window` and takes the focus;
// nullptr when none. Used by the filter and by grids leaving their last cell.
QWidget *nextFocusWidget(QWidget *window, QWidget *from);

} // namespace korvo
