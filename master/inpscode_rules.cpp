/*
 * Converts a stored mobile number into the text of three boxes and, when a box is left, the boxes
 * back into a number to store, to refuse or to ignore, without touching a widget.
 */
#include "master/inpscode_rules.h"

#include "app/core/commproc.h"
#include "app/core/mobile.h"

using namespace Qt::StringLiterals;

namespace korvo {

const QStringList &mobilePrefixes()
{
    static const QStringList prefixes = {u"011"_s,
                                         u"017"_s,
                                         u"016"_s,
                                         u"018"_s,
                                         u"019"_s,
                                         u"010"_s,
                                         QString::fromUtf16(kBlankPrefix)};
    return prefixes;
}

MobileParts mobileParts(const QString &stored)
{
    MobileParts parts;
    if (stored.isEmpty()) {
        parts.prefix = QString::fromUtf16(kBlankPrefix);
        return parts;
    }
    const std::array<QString, 3> split = splitMobile(stored);
    const QString head = stored.left(3);
    // Index 6 is the blank entry, so only 0 to 5 count as known. "010-1234-5678" gives "010",
    // found at 5; "0505-123-4567" gives "050", found nowhere, so the prefix then comes from the
    // split.
    if (mobilePrefixes().indexOf(head) >= 0 && mobilePrefixes().indexOf(head) < 6) {
        parts.prefix = head;
    } else {
        parts.prefix = split[0];
        parts.knownPrefix = false;
    }
    parts.middle = split[1];
    parts.last = split[2];
    return parts;
}

MobileWrite mobileOnExit(const QString &prefix, const QString &middle, const QString &last,
                         MobileBox left)
{
    MobileWrite write;
    const bool blankPrefix = prefix.trimmed().isEmpty();
    if (!blankPrefix && !middle.isEmpty() && !last.isEmpty()) {
        // Both number boxes are checked, the box just left first.
        const MobileBox order[2] = {left == MobileBox::Last ? MobileBox::Last : MobileBox::Middle,
                                    left == MobileBox::Last ? MobileBox::Middle : MobileBox::Last};
        for (MobileBox box : order) {
            if (!fIsNumber(box == MobileBox::Middle ? middle : last)) {
                write.kind = MobileWrite::Refuse;
                write.box = box;
                return write;
            }
        }
        write.kind = MobileWrite::Store;
        write.value = prefix + u'-' + middle + u'-' + last;
        return write;
    }
    // `value` is still empty here, so this Store clears the number. "010" with two empty boxes
    // stays Nothing.
    if (blankPrefix && middle.isEmpty() && last.isEmpty())
        write.kind = MobileWrite::Store;
    return write;
}

}   // namespace korvo
