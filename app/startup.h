#pragma once

#include <QString>

// Creates, in this order and once each, frmParola, frmMain (hidden), dm, frmDespre,
// frmPerioada and frmFirma, each with its creation handler run before the next creation
// begins. An error in a creation is shown and start-up goes on with the next one.
// `baseDirectory` (ending in a separator) holds db/baza.sqlite: the executable's directory in
// the program, a directory of their own in tests.
void createApplicationObjects(const QString& baseDirectory);

// Destroys the windows and the data module, last created first.
void destroyApplicationObjects();

// The whole program: application object, start-up, event loop (which first shows the password
// window), clean-up. Returns the exit code.
int runOdex(int argc, char** argv);
