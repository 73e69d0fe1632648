#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Copies of the database file made with SQLite's online backup API (a consistent copy also while
// the program has the file open), the daily copies in db/copii/, the check of a file at start and
// the restoring of a copy. Every failure throws std::runtime_error with a Romanian text that
// names the file.
namespace backup {

// Copies kept by default; the setting "CopiiPastrate" of Software/Drumex changes the number.
constexpr int DefaultCopiesKept = 14;
int copiesKept();

// The folder of the daily copies of `databaseFile`: db/copii/ beside it.
QString copiesDirectory(const QString& databaseFile);

// Throws unless `path` is an SQLite database holding the six tables of Odex. Reads only.
void requireOdexDatabase(const QString& path);

// PRAGMA quick_check of the file: empty when it is intact, otherwise what is wrong.
QString damage(const QString& path);

// Writes a copy of the database `from` to `to`, replacing `to` only once the copy is complete.
void copyDatabase(const QString& from, const QString& to);

// The copies of `databaseFile` in its copies folder, newest first.
QStringList copies(const QString& databaseFile);

// The newest copy that is an intact Odex database; empty when there is none.
QString newestGoodCopy(const QString& databaseFile);

// A new copy in the copies folder, named after `now` (baza-yyyy-MM-dd-HHmmss.sqlite), with the
// copies beyond the newest `keep` deleted. Returns the copy's path.
QString copyToFolder(const QString& databaseFile, const QDateTime& now, int keep);

// The copy of the first start of the day: made only when the folder holds no copy of `now`'s
// day. Returns the copy's path, or empty when there was one already.
QString dailyCopy(const QString& databaseFile, const QDateTime& now, int keep);

// Puts the Odex database `source` in place of `databaseFile`; the file that was there is kept
// aside as db/baza-inainte-de-restaurare-yyyy-MM-dd-HHmmss.sqlite, whose path is returned (empty
// when there was no file). Refuses a source that is not an intact Odex database.
QString restoreDatabase(const QString& source, const QString& databaseFile, const QDateTime& now);

// The check at start: empty when the file is intact (or missing: opening it reports that);
// otherwise the Romanian message that names the damage, the newest good copy and how to
// restore it.
QString startupDamageMessage(const QString& databaseFile);

} // namespace backup
