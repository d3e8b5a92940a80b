#pragma once

#include "platform/data/result.h"

#include <QString>

#include <functional>

class QWidget;

namespace korvo {

class ClientDataSet;

// The common routines that tie an entry window's edit boxes and total boxes to its header
// dataset. Posting the header makes the window apply it (its after-post handler).
//
// EntryForm's members pEditToMast, pDbSave and pSumToEdit use them on its own cdstMast and
// cdstDetail.

// Copies the value of `box` into one header field of `mast` (the field name as given). Nothing
// happens unless `mast` is open and holds a row. The header is put into edit state unless it is
// being edited or inserted; the value by the kind of box: a plain edit, an amount edit or an
// edit with button gives its text without ","; the masked date box its digits; a date picker
// "yyyymmdd"; another kind writes nothing. A header in edit state is posted afterwards (one
// being inserted is not). Errors of the dataset (edit, field, post) are returned.
Result<void> mastEditToField(ClientDataSet &mast, const QString &fieldName, QWidget *box);

// Flushes pending work of `mast` and its lines `detail` (may be null): with `mast` open and
// holding rows, a line and a header being edited are posted (the window's after-post stores
// them) and a new line left untouched is dropped; whatever is still pending after that (kept
// through a refused store) is handed to `store`, which stores the header and its lines in one
// unit and shows why when it cannot. Answers true when nothing is left unsaved. A post the
// dataset refuses is shown (a hook that refuses says why itself); the caller then stops what it
// was about to do (loading another document, printing, sending, closing). A line whose change a
// hook gave up (the user said No) is back as stored and leaves nothing to save.
bool saveEntry(ClientDataSet &mast, ClientDataSet *detail, const std::function<bool()> &store = {});

// Shows one total in a total box and stores it in the header field without posting.
// Mode 0: `source` names an aggregate of `detail`; an inactive or null aggregate shows a
// right-aligned 0 and stores 0; a blank value shows 0 and leaves the field; otherwise the box
// shows the value with thousands separators, right-aligned in 16 characters, and the field
// takes the value unrounded. Mode 1: `source` is a number as text, shown the same way and
// stored as its amount (fStrToAmount). The header is put into edit state unless it is being
// edited or inserted. A total the field cannot hold (totalRefusal) changes neither the box
// nor the field. Answers why the total was not stored, empty when it was (or there was
// nothing to store); a missing box is logged.
QString sumToBox(ClientDataSet &mast, ClientDataSet *detail, QWidget *box, const QString &fieldName,
                 const QString &source, int mode);

// Why the header field of `mast` cannot hold the total that sumToBox would store (the same
// arguments), as a message for the user; empty when it can. Changes nothing.
QString totalRefusal(ClientDataSet &mast, ClientDataSet *detail, const QString &fieldName,
                     const QString &source, int mode);

// Shows that `what` ("전표가", "전표 내역이") was not saved, the server's reason and that the
// change stays on screen.
void showNotSaved(const QString &what, const QString &reason);

// Applies the pending changes of one dataset of an entry window. A refusal is shown (what was
// not saved, and the server's reason) and the changes stay pending. True when nothing is left.
bool applyShown(ClientDataSet &ds, const QString &what);

}   // namespace korvo
