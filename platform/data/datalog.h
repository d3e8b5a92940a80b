#pragma once

#include <QLoggingCategory>

namespace korvo {
// Log category of the data layer: failed opens and applies, rejected statements.
Q_DECLARE_LOGGING_CATEGORY(lcData)
}
