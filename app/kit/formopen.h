#pragma once

#include "app/host/formhandover.h"

#include <QString>

#include <optional>

class QWidget;

namespace korvo {

class FormHost;

// Opens a window of a later step by form name, made with `parent` as its parent (the window
// that opens it, which dialogs such as the price dialog work on): a dialog runs modally
// (answers nullptr), a window of its own is shown and answered, a child window opens through
// the host. One the program does not have yet is named in a message ("'<caption>' 화면은 아직
// 준비되지 않았습니다."); one that refused to open (its FormCreate failed) was shown by the
// registry. `handOver` hands the new window the opener's typed value before its FormCreate
// (app/host/formhandover.h); a child window of the MDI area takes none.
QWidget *openByName(FormHost &host, QWidget *parent, const QString &formName,
                    const QString &caption, const HandOverStep &handOver = {});
// Runs the dialog of that form name modally with `parent` as its parent, handed its value
// first; answers its result, or nothing when it did not open (named as above).
std::optional<int> runDialog(FormHost &host, QWidget *parent, const QString &formName,
                             const QString &caption, const HandOverStep &handOver);

// True, after telling the user "'<caption>' 화면을 사용할 권한이 없습니다.", when the user has no
// access (Tag 2) to the window of that menu entry; a view-only right (1) reads and prints.
bool refusedByRight(const FormHost &host, const QString &menuEntry, const QString &caption);

}   // namespace korvo
