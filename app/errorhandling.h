#pragma once

#include <QString>
#include <functional>

// The program's one error handler. An error that escapes an event handler or a creation handler
// is shown with its text in a message box captioned "Odex" with one OK button; the program then
// goes on (the event loop continues, start-up goes on with the next creation).

// Runs `work`; an exception it throws is shown. True when it finished without one.
bool runGuarded(const std::function<void()>& work);

void showError(const QString& text);
