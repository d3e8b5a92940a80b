/*
 * Plain decisions for a title dropped on the box area, free of datasets and widgets.
 */
#include "master/inpsign_rules.h"

namespace korvo {

SignDrop signDropFor(bool viewOnly, bool hasLine, bool lineStored, int boxesShown)
{
    if (viewOnly)
        return SignDrop::Ignore;
    if (!hasLine)
        return SignDrop::NoLine;
    if (!lineStored)
        return SignDrop::Unsaved;
    if (boxesShown >= kSignBoxes)
        return SignDrop::Full;
    return SignDrop::Add;
}

int newSignSeq(const QList<int> &shown)
{
    // Shown 1, 2, 5 gives 6; gaps stay unfilled.
    return shown.isEmpty() ? 1 : shown.last() + 1;
}

}   // namespace korvo
