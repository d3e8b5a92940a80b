#pragma once

#include <QString>
#include <QStringList>

namespace korvo {

// The mobile number of a warehouse's person in charge, kept as prefix + "-" + middle + "-" +
// last in `sm_hp1` and edited in three boxes: a prefix box and two boxes of up to four digits.

// The prefix box's entries in order; the seventh, four blanks, is the blank entry.
const QStringList &mobilePrefixes();
inline constexpr char16_t kBlankPrefix[] = u"    ";

// What the three boxes show for a stored number. An empty number shows the blank entry and
// two empty boxes; a prefix that is none of the six is shown as stored (`knownPrefix` false).
struct MobileParts
{
    QString prefix;
    QString middle;
    QString last;
    bool knownPrefix = true;
};
MobileParts mobileParts(const QString &stored);

enum class MobileBox { Prefix, Middle, Last };

// What leaving one of the boxes does.
struct MobileWrite
{
    enum Kind {
        Nothing,   // an incomplete number: nothing is written
        Store,     // `value` is stored ("" clears the number) and the row posted
        Refuse,    // "숫자만 입력하세요!": `box` is emptied and takes the focus
    };
    Kind kind = Nothing;
    QString value;
    MobileBox box = MobileBox::Middle;
};

// A number is written when the prefix is chosen and both number boxes hold text; both boxes
// must then hold digits only (the one just left is named first when both are wrong). A blank
// prefix with two empty boxes clears the number. Anything else writes nothing.
MobileWrite mobileOnExit(const QString &prefix, const QString &middle, const QString &last,
                         MobileBox left);

}   // namespace korvo
