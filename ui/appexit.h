#pragma once

#include <functional>

class QWidget;
class Tdm;

// Ends the application (the event loop returns). Every way out of the program goes through here:
// closing the password window or the main window, "Iesire" on either. A record of `dataModule`
// being edited is first saved or dropped as the user answers (settlePendingEdits); false when the
// user chose to stay, and the program goes on as it was.
bool terminateApplication(QWidget* parent = nullptr, Tdm* dataModule = nullptr);

// --- for tests: run `handler` instead of leaving the event loop (an empty one restores it).
void setTerminateHandler(std::function<void()> handler);
