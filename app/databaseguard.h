#pragma once

#include <QString>

// The database at start, before the data module opens it: PRAGMA quick_check (on damage an error
// that names the newest good copy and how to restore it, and no copy is made), then the copy of
// the first start of the day into db/copii/, keeping as many copies as the setting
// "CopiiPastrate" of Software/Drumex says (14 when it is not set). A missing file is left to the
// data module, which reports it. Nothing is checked or copied when db/conexiune.conf names a
// server: the file the program would otherwise use is not the one in use.
void guardDatabase(const QString& baseDirectory);
