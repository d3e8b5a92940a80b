#pragma once

#include <QString>

namespace korvo {

// What decides how far a shown document may be changed.
struct SlipLockInput
{
    bool viewOnly = false;     // the window's menu entry has Tag 1
    bool dateOpen = true;      // fSlipOpen of the document's date (true for an empty day)
    QString state;             // SlipStatus of the document; empty on a day without documents
    bool hasHistory = false;   // a sent document has been opened for modification (history rows)
};

// What the window enables. "actions" are the buttons that change or pass on the document:
// delete, price apply, add material, send and the tax-invoice transfer.
struct SlipLock
{
    bool insert = false;         // "전표추가"
    bool header = false;         // the header panel
    bool headerBoxes = false;    // person, place, terms and remark boxes
    bool totals = false;         // the total boxes
    bool gridEditable = false;   // quantity, price, remark cells of the lines
    bool gridAppend = false;     // arrow-down on the last line appends
    bool actions = false;
    bool modifyVisible = false;   // "수정": open a sent document for modification
    bool resendEnabled = false;   // "재전송"
    bool transfer = false;        // the button that carries the document into the next kind
                                  // (set by windows with a state rule of their own)

    bool operator==(const SlipLock &) const = default;
};

// The lock of an entry window for one document, a pure function of its input:
// - view only locks everything but the prints;
// - a closed date locks the header, the lines and the actions;
// - state "3" (written) allows everything; "4" (e-mailed) everything but editing lines;
// - "1"/"5" (sent) lock header, totals and actions; with history the lines are open for
//   modification and "재전송" is enabled, without it "수정" is offered;
// - "0"/"6" (confirmed) and a day without documents lock everything but the insert button.
// The view-only right and a closed date govern the line grid too.
SlipLock slipLock(const SlipLockInput &input);

}   // namespace korvo
