#pragma once

#include "platform/data/result.h"

#include <QString>

class QWidget;

namespace korvo {

class ClientDataSet;

// The common routines that tie an entry window's edit boxes and total boxes to its header
// dataset. Posting the header makes the window apply it (its after-post handler).
//
// Each comes twice: on typed datasets and boxes (mastEditToField, saveEntry, sumToBox), which
// EntryForm's members pEditToMast, pDbSave and pSumToEdit use on its own cdstMast and
// cdstDetail; and in the name-lookup form for callers outside the kit, which finds the header
// dataset "cdstMast", the line dataset "cdstDetail" and the named boxes on the given window.

// Copies the value of `box` into one header field of `mast`, as pEditToMast below (the field
// name as given).
Result<void> mastEditToField(ClientDataSet &mast, const QString &fieldName, QWidget *box);
// Flushes pending work of `mast` and its lines `detail` (may be null), as pDbSave below.
bool saveEntry(ClientDataSet &mast, ClientDataSet *detail);
// Shows one total in `box` and stores it in the header field, as pSumToEdit below; `detail`
// holds the aggregates of mode 0.
void sumToBox(ClientDataSet &mast, ClientDataSet *detail, QWidget *box, const QString &fieldName,
              const QString &source, int mode);

// Copies one edit box into one header field (the field name is taken in lower case). Nothing
// happens unless cdstMast is open and holds a row. The header is put into edit state unless it
// is being edited or inserted; the value by the kind of box: a plain edit, an amount edit or an
// edit with button gives its text without ","; the masked date box its digits; a date picker
// "yyyymmdd"; another kind writes nothing. A header in edit state is posted afterwards (one
// being inserted is not). Errors of the dataset (edit, field, post) are returned.
Result<void> pEditToMast(QWidget *form, const QString &fieldName, const QString &editName);

// The same for a data-aware edit with button (text without ",") and a date picker
// ("yyyymmdd"), with the field name as given; a header that is already being edited is left
// untouched.
Result<void> pDbEditToMast(QWidget *form, const QString &fieldName, const QString &editName);

// Flushes a window's pending work: with cdstMast open and holding rows, pending changes of
// cdstDetail are applied and a header in edit state is posted (and so applied by the window).
// Answers true when nothing is left unsaved. A change the server refuses is shown once (what
// was not saved and the server's reason) and stays pending; the caller then stops what it was
// about to do (loading another document, printing, sending, closing).
bool pDbSave(QWidget *form);

// Shows one total in a total box and stores it in the header without posting.
// Mode 0: `source` names an aggregate of cdstDetail; an inactive or null aggregate shows a
// right-aligned 0 and stores 0; a blank value shows 0 and leaves the field; otherwise the box
// shows the value with thousands separators, right-aligned in 16 characters, and the field
// takes the value unrounded. Mode 1: `source` is a number as text, shown the same way and
// stored as its amount (fStrToAmount). The header is put into edit state unless it is being
// edited or inserted. A missing component or a field that refuses the value changes nothing
// more; the error is logged.
void pSumToEdit(QWidget *form, const QString &editName, const QString &fieldName,
                const QString &source, int mode);

// Applies the pending changes of one dataset of an entry window. A refusal is shown (what was
// not saved, and the server's reason) and the changes stay pending. True when nothing is left.
bool applyShown(ClientDataSet &ds, const QString &what);

}   // namespace korvo
