/*
 * Creates the test database as a SQLite file in a temporary directory, with both tables made by
 * plain SQL over a short-lived connection. PeopleDb then reopens the file through ds::Connection,
 * wraps each table in a TableDataset and a DataSource, and fills the rows through the datasets
 * themselves. The constructor leaves both datasets open on their first row. The destructor takes
 * the objects down so that nothing outlives what it points to. names reads one column back as
 * display text for comparisons.
 */
#include "peopledb.h"

#include "dataset/field.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Builds a field definition from plain arguments; fields are visible unless told otherwise, which
// is how people.id stays out of default column lists.
ds::FieldDef def(const char* name, ds::FieldType type, int size, const char* label, int width, bool visible = true)
{
    ds::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    d.label = QString::fromLatin1(label);
    d.displayWidth = width;
    d.visible = visible;
    return d;
}

void createSchema(const QString& path)
{
    // The schema uses its own named connection; the inner block destroys the QSqlDatabase handle
    // so none is alive when removeDatabase runs.
    const QString name = QStringLiteral("peopledb-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        for (const char* sql : {
                 "create table groups (id integer primary key autoincrement, name text)",
                 "create table people (id integer primary key autoincrement, name text, born datetime, "
                 "group_id integer, salary numeric, notes text, group_name text)"}) {
            if (!q.exec(QString::fromLatin1(sql)))
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

PeopleDb::PeopleDb(int peopleCount)
{
    const QString path = dir.filePath(QStringLiteral("people.db"));
    createSchema(path);
    connection.open(path);

    groups = std::make_unique<ds::TableDataset>(connection, QStringLiteral("groups"), QStringLiteral("groups"),
        QList<ds::FieldDef>{
            def("id", ds::FieldType::AutoInc, 0, "Id", 5),
            def("name", ds::FieldType::Text, 30, "Group", 20),
        });
    people = std::make_unique<ds::TableDataset>(connection, QStringLiteral("people"), QStringLiteral("people"),
        QList<ds::FieldDef>{
            def("id", ds::FieldType::AutoInc, 0, "Id", 5, false),
            def("name", ds::FieldType::Text, 30, "Name", 20),
            def("born", ds::FieldType::DateTime, 0, "Born", 12),
            def("group_id", ds::FieldType::Integer, 0, "Group", 8),
            def("salary", ds::FieldType::Currency, 0, "Salary", 10),
            def("notes", ds::FieldType::Memo, 0, "Notes", 20),
            def("group_name", ds::FieldType::Text, 30, "Group name", 15),
        });
    groupsSource = std::make_unique<ds::DataSource>(groups.get());
    peopleSource = std::make_unique<ds::DataSource>(people.get());

    groups->open();
    // On a fresh table AUTOINCREMENT gives Red, Green and Blue the ids 1, 2 and 3, which are the
    // values people.group_id refers to.
    for (const char* group : {"Red", "Green", "Blue"}) {
        groups->append();
        groups->fieldByName(u"name"_s).setValue(QString::fromLatin1(group));
        groups->post();
    }
    groups->first();

    people->open();
    for (int i = 1; i <= peopleCount; ++i)
        addPerson(QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')), (i - 1) % 3 + 1);
    people->first();
}

PeopleDb::~PeopleDb()
{
    // Sources go before the datasets they point to, and datasets before the connection they were
    // built on.
    peopleSource.reset();
    groupsSource.reset();
    people.reset();
    groups.reset();
    connection.close();
}

void PeopleDb::addPerson(const QString& name, int groupId)
{
    people->append();
    people->fieldByName(u"name"_s).setValue(name);
    people->fieldByName(u"group_id"_s).setValue(groupId);
    // The birth date depends on the group: group 1 gives 1990-02-10, which is 40 days after the
    // first of January.
    people->fieldByName(u"born"_s).setValue(QDateTime(QDate(1990, 1, 1).addDays(groupId * 40), QTime(0, 0)));
    people->fieldByName(u"salary"_s).setText(QStringLiteral("1000.50"));
    people->post();
}

QStringList names(const ds::Dataset& dataset, const QString& field)
{
    QStringList list;
    const int index = dataset.fieldByName(field).index();
    // Display text rather than raw values, so a field never set reads as an empty string in the
    // tests.
    for (int row = 0; row < dataset.rowCount(); ++row)
        list << dataset.displayTextAt(row, index);
    return list;
}
