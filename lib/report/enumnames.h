#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace rpt {

// The identifiers a template format writes for the values of one of the model's enumerations.
// Reading ignores letter case and falls back to a default for an unknown identifier; writing
// uses the first identifier listed for the value.
struct EnumNames {
    QList<QPair<int, QString>> names;
    int fallback;

    int decode(const QString& ident) const
    {
        for (const auto& [value, name] : names)
            if (name.compare(ident, Qt::CaseInsensitive) == 0)
                return value;
        return fallback;
    }
    QString encode(int value) const
    {
        for (const auto& [v, name] : names)
            if (v == value)
                return name;
        return names.first().second;
    }
};

} // namespace rpt
