#pragma once

#include <dataset/error.h>

#include <QString>

#include <functional>

namespace dw {

// The text the widgets show for a data-layer error: the error's own text unless the program has
// installed its wording (for instance of a busy database or a full disk).
QString errorText(const ds::Error& error);
void setErrorWording(std::function<QString(const ds::Error&)> wording);

} // namespace dw
