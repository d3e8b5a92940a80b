/*
 * Supplies the display names of the eight prices, with a built-in default for each stored name
 * that is missing or blank.
 */
#include "app/core/korvoproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString defaultUprName(int k)
{
    if (k == 1)
        return u"표준단가"_s;
    if (k == 2)
        return u"공시단가"_s;
    return u"단가"_s + QString::number(k - 2);
}

std::array<QString, 8> uprNamesFrom(const QStringList &stored)
{
    std::array<QString, 8> names;
    for (int k = 1; k <= 8; ++k) {
        const QString name = k <= stored.size() ? stored.at(k - 1) : QString();
        // Trimming serves only the blank test; a real name keeps its spaces.
        names[k - 1] = name.trimmed().isEmpty() ? defaultUprName(k) : name;
    }
    return names;
}

}   // namespace korvo
