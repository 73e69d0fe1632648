/*
 * Keeps the installed wording in a function-local static; errorText uses it when one is set,
 * otherwise the error's own text.
 */
#include "errortext.h"

namespace dw {

namespace {

std::function<QString(const ds::Error&)>& wording()
{
    static std::function<QString(const ds::Error&)> installed;
    return installed;
}

} // namespace

QString errorText(const ds::Error& error)
{
    return wording() ? wording()(error) : error.text();
}

void setErrorWording(std::function<QString(const ds::Error&)> words)
{
    wording() = std::move(words);
}

} // namespace dw
