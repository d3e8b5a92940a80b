/*
 * Cuts a trimmed phone text into three parts, by its hyphens or else by its length, without
 * checking that it holds digits.
 */
#include "app/core/mobile.h"

namespace korvo {

std::array<QString, 3> splitMobile(const QString &phone)
{
    const QString text = phone.trimmed();
    if (text.contains(u'-'))
        return {text.section(u'-', 0, 0), text.section(u'-', 1, 1), text.section(u'-', 2)};
    if (text.size() <= 10)
        return {text.mid(0, 3), text.mid(3, 3), text.mid(6, 4)};
    return {text.mid(0, 3), text.mid(3, 4), text.mid(7, 4)};
}

}   // namespace korvo
