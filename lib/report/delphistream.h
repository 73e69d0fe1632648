#pragma once

// The Delphi text form of a component stream, as .prt templates use it:
//
//   object Name: TClass          (or "object TClass", "inherited ...", "inline ...")
//     Some.Property = value
//     object Child: TOther ... end
//   end
//
// Values are integers (also $hex), floats (either decimal separator),
// identifiers, strings ('...' with '' and #nnn escapes, pieces joined with +),
// sets [a, b], lists ( ... ), collections < item ... end > and binary { hex }.
// The reader keeps, for every property, the value's source text, so a writer can
// give back unchanged what it did not touch.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rpt::delphi {

struct Property;

struct CollectionItem {
    QList<Property> properties;
    QString index;                // "n" of "item [n]", empty when absent
    int line = 0;
};

struct Value {
    enum class Type { Empty, Integer, Float, Identifier, String, Set, List, Collection, Binary };

    Type type = Type::Empty;
    QString text;                 // number as written, identifier, or decoded string
    QList<Value> items;           // set members / list items
    QList<CollectionItem> collection;
    QByteArray bytes;             // binary data

    static Value integer(qint64 v);
    static Value number(const QString& literal); // integer or float literal
    static Value identifier(const QString& name);
    static Value string(const QString& s);
    static Value set(const QStringList& members);
    static Value strings(const QStringList& lines);
    static Value binary(const QByteArray& data);

    bool isNumber() const { return type == Type::Integer || type == Type::Float; }
    double toDouble(bool* ok = nullptr) const; // accepts ',' as decimal separator, $hex
    qint64 toInteger(bool* ok = nullptr) const;
    QStringList setMembers() const;
    QStringList stringItems() const;           // the texts of a list's items
};

struct Property {
    QString name;
    Value value;
    QString source;               // the value as written, continuation lines without the property's indentation
    bool verbatim = false;        // writer: write `source` as it is, not `value`
    int line = 0;

    static Property make(const QString& name, const Value& value);
    static Property raw(const QString& name, const QString& source);
};

struct Node {
    QString keyword = QStringLiteral("object"); // object, inherited, inline
    QString name;                 // may be empty ("object TprReport")
    QString className;
    QString index;                // "n" of a "[n]" suffix, empty when absent
    QList<Property> properties;
    QList<Node> children;
    int line = 0;
    QString source;               // reader: the whole node as written, without its indentation
    bool verbatim = false;        // writer: write `source` as it is

    const Property* property(const QString& name) const; // case-insensitive
};

// Parses a stream whose text is `text` (line ends already LF). Throws
// rpt::TemplateError naming `fileName` and the line and column.
// `trailing` receives any text after the final "end" (blank text is not kept).
Node parse(const QString& text, const QString& fileName, QString* trailing = nullptr, int* baseIndent = nullptr);

// Parses one value from its source text (as kept in Property::source).
Value parseValue(const QString& source);

// The text of `node`, its first line indented by `indent` blanks, lines ending in LF.
QString write(const Node& node, int indent = 0);

// The text of a value written after "Name = " at indentation `indent`.
QString formatValue(const Value& value, int indent);

// The text of a string value: quoted runs, #nnn for other characters, long
// strings broken into pieces of 64 characters joined with " +".
QString formatString(const QString& s, int indent);

} // namespace rpt::delphi
