#include "appexit.h"

#include <QCoreApplication>

namespace {
std::function<void()>& handlerForTests()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void terminateApplication()
{
    if (const auto& handler = handlerForTests())
        handler();
    else
        QCoreApplication::exit(0);
}

void setTerminateHandler(std::function<void()> handler) { handlerForTests() = std::move(handler); }
