#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace rpt {

// The identifiers a template format writes for the values of one of the model's enumerations.
// Reading ignores letter case and falls back to a default for an unknown identifier; writing
// uses the first identifier listed for the value.
struct EnumNames {
    QList<QPair<int, QString>> names;
    int fallback;

    // The value of an identifier; nothing when the table does not list it.
    std::optional<int> find(const QString& ident) const
    {
        for (const auto& [value, name] : names)
            if (name.compare(ident, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    }
    int decode(const QString& ident) const { return find(ident).value_or(fallback); }
    // The identifier written for a value; `otherwise` when the table does not list the value.
    QString nameOf(int value, const QString& otherwise) const
    {
        for (const auto& [v, name] : names)
            if (v == value)
                return name;
        return otherwise;
    }
    QString encode(int value) const { return nameOf(value, names.first().second); }
};

} // namespace rpt
