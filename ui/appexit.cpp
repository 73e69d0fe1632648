/*
 * Ends the program only once any record being edited in the data module has been settled through
 * settlePendingEdits; tests can install a handler that runs in place of leaving the event loop.
 */
#include "appexit.h"

#include "pendingedits.h"

#include <QCoreApplication>

namespace {
std::function<void()>& handlerForTests()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

bool terminateApplication(QWidget* parent, Tdm* dataModule)
{
    if (dataModule && !settlePendingEdits(*dataModule, parent))
        return false;
    if (const auto& handler = handlerForTests())
        handler();
    else
        QCoreApplication::exit(0);
    return true;
}

void setTerminateHandler(std::function<void()> handler) { handlerForTests() = std::move(handler); }
