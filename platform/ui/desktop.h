#pragma once

class QWidget;

namespace korvo {

// Draws the user's attention to the program's window (taskbar flash) until it is activated.
void alertWindow(QWidget *widget);

// The input method a field prefers: Hangul input (true) or Latin letters and digits (false),
// given to the desktop's input method as hints; takes effect at once for the focused field.
void setHangulInput(QWidget *widget, bool hangul);
bool prefersHangulInput(const QWidget *widget);

}   // namespace korvo
