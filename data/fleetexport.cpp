/*
 * Writes each table that fleettables::all() lists to its own CSV file in a directory. write first
 * counts every table's rows, so progress can be given against a total. For each table it then
 * writes a header of column names and the selected rows to a QSaveFile, turning each value into
 * text through valueText. The files stay uncommitted until every table is written; a throw before
 * then destroys them uncommitted.
 */
#include "fleetexport.h"

#include "fleettables.h"
#include "statements.h"

#include <csv/csvwriter.h>
#include <dataset/currency.h>
#include <dataset/error.h>
#include <dataset/storage.h>

#include <QDir>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <charconv>
#include <memory>

namespace fleetexport {

namespace {

// The shortest text that reads back as the same double, without an exponent.
QString floatText(double value)
{
    // The buffer must hold a double in fixed notation with no exponent, and the largest double
    // alone has 309 digits before the point.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, result.ptr - digits);
}

// A stored value as the file writes it; `quoted` is set for an empty text.
QString valueText(ds::FieldType type, const QVariant& sqlValue, bool& quoted)
{
    // Cleared first, so only a non-empty text or an empty one below can leave it set.
    quoted = false;
    const QVariant held = ds::storage::fromSql(type, sqlValue);
    // A null value becomes an empty unquoted field, which the import reads back as null. An empty
    // text is written quoted, as "", so it stays distinct from null.
    if (held.isNull())
        return {};
    switch (type) {
    case ds::FieldType::AutoInc:
    case ds::FieldType::Integer:
    case ds::FieldType::SmallInt:
        return QString::number(held.toInt());
    case ds::FieldType::Text:
    case ds::FieldType::Memo:
        quoted = held.toString().isEmpty();
        return held.toString();
    case ds::FieldType::Boolean:
        // Booleans are written as 1 and 0, which the import accepts.
        return held.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ds::FieldType::DateTime:
        // Dates are written in the storage's own SQL text form rather than a locale format.
        return ds::storage::toSql(type, held).toString();
    case ds::FieldType::Currency:
        return held.value<ds::Currency>().toString(4);
    case ds::FieldType::Float:
        return floatText(held.toDouble());
    }
    // Reached only by a type value outside the cases above.
    return {};
}

QStringList columnNames(const fleettables::Table& table)
{
    QStringList names;
    for (const ds::FieldDef& column : table.columns)
        names << column.name;
    return names;
}

// Used only to size the progress total; a failed count throws, naming the table.
qint64 rowCount(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    if (!query.exec(statements::countRows(table)) || !query.next())
        throw ds::Error(QStringLiteral("Tabelul %1 nu poate fi citit: %2").arg(table, query.lastError().text()));
    return query.value(0).toLongLong();
}

} // namespace

QList<QPair<QString, qint64>> write(const QSqlDatabase& db, const QString& directory, const Progress& progress)
{
    // All counts run before the directory is made, so a table that cannot be read throws before
    // anything is created.
    const QList<fleettables::Table>& tables = fleettables::all();
    qint64 total = 0;
    for (const fleettables::Table& table : tables)
        total += rowCount(db, table.name);
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(directory))
        throw ds::Error(QStringLiteral("Directorul %1 nu poate fi creat.").arg(directory));

    const QDir dir(directory);
    std::vector<std::unique_ptr<QSaveFile>> files;
    QList<QPair<QString, qint64>> written;
    qint64 done = 0;
    for (const fleettables::Table& table : tables) {
        const QString path = dir.filePath(table.name + QStringLiteral(".csv"));
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            throw ds::Error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file->errorString()));
        csv::Writer out(*file);
        const QStringList names = columnNames(table);
        for (const QString& name : names)
            out.field(name);
        out.endRecord();

        QSqlQuery query(db);
        // Forward-only lets the driver hand rows over one by one instead of keeping them for
        // scrolling back.
        query.setForwardOnly(true);
        if (!query.exec(statements::selectTable(table.name, names, table.key)))
            throw ds::Error(QStringLiteral("Tabelul %1 nu poate fi citit: %2").arg(table.name, query.lastError().text()));
        qint64 rows = 0;
        while (query.next()) {
            // Field i of the query is column i because the select lists the columns in the table's
            // order.
            for (int i = 0; i < table.columns.size(); ++i) {
                bool quoted = false;
                const QString text = valueText(table.columns[i].type, query.value(i), quoted);
                out.field(text, quoted);
            }
            out.endRecord();
            ++rows;
            // done counts rows across all tables, so the callback is asked at 4096, 8192, and so
            // on. A false answer throws, and the files held so far are dropped uncommitted.
            if (progress && (++done % 4096) == 0 && !progress(done, total))
                throw ds::Error(QStringLiteral("Exportul a fost oprit; nu a fost scris nimic."));
        }
        if (!out.flush())
            throw ds::Error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file->errorString()));
        written.append({table.name, rows});
        files.push_back(std::move(file));
    }
    // Commits start only after every table has been written and flushed.
    for (const auto& file : files) {
        if (!file->commit())
            throw ds::Error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(file->fileName(), file->errorString()));
    }
    // The final call reports completion; its answer is ignored.
    if (progress)
        progress(total, total);
    return written;
}

} // namespace fleetexport
