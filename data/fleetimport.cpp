/*
 * Reads one CSV file per table into the database within one transaction. read first finds each
 * file, then counts the rows already stored, and with append it takes each keyed table's largest
 * key as an offset. It refuses a database that already has rows unless append is set. For each
 * file a TableReader maps the header onto the table's columns, converts every field to its stored
 * form, checks keys, shifts keys and links by the offsets, and inserts rows only while the shared
 * problem list is empty. Any problem, or a dry run, throws Undo out of the transaction, and
 * result.stored stays false.
 */
#include "fleetimport.h"

#include "fleettables.h"
#include "schema.h"
#include "statements.h"

#include <csv/csvreader.h>
#include <dataset/connection.h>
#include <dataset/error.h>
#include <dataset/storage.h>

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <optional>

namespace fleetimport {

QString Problem::text() const
{
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(file, reason);
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(line).arg(column).arg(reason);
}

namespace {

using ds::FieldType;

// Thrown inside the transaction to undo it when nothing may be stored.
struct Undo {};

// "MM/DD/YY HH:MM:SS" (mdb-export's default), also with a four-digit year or without the time.
// Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
QDateTime parseMonthFirst(const QString& text)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(u' ');
    // The date part is the text before the first space, or the whole text when there is none.
    const QStringList date = t.left(space < 0 ? t.size() : space).split(u'/');
    if (date.size() != 3)
        return {};
    bool okMonth = false, okDay = false, okYear = false;
    const int month = date[0].toInt(&okMonth), day = date[1].toInt(&okDay);
    int year = date[2].toInt(&okYear);
    // Only two- or four-digit years are accepted, so "3/7/123" is rejected.
    if (!okMonth || !okDay || !okYear || (date[2].size() != 2 && date[2].size() != 4))
        return {};
    // "12/31/68" gives 2068 and "01/02/99" gives 1999.
    if (date[2].size() == 2)
        year += year < 69 ? 2000 : 1900;
    const QDate d(year, month, day);
    // QDate rejects impossible dates such as 02/30.
    if (!d.isValid())
        return {};
    if (space < 0)
        return QDateTime(d, QTime(0, 0));
    // Seconds are optional, so "8:05:00" and "8:05" both parse. A time part that fails both forms
    // makes the whole value invalid rather than defaulting to midnight.
    QTime time = QTime::fromString(t.mid(space + 1).trimmed(), QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t.mid(space + 1).trimmed(), QStringLiteral("H:mm"));
    return time.isValid() ? QDateTime(d, time) : QDateTime();
}

// The CSV file of a table in the directory: Name.csv, or the same name in another letter case.
QString findFile(const QDir& dir, const QString& table)
{
    const QString wanted = table + QStringLiteral(".csv");
    // An exact name is tried first. Otherwise the first case-insensitive match in the listing
    // order is used.
    if (QFileInfo(dir.filePath(wanted)).isFile())
        return dir.filePath(wanted);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

qint64 scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        throw ds::Error(QStringLiteral("Baza de date nu poate fi citita: %1").arg(query.lastError().text()));
    return query.value(0).toLongLong();
}

// The largest value a shifted key may reach: 32767 for SmallInt, 2147483647 for the other integer
// columns.
qint64 largestOf(FieldType type)
{
    return type == FieldType::SmallInt ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
}

// One table's file read into the database.
class TableReader {
public:
    // Keeps references to the table, offsets, options and problem list, so these must outlive the
    // reader; in read they are locals of the caller.
    TableReader(const fleettables::Table& table, const QString& path, const QHash<QString, qint64>& offsets,
                const Options& options, const QSqlDatabase& db, ds::Dialect dialect, QList<Problem>& problems)
        : m_table(table), m_path(path), m_offsets(offsets), m_options(options), m_db(db),
          m_dialect(dialect), m_problems(problems)
    {
    }

