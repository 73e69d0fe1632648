#pragma once

#include <functional>

// Ends the application at once (the event loop returns). Every way out of the program goes
// through here: closing the password window or the main window, "Iesire" on either.
void terminateApplication();

// --- for tests: run `handler` instead of leaving the event loop (an empty one restores it).
void setTerminateHandler(std::function<void()> handler);
