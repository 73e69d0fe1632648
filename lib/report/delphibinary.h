#pragma once

// The binary form of Delphi property streams: a list of (name, value) pairs ended by a zero
// byte, each name a length byte and its bytes, each value a type byte and its data; and the
// component streams built on it ("TPF0", class and component name, the properties, the child
// components, each list ended by a zero byte). Templates hold them as binary properties, e.g.
// a chart's settings. Damaged data is refused with a message, never read past its end.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rpt::delphibinary {

struct Property;

struct Value {
    enum class Type { Null,
                      Integer,
                      Real,
                      String,
                      Identifier,
                      Boolean,
                      Binary,
                      Set,
                      List,
                      Collection };
    Type type = Type::Null;
    qint64 integer = 0;                       // Integer; Boolean as 0 or 1
    double real = 0;                          // Real (extended, single, double, currency, date)
    QString text;                             // String and Identifier
    QByteArray bytes;                         // Binary
    QStringList set;                          // Set: its members
    std::vector<Value> list;                  // List
    std::vector<std::vector<Property>> items; // Collection: the properties of each item

    bool isNumber() const { return type == Type::Integer || type == Type::Real; }
    double number() const { return type == Type::Integer ? double(integer) : real; }
};

struct Property {
    QString name;
    Value value;
};

struct Component {
    QString className;
    QString name;
    std::vector<Property> properties;
    std::vector<Component> children;
};

// The property named `name` (any letter case) in `properties`, or null.
const Value* find(const std::vector<Property>& properties, const QString& name);

// A property list ended by a zero byte or by the end of the data. Nothing, with `error` set, when the data is damaged.
std::optional<std::vector<Property>> readProperties(const QByteArray& data, QString* error = nullptr);

// A component stream beginning with "TPF0". Nothing, with `error` set, when the data is damaged.
std::optional<Component> readComponent(const QByteArray& data, QString* error = nullptr);

// Writers of the same form, for building such streams (tests, templates made here).
class Writer {
public:
    Writer& name(const QString& text);   // a property's name (or a class / component name)
    Writer& integer(qint64 value);       // the smallest of int8, int16, int32, int64
    Writer& real(double value);          // extended
    Writer& string(const QString& text); // short string (Latin-1) or long string (UTF-8 past 255 bytes)
    Writer& identifier(const QString& text);
    Writer& boolean(bool value);
    Writer& binary(const QByteArray& bytes);
    Writer& beginList();
    Writer& end(); // ends a list, a property list or a component's children
    Writer& raw(const QByteArray& bytes);
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace rpt::delphibinary
