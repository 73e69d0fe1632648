#pragma once

// What the designer offers to pick into a text: the fields of the data sets the caller makes
// available, and the report's variables.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace rpt {

class DataRegistry;

struct DesignerDataSet {
    QString name;        // as templates name it: "dm.adoCar", "Curse"
    QStringList fields;
};

using DesignerFieldProvider = std::function<QList<DesignerDataSet>()>;

// The data sets of a registry with their fields, read when the designer asks.
DesignerFieldProvider fieldsOf(const DataRegistry* registry);

} // namespace rpt
