#pragma once

#include <QList>
#include <QString>

namespace korvo {

// Most boxes an approval line has.
inline constexpr int kSignBoxes = 8;

// What dropping a job title onto the box area does.
enum class SignDrop {
    Ignore,   // view-only right: nothing happens
    NoLine,   // the member has no line yet: "결재선 코드를 먼저 입력하심시오.", a new line begun
    Unsaved,   // the current line is not stored yet: the same message, nothing added
    Full,      // eight boxes in use: "결재란은 8개 이상을 만들 수 없습니다."
    Add,       // a new box in the first free slot
};
SignDrop signDropFor(bool viewOnly, bool hasLine, bool lineStored, int boxesShown);

// The sequence of a new box: 1 for the first box, else one more than the sequence of the box
// before the first free slot. `shown` holds the sequences of the boxes as shown (sdseq order).
int newSignSeq(const QList<int> &shown);

}   // namespace korvo