    qint64 run()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            fileProblem(QStringLiteral("fisierul nu poate fi citit: %1").arg(file.errorString()));
            return 0;
        }
        // An encoding given in the options overrides detection for every file.
        const csv::Encoding encoding = m_options.encoding ? *m_options.encoding : csv::detectEncoding(file);
        csv::Reader reader(file, encoding);
        if (!readHeader(reader))
            return 0;
        qint64 rows = 0;
        for (;;) {
            const csv::Reader::Status status = reader.next();
            if (status == csv::Reader::Status::End)
                break;
            // Reading stops at an unclosed quote. A record with text after a closing quote is
            // reported and skipped, and reading goes on; neither is counted in rows.
            if (status == csv::Reader::Status::UnclosedQuote) {
                problem(reader.line(), reader.errorColumn(), QStringLiteral("ghilimelele deschise aici nu se mai inchid"));
                break;
            }
            if (status == csv::Reader::Status::TextAfterQuote) {
                problem(reader.line(), reader.errorColumn(),
                        QStringLiteral("dupa ghilimelele de inchidere urmeaza alt text decat virgula sau sfarsitul randului"));
                continue;
            }
            // Rows with bad values are still counted, since they were read.
            ++rows;
            readRecord(reader);
        }
        return rows;
    }

private:
    void fileProblem(const QString& reason) { m_problems.append({m_path, 0, 0, reason}); }
    void problem(qint64 line, int column, const QString& reason) { m_problems.append({m_path, line, column, reason}); }

    bool readHeader(csv::Reader& reader)
    {
        const csv::Reader::Status status = reader.next();
        if (status != csv::Reader::Status::Record) {
            fileProblem(QStringLiteral("lipseste randul de antet cu numele coloanelor"));
            return false;
        }
        bool ok = true;
        QSet<int> seen;
        // Names are trimmed and matched without regard to case. If two columns differ only in
        // case, the last one matched wins.
        for (int i = 0; i < reader.fields().size(); ++i) {
            const QString name = reader.fields()[i].text.trimmed();
            int found = -1;
            for (int c = 0; c < m_table.columns.size(); ++c)
                if (m_table.columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                    found = c;
            if (found < 0) {
                QStringList known;
                for (const ds::FieldDef& column : m_table.columns)
                    known << column.name;
                problem(reader.line(), i + 1, QStringLiteral("coloana \"%1\" nu exista in tabelul %2 (coloanele lui: %3)")
                                                  .arg(name, m_table.name, known.join(QStringLiteral(", "))));
                ok = false;
            } else if (seen.contains(found)) {
                problem(reader.line(), i + 1, QStringLiteral("coloana %1 apare de doua ori").arg(m_table.columns[found].name));
                ok = false;
            } else {
                seen.insert(found);
            }
            // Appended even for an unknown name (-1), so field i stays at index i. The -1 is never
            // used, because an unknown name makes the header fail.
            m_columnOfField.append(found);
        }
        // A keyed table must have its key in the file. FisaMasina has no key, so this check is
        // skipped for it.
        if (!m_table.key.isEmpty()) {
            m_keyColumn = indexOf(m_table.key);
            if (!seen.contains(m_keyColumn)) {
                problem(reader.line(), 1, QStringLiteral("lipseste coloana cheie %1").arg(m_table.key));
                ok = false;
            }
        }
        // Maps a table column index to the table its values point to, for moved.
        for (const fleettables::Link& link : m_table.links)
            m_linkTarget.insert(indexOf(link.column), link.table);
        if (!ok)
            return false;

        QStringList names;
        for (const int column : std::as_const(m_columnOfField))
            names << m_table.columns[column].name;
        // The insert lists the columns in the file's order, so bind position i is field i.
        m_insert = QSqlQuery(m_db);
        // After a problem nothing is inserted; a server may refuse even the preparing by then.
        if (!m_insert.prepare(statements::insertRow(m_table.name, names)) && m_problems.isEmpty())
            throw ds::Error(QStringLiteral("Tabelul %1 nu poate fi scris: %2").arg(m_table.name, m_insert.lastError().text()));
        return true;
    }

    int indexOf(const QString& name) const
    {
        for (int c = 0; c < m_table.columns.size(); ++c)
            if (m_table.columns[c].name == name)
                return c;
        return -1;
    }

    // The value of one field in its stored form; a problem reported and nothing returned when
    // the value does not fit.
    std::optional<QVariant> value(const csv::Field& field, const ds::FieldDef& column, qint64 line, int position)
    {
        const bool text = column.type == FieldType::Text || column.type == FieldType::Memo;
        // An empty unquoted field is null. An empty quoted field is an empty string for text
        // columns and null for any other type.
        if (field.text.isEmpty())
            return text && field.quoted ? QVariant(QStringLiteral("")) : QVariant();
        QVariant given = field.text;
        if (column.type == FieldType::DateTime) {
            // The stored date form is tried first, then the month-first form.
            QDateTime moment = ds::storage::parseStoredDateTime(QStringView(field.text).trimmed());
            if (!moment.isValid())
                moment = parseMonthFirst(field.text);
            if (!moment.isValid()) {
                problem(line, position, QStringLiteral("%1: \"%2\" nu este o data (aaaa-ll-zz hh:mm:ss sau ll/zz/aa hh:mm:ss)")
                                            .arg(column.name, field.text));
                return std::nullopt;
            }
            given = moment;
        }
        try {
            // A FieldError from the conversion becomes one problem, prefixed with the column name.
            return ds::storage::toStored(column, given);
        } catch (const ds::FieldError& error) {
            problem(line, position, column.name + QStringLiteral(": ") + error.reason());
            return std::nullopt;
        }
    }

    // A key or a link moved by the offset of its table; a problem when it no longer fits.
    std::optional<QVariant> moved(const QVariant& stored, const ds::FieldDef& column, const QString& table,
                                  qint64 line, int position)
    {
        // The offset is 0 when not appending, or for a table without one, so values pass
        // unchanged.
        const qint64 offset = m_offsets.value(table);
        // A link of 0 means none and stays 0, but a key of 0 is moved. With offset 120: link 0
        // stays 0, link 5 becomes 125, key 0 becomes 120.
        if (stored.isNull() || offset == 0 || (stored.toLongLong() == 0 && column.name != m_table.key))
            return stored;
        const qint64 result = stored.toLongLong() + offset;
        // For example, a SmallInt key of 32700 with offset 100 gives 32800, which is over 32767,
        // so it is reported.
        if (result > largestOf(column.type)) {
            problem(line, position, QStringLiteral("%1: cheia %2 adaugata dupa cele %3 existente depaseste %4")
                                        .arg(column.name).arg(stored.toLongLong()).arg(offset).arg(largestOf(column.type)));
            return std::nullopt;
        }
        // The result fits in int because it was checked against at most the qint32 maximum.
        return QVariant(int(result));
    }

    void readRecord(const csv::Reader& reader)
    {
        const qint64 line = reader.line();
        const QList<csv::Field>& fields = reader.fields();
        if (fields.size() != m_columnOfField.size()) {
            // The problem points just past the shorter list: 5 fields against 7 header columns
            // gives column 6.
            problem(line, int(std::min(fields.size(), m_columnOfField.size())) + 1,
                    QStringLiteral("randul are %1 valori, antetul are %2 coloane").arg(fields.size()).arg(m_columnOfField.size()));
            return;
        }
        bool ok = true;
        for (int i = 0; i < fields.size(); ++i) {
            const int c = m_columnOfField[i];
            const ds::FieldDef& column = m_table.columns[c];
            std::optional<QVariant> stored = value(fields[i], column, line, i + 1);
            // Duplicates are found on the key as written in the file, before any shift. m_keys
            // keeps the line of the first occurrence for the message.
            if (stored && c == m_keyColumn) {
                if (stored->isNull()) {
                    problem(line, i + 1, QStringLiteral("%1: cheia lipseste").arg(column.name));
                    stored.reset();
                } else {
                    const int key = stored->toInt();
                    const auto previous = m_keys.constFind(key);
                    if (previous != m_keys.constEnd()) {
                        problem(line, i + 1, QStringLiteral("%1: cheia %2 apare si la linia %3").arg(column.name).arg(key).arg(*previous));
                        stored.reset();
                    } else {
                        m_keys.insert(key, line);
                        // The key is shifted only once it is known to be unique and present.
                        stored = moved(*stored, column, m_table.name, line, i + 1);
                    }
                }
            } else if (stored && m_linkTarget.contains(c)) {
                stored = moved(*stored, column, m_linkTarget.value(c), line, i + 1);
            }
            if (!stored) {
                ok = false;
                continue;
            }
            // The problem list is shared by all tables, so after the first problem anywhere
            // nothing is bound. The values are still checked, so every bad value gets reported.
            if (m_problems.isEmpty())
                m_insert.bindValue(i, ds::storage::toSql(column.type, *stored, m_dialect));
        }
        // A row is inserted only when neither it nor anything read earlier had a problem.
        if (!ok || !m_problems.isEmpty())
            return;
        // A refused insert becomes a problem, which blocks later inserts and the final store.
        if (!m_insert.exec())
            problem(line, 1, QStringLiteral("randul nu poate fi scris: %1").arg(m_insert.lastError().text()));
    }

    const fleettables::Table& m_table;
    QString m_path;
    const QHash<QString, qint64>& m_offsets;
    const Options& m_options;
    QSqlDatabase m_db;
    ds::Dialect m_dialect;
    QList<Problem>& m_problems;
    QList<int> m_columnOfField;          // the table column of each field of the file
    QHash<int, QString> m_linkTarget;    // table column -> the table its link leads to
    int m_keyColumn = -1;
    QHash<int, qint64> m_keys;           // keys read so far, with their line
    QSqlQuery m_insert;
};

} // namespace

