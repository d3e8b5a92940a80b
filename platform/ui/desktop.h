#pragma once

#include <QPoint>

class QWidget;

namespace korvo {

// Draws the user's attention to the program's window (taskbar flash) until it is activated.
void alertWindow(QWidget *widget);

// The input method a field prefers: Hangul input (true) or Latin letters and digits (false),
// given to the desktop's input method as hints; takes effect at once for the focused field.
void setHangulInput(QWidget *widget, bool hangul);
bool prefersHangulInput(const QWidget *widget);

// Moves a window of its own so that its outer frame's top-left corner is at `topLeft`, pulled
// back as far as needed for the whole frame to lie inside the available area of the screen
// there. A window not yet shown is first given the size showing would give it; until its real
// frame is known the opener's is assumed, and the place is checked again once it is known.
void placeOnScreen(QWidget *window, QPoint topLeft);

}   // namespace korvo
