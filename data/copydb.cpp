/*
 * Copies every row of a fixed list of tables from one open connection to another, then checks the
 * result. Each table is read in row-identity order with its values turned into the held form, and
 * written through one prepared insert in the target's dialect. copy checks the source version
 * first. Inside one transaction on the target it checks the target's version and emptiness, copies
 * the tables in list order and calls resetKeySequences. Afterwards figures runs on each side and
 * the two lists are paired entry by entry.
 */
#include "copydb.h"

#include "fieldlists.h"
#include "schema.h"
#include "schemaversion.h"

#include <dataset/sqlexec.h>
#include <dataset/storage.h>

#include <QSqlQuery>
#include <QStringList>

namespace copydb {

namespace {

// One table to copy: its name, and the columns read and written, in the same order for the SELECT
// and the INSERT.
struct Table {
    QString name;
    QList<ds::FieldDef> fields;   // the table's own columns
};

// Drops the joined fields, which are not columns of the table itself. Only the trips list goes
// through it; the other lists are used as they stand.
QList<ds::FieldDef> own(const QList<ds::FieldDef>& fields)
{
    QList<ds::FieldDef> out;
    for (const ds::FieldDef& f : fields)
        if (!f.joined)
            out << f;
    return out;
}

// This order is the order of copying, of the progress lines and of the checks.
QList<Table> tables()
{
    return {{QStringLiteral("Firme"), fieldlists::companies()},
            {QStringLiteral("Soferi"), fieldlists::drivers()},
            {QStringLiteral("Masini"), fieldlists::cars()},
            {QStringLiteral("Istoric"), fieldlists::refuellings()},
            {QStringLiteral("FisaMasina"), fieldlists::serviceRecords()},
            {QStringLiteral("IstoricCurse"), own(fieldlists::trips())},
            {QStringLiteral("Termene"), fieldlists::deadlines()}};
}

QString columnOf(const ds::FieldDef& f)
{
    return f.column.isEmpty() ? f.name : f.column;
}

// Money and odometer readings: the columns whose sums must agree.
bool isChecked(const ds::FieldDef& f)
{
    static const QStringList odometers{QStringLiteral("KmTotal"), QStringLiteral("SoldKM"),
                                       QStringLiteral("Kmbordstart"), QStringLiteral("Kmbordsfarsit")};
    return f.type == ds::FieldType::Currency || odometers.contains(f.name);
}

// Reads every row of `table` in the order of its row identity, values in the held form.
void readRows(ds::Connection& connection, const Table& table,
              const std::function<void(const QList<QVariant>&)>& row)
{
    QStringList columns;
    for (const ds::FieldDef& f : table.fields)
        columns << connection.quoted(columnOf(f));
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    // Ordering by the row identity makes every run read, and so insert, the rows in the same
    // order.
    ds::sql::prepare(q, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(columns.join(QStringLiteral(", ")), connection.quoted(table.name),
                                 connection.rowIdColumn(table.name)));
    ds::sql::exec(q);
    while (q.next()) {
        QList<QVariant> values;
        for (int i = 0; i < table.fields.size(); ++i)
            values << ds::storage::fromSql(table.fields[i].type, q.value(i));
        row(values);
    }
}

void requireEmptyTarget(ds::Connection& target)
{
    // The target must be at exactly the program's version; an older or newer one is refused with
    // both numbers in the text.
    const int version = schemaversion::databaseVersion(target);
    if (version != schemaversion::programVersion())
        throw ds::Error(QStringLiteral("Baza de destinatie are versiunea %1, nu %2: aduceti-o intai la versiunea "
                                       "programului (odexctl upgrade-db).")
                            .arg(version).arg(schemaversion::programVersion()));
    for (const Table& table : tables()) {
        QSqlQuery q(target.database());
        // A failing count is taken as a missing table, and the store's own text is added to the
        // message.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(target.quoted(table.name))))
            throw ds::Error(QStringLiteral("Baza de destinatie nu are tabelul %1 (rulati intai odexctl init-db): %2")
                                .arg(table.name, ds::sql::storeText(q)));
        // A single row in any listed table stops the copy before anything is inserted.
        if (q.next() && q.value(0).toLongLong() > 0)
            throw ds::Error(QStringLiteral("Baza de destinatie nu este goala: tabelul %1 are %2 randuri. "
                                           "Nu s-a copiat nimic.")
                                .arg(table.name).arg(q.value(0).toLongLong()));
    }
}

void copyTable(ds::Connection& source, ds::Connection& target, const Table& table, qint64& rows)
{
    QStringList columns, marks;
    for (const ds::FieldDef& f : table.fields) {
        columns << target.quoted(columnOf(f));
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(target.database());
    // One prepared insert per table, bound again for each row; rows is counted through the
    // reference so the caller can report it.
    ds::sql::prepare(insert, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(target.quoted(table.name), columns.join(QStringLiteral(", ")),
                                      marks.join(QStringLiteral(", "))));
    readRows(source, table, [&](const QList<QVariant>& values) {
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, ds::storage::toSql(table.fields[i].type, values[i], target.dialect()));
        ds::sql::exec(insert);
        ++rows;
    });
}

// Row count and the sums of the checked columns, as text.
QList<Check> figures(ds::Connection& connection)
{
    QList<Check> out;
    for (const Table& table : tables()) {
        qint64 rows = 0;
        QList<qint64> sums(table.fields.size(), 0);
        readRows(connection, table, [&](const QList<QVariant>& values) {
            ++rows;
            for (int i = 0; i < values.size(); ++i) {
                // Null values are skipped, so a null adds nothing to a sum, the same as a zero.
                if (!isChecked(table.fields[i]) || values[i].isNull())
                    continue;
                // Money is summed as its raw integer, so no rounding enters the total; raw
                // 2,820,000 plus raw 1,410,000 gives raw 4,230,000, which is then shown through
                // toString(4).
                sums[i] += table.fields[i].type == ds::FieldType::Currency ? values[i].value<ds::Currency>().raw()
                                                                           : values[i].toLongLong();
            }
        });
        // Each table gives one row-count entry, then one entry per checked column in field order.
        // Both sides produce the same sequence, and copy relies on that when it pairs them by
        // index.
        out << Check{table.name + QStringLiteral(": randuri"), QString::number(rows), {}};
        for (int i = 0; i < table.fields.size(); ++i) {
            if (!isChecked(table.fields[i]))
                continue;
            const QString sum = table.fields[i].type == ds::FieldType::Currency
                ? ds::Currency::fromRaw(sums[i]).toString(4)
                : QString::number(sums[i]);
            out << Check{table.name + QLatin1Char('.') + table.fields[i].name + QStringLiteral(": suma"), sum, {}};
        }
    }
    return out;
}

} // namespace

QList<Check> copy(ds::Connection& source, ds::Connection& target, const std::function<void(const QString&)>& progress)
{
    const int sourceVersion = schemaversion::databaseVersion(source);
    if (sourceVersion != schemaversion::programVersion())
        throw ds::Error(QStringLiteral("Baza sursa are versiunea %1, nu %2: aduceti-o intai la versiunea programului "
                                       "(odexctl upgrade-db).")
                            .arg(sourceVersion).arg(schemaversion::programVersion()));
    target.transaction([&] {
        // The emptiness check runs inside the same transaction as the inserts that follow it.
        requireEmptyTarget(target);
        for (const Table& table : tables()) {
            qint64 rows = 0;
            copyTable(source, target, table, rows);
            if (progress)
                progress(QStringLiteral("%1: %2 randuri copiate").arg(table.name).arg(rows));
        }
        resetKeySequences(target);
    });
    // Both sides are read again only after the transaction call has returned.
    QList<Check> checks = figures(source);
    const QList<Check> copied = figures(target);
    for (int i = 0; i < checks.size(); ++i)
        checks[i].target = copied.value(i).source;
    return checks;
}

} // namespace copydb
