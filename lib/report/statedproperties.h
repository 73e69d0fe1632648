#pragma once

// The properties of one template element (a .prt property, a .fr3 attribute), read and written
// so that a template read and saved unchanged comes back as it was: what the file stated keeps
// its place and its spelling while it still means the model's value, what the codec does not map
// is written back untouched, and a value the file did not state is written only when it differs
// from the default (or always, when asked).
//
// `Format` tells how one file format holds a property:
//   using Entry = ...;   // one property as read: has `name` and `value`
//   using Stored = ...;  // the type of Entry::value, what the decoders read
//   static QString statedText(const Entry&);               // the value as written in the file
//   static Stored parse(const QString& statedText);          // a stated text read back
//   static std::optional<QString> identifier(const Stored&); // the identifier a value names
//   static Stored identifierValue(const QString&);           // an identifier as a value
//   static Entry asStated(const QString& name, const QString& statedText);
//   static Entry made(const QString& name, const Stored& value);

#include "report/enumnames.h"
#include "report/model.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace rpt {

// Whether two numbers read from or written to a template mean the same value.
bool sameNumber(double a, double b);

// A number as templates write it: a whole number without decimals, otherwise at most `decimals`
// of them without trailing zeros, with `decimalSeparator` between.
QString templateNumberText(double value, int decimals, QChar decimalSeparator = QLatin1Char('.'));

template <class Format>
class StatedReader {
public:
    using Entry = typename Format::Entry;
    using Stored = typename Format::Stored;

    explicit StatedReader(const QList<Entry>& entries)
        : m_entries(entries), m_known(entries.size(), false), m_structured(entries.size(), false)
    {
    }

    // The value of a property, noted as known; nullptr when the element does not state it.
    const Stored* take(const QString& name)
    {
        const qsizetype i = indexOf(name);
        if (i < 0)
            return nullptr;
        m_known[i] = true;
        return &m_entries[i].value;
    }

    // A property whose whole content the model holds elsewhere (a collection read into items):
    // only its name and place are kept.
    const Stored* takeStructured(const QString& name)
    {
        const qsizetype i = indexOf(name);
        if (i < 0)
            return nullptr;
        m_known[i] = true;
        m_structured[i] = true;
        return &m_entries[i].value;
    }

    // The value of a property without noting it as known.
    const Stored* peek(const QString& name) const
    {
        const qsizetype i = indexOf(name);
        return i < 0 ? nullptr : &m_entries[i].value;
    }

    // Sets `target` from a stated property that `decode` understands; whether it did.
    template <class T, class D>
    bool get(const QString& name, T& target, D decode)
    {
        if (const Stored* v = take(name))
            if (auto d = decode(*v)) {
                target = T(*d);
                return true;
            }
        return false;
    }

    // An enumeration; an identifier the table does not list reads as its fallback.
    template <class T>
    void getEnum(const QString& name, T& target, const EnumNames& names)
    {
        if (const Stored* v = take(name))
            if (auto ident = Format::identifier(*v))
                target = T(names.decode(*ident));
    }

    // Every stated property in file order, for the writer.
    Extras extras() const
    {
        Extras e;
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            e.properties.append(RawProperty{m_entries[i].name, m_structured[i] ? QString() : Format::statedText(m_entries[i]), bool(m_known[i])});
        return e;
    }

private:
    qsizetype indexOf(const QString& name) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    const QList<Entry>& m_entries;
    QList<bool> m_known;
    QList<bool> m_structured;
};

template <class Format>
class StatedWriter {
public:
    using Entry = typename Format::Entry;
    using Stored = typename Format::Stored;

    explicit StatedWriter(const Extras& stated) : m_stated(stated) { }

    // Whether the element was not read from a file (every property is then written).
    bool fresh() const { return m_stated.properties.isEmpty(); }

    template <class T, class D, class E, class Eq = std::equal_to<T>>
    void put(const QString& name, const T& value, const T& def, E encode, D decode, bool always = false, Eq eq = Eq())
    {
        if (const RawProperty* st = m_stated.find(name)) {
            // Text that still means the value is kept as written; so is text the reader could
            // not understand while the value is the default.
            const auto d = decode(Format::parse(st->text));
            if (d ? eq(T(*d), value) : eq(value, def))
                add(Format::asStated(st->name, st->text));
            else
                add(Format::made(st->name, encode(value)));
            return;
        }
        if (always || !eq(value, def))
            add(Format::made(name, encode(value)));
    }

    void enumeration(const QString& name, int v, int def, const EnumNames& names, bool always = false)
    {
        const auto encode = [&names](int x) { return Format::identifierValue(names.encode(x)); };
        const auto decode = [&names](const Stored& x) -> std::optional<int> {
            if (auto ident = Format::identifier(x))
                return names.decode(*ident);
            return std::nullopt;
        };
        put(name, v, def, encode, decode, always);
    }

    // A value the model always writes whole (a collection), keeping the stated name and place.
    void whole(const QString& name, const Stored& v, bool isDefault, bool always = false)
    {
        if (const RawProperty* st = m_stated.find(name))
            add(Format::made(st->name, v));
        else if (always || !isDefault)
            add(Format::made(name, v));
    }

    // The stated properties in their order (unknown ones as they were), then the new ones.
    QList<Entry> result() const
    {
        QList<Entry> out;
        QList<bool> used(m_emitted.size(), false);
        for (const RawProperty& st : m_stated.properties) {
            if (!st.known) {
                out.append(Format::asStated(st.name, st.text));
                continue;
            }
            for (qsizetype i = 0; i < m_emitted.size(); ++i)
                if (!used[i] && m_emitted[i].name.compare(st.name, Qt::CaseInsensitive) == 0) {
                    out.append(m_emitted[i]);
                    used[i] = true;
                    break;
                }
        }
        for (qsizetype i = 0; i < m_emitted.size(); ++i)
            if (!used[i])
                out.append(m_emitted[i]);
        return out;
    }

private:
    void add(const Entry& e) { m_emitted.append(e); }

    const Extras& m_stated;
    QList<Entry> m_emitted;
};

} // namespace rpt
