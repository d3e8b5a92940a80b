#pragma once

#include <QString>

#include <array>

namespace korvo {

// A mobile number in its three parts: prefix, middle and last. A number written with "-" is
// split at its first two "-" (the last part keeps the rest); one without is split by length:
// 3 + 3 + 4 digits up to 10 digits, else 3 + 4 + 4. Surrounding blanks are dropped.
std::array<QString, 3> splitMobile(const QString &phone);

}   // namespace korvo
