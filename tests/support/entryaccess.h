/*
 * Lets a test set and read the protected datasets and controls of an entry window. entry() asks
 * EntryReach for an EntryParts, whose members are references into the window itself, so a value
 * set through them is the one the window works with. The parts own nothing and must not be used
 * once the window is gone.
 */
#pragma once

#include "app/kit/entryform.h"

namespace korvo::test {

// An entry window's datasets, day and standard header, which the windows keep protected: what
// a test sets and reads back, `test::entry(*w).edtNo->text()`.
struct EntryParts
{
    ClientDataSet &cdstMast, &cdstDetail, &cdsSql;
    // Bound to the window's pointer members, not to copies of them: a control the window makes or
    // replaces after entry() was called is still reached through the same part.
    SpinEdit *&spedYY, *&spedMM, *&spedDD;
    DatePicker *&dpDate;
    QLineEdit *&edtScode, *&edtSname, *&edtCustCode, *&edtCustName;
    QPushButton *&btnScodeHelp, *&btnCustHelp;
    QLineEdit *&edtNo, *&edtMan, *&edtCman;
    DBEdit *&edtSetcon, *&edtDelicon;
    QLineEdit *&edtSetName, *&edtDeliname;
    QPushButton *&btnSetconHelp, *&btnDeliconHelp;
    DBMemo *&dmemRefer;
    QLineEdit *&edtKumk, *&edtVat, *&edtTkumk;
    QRadioButton *&rbSort1, *&rbSort2;
    DataGrid *&dgrdExcute;
    QPushButton *&btnMastInsert, *&btnTnsItem, *&btnDelete;
};

// Never made: its members name the protected members of EntryForm for any entry window.
class EntryReach : public EntryForm
{
public:
    EntryReach() = delete;

    static EntryParts of(EntryForm &w)
    {
        // Filled by position, so the order must follow EntryParts exactly. Neighbours of one type,
        // such as edtSetcon and edtDelicon, would still compile when swapped, and a test would
        // then set the wrong field.
        return {w.*&EntryReach::cdstMast,      w.*&EntryReach::cdstDetail,
                w.*&EntryReach::cdsSql,        w.*&EntryReach::spedYY,
                w.*&EntryReach::spedMM,        w.*&EntryReach::spedDD,
                w.*&EntryReach::dpDate,        w.*&EntryReach::edtScode,
                w.*&EntryReach::edtSname,      w.*&EntryReach::edtCustCode,
                w.*&EntryReach::edtCustName,   w.*&EntryReach::btnScodeHelp,
                w.*&EntryReach::btnCustHelp,   w.*&EntryReach::edtNo,
                w.*&EntryReach::edtMan,        w.*&EntryReach::edtCman,
                w.*&EntryReach::edtSetcon,     w.*&EntryReach::edtDelicon,
                w.*&EntryReach::edtSetName,    w.*&EntryReach::edtDeliname,
                w.*&EntryReach::btnSetconHelp, w.*&EntryReach::btnDeliconHelp,
                w.*&EntryReach::dmemRefer,     w.*&EntryReach::edtKumk,
                w.*&EntryReach::edtVat,        w.*&EntryReach::edtTkumk,
                w.*&EntryReach::rbSort1,       w.*&EntryReach::rbSort2,
                w.*&EntryReach::dgrdExcute,    w.*&EntryReach::btnMastInsert,
                w.*&EntryReach::btnTnsItem,    w.*&EntryReach::btnDelete};
    }
};

inline EntryParts entry(EntryForm &w)
{
    return EntryReach::of(w);
}

}   // namespace korvo::test
