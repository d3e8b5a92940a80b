#pragma once

#include "master/inpscode_rules.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <utility>

class QComboBox;
class QLineEdit;
class QWidget;

namespace korvo {

class ClientDataSet;
class FormHost;
struct DbError;

// What the master-data windows with a code list and a detail panel share: the code lock of
// the grid, saving before the window closes, the three mobile-number boxes, the address lookup
// and the area-code picker into a field.

// The grid's code cell of record `row` (from 0) may be edited only while the row is new (not yet
// taken by the server) or has no code; otherwise `message` is shown (caption "수정오류"), the
// row's edits are cancelled and the answer is false. Other fields are always editable.
bool codeCellEditable(ClientDataSet &ds, int row, const QString &field, const QString &codeField,
                      const QString &message);

// Posts what is being edited (a new row that is still blank is dropped instead) and applies
// what is pending; when that fails, the refusal is shown and the user is asked whether to close
// without saving. True when the window may close; the dataset is closed then, after
// `beforeClosing` (when given) has seen the rows that are stored.
bool saveBeforeClose(ClientDataSet &ds, bool blankNewRow,
                     const std::function<QString(const DbError &)> &refusedMessage,
                     const std::function<void(ClientDataSet &)> &beforeClosing = {});

// Shows a stored mobile number in the prefix box and the two number boxes.
void showMobile(QComboBox *prefix, QLineEdit *middle, QLineEdit *last, const QString &stored);
// What leaving one of the three boxes does to `field` of the current row: a complete number is
// written and the row posted; boxes that are not digits are refused and emptied.
void mobileBoxLeft(ClientDataSet &ds, const QString &field, QComboBox *prefix, QLineEdit *middle,
                   QLineEdit *last, MobileBox left);

// Checks that the current row holds each field, in order; the first blank one has its message
// shown (caption "안내") and the answer is false.
bool requireFilled(ClientDataSet &ds, const QList<std::pair<QString, QString>> &fieldMessages);

// Starts the address lookup of the frame for a row (ds may be null: plain boxes) and its six
// boxes; says so when the frame has none or the page cannot start.
void startZipLookup(FormHost &host, ClientDataSet *ds, const std::array<QLineEdit *, 6> &boxes,
                    QWidget *focusAfter = nullptr);

// Runs `left` whenever `box` loses the focus to another control of its window (not to a list's
// own popup, nor by switching windows): what leaving a box does. The watcher lives with the box.
void onBoxExit(QWidget *box, std::function<void()> left);
// Puts the caret at the end of `box` whenever it gets the focus (an address detail is usually
// added to, not retyped).
void caretToEndOnFocus(QLineEdit *box);

// The area-code picker on `field` of the current row; the chosen code is written (the row put
// into edit state when needed).
void pickAreaCode(FormHost &host, ClientDataSet &ds, const QString &field, QWidget *over);

}   // namespace korvo
