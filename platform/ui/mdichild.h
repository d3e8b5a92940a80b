#pragma once

#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korvo {

// Child windows of the main window's MDI area.
//
// A child window is a plain widget inside a QMdiSubWindow frame. These helpers give every child
// the same behaviour: finding an open one by form name, opening one once, closing it with its
// frame, Escape to close and a placement when it first shows.

// The last open child of the area whose window's object name equals `formName` without regard
// to case; nullptr when none. formIndex() gives its index in creation order, -1 when none.
QMdiSubWindow *findForm(QMdiArea *area, const QString &formName);
int formIndex(QMdiArea *area, const QString &formName);

// Opens a menu window once: when one of that name is open it is restored when minimised and
// brought to the front; otherwise the loading window shows caption + ".. 실행중...", `create`
// makes the window and it is shown as a child of the area (as a window of its own without an
// area); a window that is a dialog runs modally instead. The loading window is closed in every
// case, also when the creation fails. Returns the child window; nullptr when it could not be
// created, and for a dialog, which has run and freed itself when this returns.
QWidget *openMdiForm(QMdiArea *area, const QString &formName, const QString &caption,
                     const std::function<QWidget *()> &create);

// Makes the area's children take turns as a user expects: closing the active child activates
// the one worked in before it (not the next in creation order).
void setupMdiArea(QMdiArea *area);

// Brings a child window to the front: restored when minimised, made the area's active child.
// A window outside an area is raised and activated.
void bringToFront(QWidget *window);

// bringToFront, once the dialog at work over the windows has closed (at once when none is): a
// window a dialog opens (a conversion opening its result) is what the user works on next, also
// when the window the dialog was started from closes after it.
void bringToFrontWhenFree(QWidget *window);

// Puts a window into the area (as addMdiChild) and shows it on top without taking the keyboard
// from the child being worked in: that one stays active and focused. With no active child the
// new window becomes active as usual.
QMdiSubWindow *showMdiChildQuietly(QMdiArea *area, QWidget *window, const QString &formName);

// Brings a child window to the top of the area (restored when minimised) without making it the
// active child: the keyboard stays where it is.
void raiseMdiChildQuietly(QMdiSubWindow *sub);

// Puts a window into the area in a frame of its own, named formName, freed when closed. The frame
// goes with its window: a window that closes itself (rather than its frame) or is deleted takes
// the frame along, so no empty frame stays behind (a maximised one would also maximise the next
// window).
QMdiSubWindow *addMdiChild(QMdiArea *area, QWidget *window, const QString &formName);

// The frame of a child window: its sub-window inside the area, or the window itself.
QWidget *mdiFrame(QWidget *window);

// Closes a child window through its frame (so the sub-window goes too), or the window itself.
bool closeMdiChild(QWidget *window);

// Widens (and heightens) the frame of a child window to what its layout needs when controls
// shown after its placement made it too small; a frame that is large enough keeps its size.
void growFrameToFit(QWidget *window);

// What a child window does besides showing.
struct MdiChildSetup
{
    bool escapeCloses = true;   // Escape that no control takes closes the window
    // Run once, when the window first shows, with its frame (see mdiFrame).
    std::function<void(QWidget *frame)> firstPlacement;
};

// Installs the behaviour on a child window (an event filter owned by the window).
void setupMdiChild(QWidget *window, MdiChildSetup setup = {});

// Placements for MdiChildSetup::firstPlacement.
// The frame fits the window's fixed size (else the size the window was given before it went
// into its frame, else its present size) and is centred in the MDI area.
void fitAndCentre(QWidget *frame);
// The frame takes this geometry (in the MDI area's coordinates).
std::function<void(QWidget *frame)> placeAt(int left, int top, int width, int height);
// As placeAt, but never smaller than the window's layout needs (controls in a wider font).
std::function<void(QWidget *frame)> placeAtLeast(int left, int top, int width, int height);
// As placeAt, but never larger than the MDI area has room for from that place on (nor smaller
// than the window needs): a tall window on a small screen keeps its lower edge in view.
std::function<void(QWidget *frame)> placeWithin(int left, int top, int width, int height);

// The caption of a window that holds changes the server has not stored says so after the
// window's own caption (" - 저장되지 않은 변경 있음"); unsaved false takes that off again.
void showUnsavedInCaption(QWidget *window, bool unsaved);

}   // namespace korvo
