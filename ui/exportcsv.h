#pragma once

class QWidget;
class Tdm;

// "Program" > "Export tabele in fisiere CSV...": asks for a folder and writes the six tables into
// it as CSV files, with a progress window that can stop it; says how it went in a message box.
void exportTablesToFolder(QWidget* parent, Tdm& dm);