Result read(ds::Connection& connection, const QString& directory, const Options& options)
{
    Result result;
    const QDir dir(directory);
    const QList<fleettables::Table>& tables = fleettables::all();
    QStringList paths;
    for (const fleettables::Table& table : tables) {
        const QString path = findFile(dir, table.name);
        // Optional tables (Termene) may have no file. Their empty path keeps paths aligned with
        // tables and is skipped later.
        if (path.isEmpty() && !table.optional)
            result.problems.append({dir.filePath(table.name + QStringLiteral(".csv")), 0, 0,
                                    QStringLiteral("fisierul tabelului %1 lipseste").arg(table.name)});
        paths << path;
    }
    // Missing files are reported before the database is touched at all.
    if (!result.problems.isEmpty())
        return result;

    const QSqlDatabase db = connection.database();
    QHash<QString, qint64> offsets;
    QStringList filled;
    for (const fleettables::Table& table : tables) {
        // Every table is counted, including those whose file is absent.
        const qint64 rows = scalar(db, statements::countRows(table.name));
        if (rows > 0)
            filled << QStringLiteral("%1 (%2 randuri)").arg(table.name).arg(rows);
        if (options.append && !table.key.isEmpty())
            offsets.insert(table.name, scalar(db, statements::largestKey(table.name, table.key)));
    }
    // Without append, every non-empty table is named in a single problem and nothing is read.
    if (!filled.isEmpty() && !options.append) {
        result.problems.append({connection.path(), 0, 0,
                                QStringLiteral("baza de date are deja inregistrari: %1; randurile se adauga la ele "
                                               "numai cu --append")
                                    .arg(filled.join(QStringLiteral(", ")))});
        return result;
    }

    try {
        connection.transaction([&] {
            // Tables are read in the order fleettables::all() gives them.
            for (int t = 0; t < tables.size(); ++t) {
                if (paths[t].isEmpty())
                    continue;
                TableReader reader(tables[t], paths[t], offsets, options, db, connection.dialect(), result.problems);
                result.rows.append({tables[t].name, reader.run()});
            }
            // Rows per table are filled in even when nothing is stored, so a dry run still reports
            // the counts.
            if (!result.problems.isEmpty() || options.dryRun)
                throw Undo();
            // Reached only on the storing path, after every row has been inserted.
            resetKeySequences(connection);
        });
        // Set only when the transaction call returned. A ds::Error from inside propagates out of
        // read rather than being caught here.
        result.stored = true;
    } catch (const Undo&) {
        result.stored = false;
    }
    return result;
}

} // namespace fleetimport
