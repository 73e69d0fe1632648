#pragma once

class QCoreApplication;

namespace i18n {

// Loads the program's Romanian translations (its own libraries' texts and Qt's) into `app` and
// makes Romanian the default locale of widgets (calendars, number and date editors). The system
// locale, from which the short date format is read, is left as it is.
void installRomanian(QCoreApplication& app);

} // namespace i18n
