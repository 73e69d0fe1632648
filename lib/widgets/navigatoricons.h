#pragma once

#include "dbnavigator.h"

#include <QIcon>

namespace dw {

// The flat pictures of the navigator buttons, drawn rather than loaded.
QIcon navigatorIcon(DbNavigator::Kind kind);

} // namespace dw
