#pragma once

#include <dataset/field.h>

#include <QList>
#include <QString>

// The six tables of the fleet as whole tables: their columns in the order of the schema, each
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
};

// Companies, drivers, cars, refuellings, service records, trips: a table comes after those its
// links lead to.
const QList<Table>& all();

} // namespace fleettables
