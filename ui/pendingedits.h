#pragma once

class QWidget;
class Tdm;

// Before the program ends: when a dataset of `dataModule` is being edited or inserted (a
// value still in an editor included), asks "Salvati modificarile?" with Salveaza / Nu salva /
// Renunta, then saves or drops the changes. Answers false when the program is to stay as it is:
// Renunta, or saving failed (its error has been shown and the edit goes on).
bool settlePendingEdits(Tdm& dataModule, QWidget* parent);
