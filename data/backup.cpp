/*
 * Makes, checks, rotates and restores copies of an SQLite database file. A small wrapper owns each
 * connection. problemOf stacks existence, table and optional quick_check tests, which are used
 * before restoring and when picking a good copy. copyDatabase streams pages with the online backup
 * API into a .partial file and renames it in, so the target changes only after a complete copy.
 * Copies sit in a copii folder beside the database under timestamped names, so reverse name order
 * lists them newest first; rotation, the daily check and the startup message rely on that.
 */
#include "backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace backup {

namespace {

// A file counts as the expected database only when all six of these tables are present, compared
// without regard to case.
const QStringList OdexTables{QStringLiteral("Masini"),       QStringLiteral("Istoric"), QStringLiteral("FisaMasina"),
                             QStringLiteral("IstoricCurse"), QStringLiteral("Soferi"),  QStringLiteral("Firme")};
// Copy names are prefix, stamp, suffix; the fixed-width stamp makes name order match time order.
const QString CopyPrefix = QStringLiteral("baza-");
const QString CopySuffix = QStringLiteral(".sqlite");

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// One SQLite connection, closed with the object.
class Sqlite {
public:
    // A failed open keeps its message in m_error, which is what isOpen tests. A handle may still
    // exist after the failure and is closed by the destructor. An open connection waits up to 5000
    // ms on a locked file before reporting busy.
    Sqlite(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        else
            sqlite3_busy_timeout(m_db, 5000);
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    // An open error takes precedence; otherwise this is the connection's latest error, as read
    // after a failed statement.
    QString error() const { return m_error.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_error; }
    sqlite3* handle() const { return m_db; }

    // The first column of every row of `sql`; false when the statement fails.
    bool column(const char* sql, QStringList& out) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return false;
        int rc = SQLITE_ROW;
        // Rows read before a failing step stay appended to `out`, but the false return still
        // reports the failure.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

QString notOdex(const QString& path, const QString& why)
{
    return QStringLiteral("Fisierul %1 nu este o baza de date Odex: %2.").arg(path, why);
}

// Why `path` is not an intact Odex database; empty when it is one.
QString problemOf(const QString& path, bool checkIntegrity)
{
    // Checks run from cheapest to costliest, and the first failing one gives the message:
    // existence, regular file, opening, reading the schema, required tables, then integrity if
    // asked.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Fisierul %1 nu exista.").arg(path);
    if (!info.isFile())
        return notOdex(path, QStringLiteral("nu este un fisier"));
    Sqlite db(path, SQLITE_OPEN_READONLY);
    if (!db.isOpen())
        return QStringLiteral("Fisierul %1 nu poate fi deschis: %2.").arg(path, db.error());
    QStringList tables;
    // A file that is not SQLite opens read-only without complaint and only fails here, when the
    // schema is read.
    if (!db.column("SELECT name FROM sqlite_master WHERE type = 'table'", tables))
        return notOdex(path, QStringLiteral("nu este o baza de date SQLite (%1)").arg(db.error()));
    QSet<QString> present;
    for (const QString& t : tables)
        present.insert(t.toLower());
    QStringList missing;
    for (const QString& t : OdexTables)
        if (!present.contains(t.toLower()))
            missing.append(t);
    if (!missing.isEmpty())
        return notOdex(path, QStringLiteral("lipsesc tabelele %1").arg(missing.join(QStringLiteral(", "))));
    // Integrity runs only on request: requireOdexDatabase skips it, while restoring and choosing a
    // good copy ask for it.
    if (checkIntegrity) {
        const QString damaged = damage(path);
        if (!damaged.isEmpty())
            return QStringLiteral("Baza de date %1 este deteriorata: %2.").arg(path, damaged);
    }
    return {};
}

// Every field is zero-padded and of fixed width, so lexical order of stamps equals time order.
QString stamp(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")); }

} // namespace

int copiesKept()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"),
                             QStringLiteral("Drumex"));
    bool ok = false;
    const int kept = settings.value(QStringLiteral("CopiiPastrate")).toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to DefaultCopiesKept; for
    // example "0" gives 14.
    return ok && kept > 0 ? kept : DefaultCopiesKept;
}

QString copiesDirectory(const QString& databaseFile)
{
    return QFileInfo(databaseFile).absolutePath() + QStringLiteral("/copii");
}

void requireOdexDatabase(const QString& path)
{
    const QString problem = problemOf(path, false);
    if (!problem.isEmpty())
        fail(problem);
}

QString damage(const QString& path)
{
    Sqlite db(path, SQLITE_OPEN_READONLY);
    QStringList result;
    // An open or statement failure returns the connection's error text, so a non-empty result
    // covers both damage and unreadable files.
    if (!db.isOpen() || !db.column("PRAGMA quick_check", result))
        return db.error();
    // quick_check answers a single row "ok" for an intact file; otherwise at most its first three
    // messages are reported.
    if (result == QStringList{QStringLiteral("ok")})
        return {};
    return result.mid(0, 3).join(QStringLiteral("; "));
}

void copyDatabase(const QString& from, const QString& to)
{
    Sqlite source(from, SQLITE_OPEN_READONLY);
    if (!source.isOpen())
        fail(QStringLiteral("Baza de date %1 nu poate fi deschisa: %2.").arg(from, source.error()));
    // The copy is made beside its place and renamed over it once complete.
    const QString partial = to + QStringLiteral(".partial");
    // A leftover .partial from an earlier failed copy would otherwise be opened and overwritten in
    // place.
    QFile::remove(partial);
    QString error;
    {
        Sqlite target(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!target.isOpen()) {
            error = target.error();
        } else if (sqlite3_backup* copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main")) {
            int rc = SQLITE_OK;
            // Pages go over in runs; a writer holding the file makes the copy wait, not fail.
            while ((rc = sqlite3_backup_step(copy, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                if (rc != SQLITE_OK)
                    sqlite3_sleep(50);
            sqlite3_backup_finish(copy);
            if (rc != SQLITE_DONE)
                error = QString::fromUtf8(sqlite3_errstr(rc));
        } else {
            error = target.error();
        }
    }
    // A rename failure after a good copy also counts as an error, and the partial file is then
    // removed.
    if (error.isEmpty() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) != 0)
        error = QStringLiteral("copia nu poate fi pusa in locul %1").arg(to);
    // On every failure path `to` is left as it was; only the .partial file is discarded.
    if (!error.isEmpty()) {
        QFile::remove(partial);
        fail(QStringLiteral("Copia bazei de date %1 in %2 nu a putut fi facuta: %3.").arg(from, to, error));
    }
}

QStringList copies(const QString& databaseFile)
{
    // Reverse name order, given the stamped names, puts the newest copy first.
    QStringList names = QDir(copiesDirectory(databaseFile))
                            .entryList({CopyPrefix + QStringLiteral("*") + CopySuffix}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& n : names)
        n = copiesDirectory(databaseFile) + u'/' + n;
    return names;
}

QString newestGoodCopy(const QString& databaseFile)
{
    // Each copy is opened and quick-checked in turn, newest first; the first that passes wins, so
    // an old damaged copy is never reached once a newer good one is found.
    for (const QString& copy : copies(databaseFile))
        if (problemOf(copy, true).isEmpty())
            return copy;
    return {};
}

QString copyToFolder(const QString& databaseFile, const QDateTime& now, int keep)
{
    const QString folder = copiesDirectory(databaseFile);
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Dosarul copiilor %1 nu poate fi creat.").arg(folder));
    const QString copy = folder + u'/' + CopyPrefix + stamp(now) + CopySuffix;
    copyDatabase(databaseFile, copy);
    const QStringList all = copies(databaseFile);
    // keep is raised to at least 1, so the newest by name always survives; with keep 3 and five
    // copies, indices 3 and 4 are removed.
    for (int i = std::max(keep, 1); i < all.size(); ++i)
        QFile::remove(all[i]);
    return copy;
}

QString dailyCopy(const QString& databaseFile, const QDateTime& now, int keep)
{
    // The prefix without the time part matches any copy of the same day, whatever its hour.
    const QString today = CopyPrefix + now.date().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString& copy : copies(databaseFile))
        if (QFileInfo(copy).fileName().startsWith(today))
            return {};
    return copyToFolder(databaseFile, now, keep);
}

QString restoreDatabase(const QString& source, const QString& databaseFile, const QDateTime& now)
{
    // The source is fully checked before anything is touched, so a refused restore changes no
    // file.
    const QString problem = problemOf(source, true);
    if (!problem.isEmpty())
        fail(QStringLiteral("Restaurarea a fost refuzata. %1").arg(problem));
    const QString incoming = databaseFile + QStringLiteral(".restaurare");
    // The source is copied beside the target first, so the later swap is a rename within one
    // folder.
    copyDatabase(source, incoming);
    QString aside;
    if (QFileInfo::exists(databaseFile)) {
        aside = QFileInfo(databaseFile).absolutePath() + QStringLiteral("/baza-inainte-de-restaurare-") + stamp(now)
            + CopySuffix;
        // If the current file cannot be moved aside, the incoming copy is deleted and the database
        // stays as it was.
        if (std::rename(QFile::encodeName(databaseFile).constData(), QFile::encodeName(aside).constData()) != 0) {
            QFile::remove(incoming);
            fail(QStringLiteral("Baza de date %1 nu poate fi mutata deoparte in %2; nimic nu a fost schimbat.")
                     .arg(databaseFile, aside));
        }
    }
    // If this rename fails, the incoming copy is left in place, and the message names both it and
    // the set-aside file, so nothing is lost.
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(databaseFile).constData()) != 0)
        fail(QStringLiteral("Copia %1 nu poate fi pusa in locul bazei de date %2; baza de date de dinainte este %3.")
                 .arg(incoming, databaseFile, aside));
    return aside;
}

QString startupDamageMessage(const QString& databaseFile)
{
    // A missing file gives no message here; opening it later reports the absence.
    if (!QFileInfo::exists(databaseFile))
        return {};
    const QString damaged = damage(databaseFile);
    if (damaged.isEmpty())
        return {};
    QString text = QStringLiteral("Baza de date %1 este deteriorata: %2.\n").arg(databaseFile, damaged);
    // Good copies are searched for only once damage is found, since each candidate is fully
    // checked.
    const QString good = newestGoodCopy(databaseFile);
    if (good.isEmpty())
        return text + QStringLiteral("Nu exista nicio copie buna in %1.").arg(copiesDirectory(databaseFile));
    return text
        + QStringLiteral("Cea mai recenta copie buna este %1. Pentru a o readuce, inchideti programul si rulati:\n"
                         "odexctl restore %1\n(baza de date deteriorata este pastrata deoparte).")
              .arg(good);
}

} // namespace backup
