#include "app/appcontext.h"

namespace korvo {

AppContext::AppContext() = default;
AppContext::~AppContext() = default;

} // namespace korvo
