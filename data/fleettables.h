#pragma once

#include <dataset/field.h>

#include <QList>
#include <QString>

// The tables of the fleet as whole tables: their columns in the order of the schema, each
// with the type and size the program's editors give it, the key and the links between them.
// Import and export of the records go by this description.
namespace fleettables {

// A column that holds the key of a row of another table.
struct Link {
    QString column;
    QString table;
};

struct Table {
    QString name;
    QList<ds::FieldDef> columns;
    QString key;          // the column the store numbers (empty: none)
    QList<Link> links;
    bool optional = false;  // an import may lack its file (the old Access database has no such table)
};

// Companies, drivers, cars, refuellings, service records, trips, deadlines: a table comes after
// those its links lead to.
const QList<Table>& all();

} // namespace fleettables
