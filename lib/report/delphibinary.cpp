/*
 * Parses and writes binary Delphi property and component streams. A Reader walks a byte buffer by
 * position. Each read first checks through need() that enough bytes remain, and every property
 * list, component, value and set member passes through enter(), which caps the nesting depth and
 * the total count. Any breach throws Damaged, which guarded() turns into an empty optional plus an
 * error text for readProperties and readComponent. Writer appends the same tags and little-endian
 * numbers to its own buffer, choosing the narrowest integer width and writing reals as 80-bit
 * extended values.
 */
#include "delphibinary.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace rpt::delphibinary {

namespace {

// Nesting of lists, collections and components deeper than this is taken for damage.
constexpr int MaxDepth = 64;
// Values read from one stream at most: every value takes at least a byte, so this bounds the
// memory a stream of a few megabytes could ask for.
constexpr int MaxValues = 200000;

// Thrown only inside Reader and caught by guarded(). The message already carries the byte position
// added by fail().
struct Damaged {
    QString message;
};

// These are the type bytes that open each value in the stream, so their numbers must match the
// stream format and must not change.
enum Tag : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21
};

// Holds a reference to the data rather than a copy, so the buffer must outlive the reader. m_pos
// is the next byte to read, and m_values counts entries passed through enter() across the whole
// stream.
class Reader {
public:
    explicit Reader(const QByteArray& data) : m_data(data) { }

    bool atEnd() const { return m_pos >= m_data.size(); }

    quint8 byte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }

    quint8 peek()
    {
        need(1);
        return quint8(m_data[m_pos]);
    }

    QByteArray take(qint64 count)
    {
        need(count);
        const QByteArray out = m_data.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return out;
    }

    quint64 unsignedLE(int size)
    {
        need(size);
        quint64 v = 0;
        // Builds the number from the last byte down, so the first byte ends up least significant:
        // the bytes 34 12 with size 2 give 0x1234.
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | quint8(m_data[m_pos + i]);
        m_pos += size;
        return v;
    }

    qint64 signedLE(int size)
    {
        const quint64 v = unsignedLE(size);
        const int bits = size * 8;
        // Sign-extends from the top bit of the width that was read. Size 1 with byte 0xFF gives
        // 255; bit 7 is set, so the result is 255 - 256 = -1. An 8-byte value already fills qint64
        // and is cast directly.
        if (bits < 64 && (v >> (bits - 1)) & 1)
            return qint64(v) - (qint64(1) << bits);
        return qint64(v);
    }

    // A length byte followed by that many bytes, so at most 255 bytes, decoded by ansi().
    QString shortString() { return ansi(take(byte())); }

    // A property list ends with a zero byte; the outermost one may end with the data instead.
    std::vector<Property> properties(int depth, bool mayEndWithData = false)
    {
        enter(depth);
        std::vector<Property> out;
        // The loop stops at the zero terminator without consuming it. With mayEndWithData it also
        // stops cleanly when the data runs out, where peek() would otherwise throw.
        while (!(mayEndWithData && atEnd()) && peek() != 0) {
            Property p;
            p.name = shortString();
            p.value = value(depth + 1);
            out.push_back(std::move(p));
        }
        // Consumes the terminator, which is absent only when the outermost list ran to the end of
        // the data.
        if (!(mayEndWithData && atEnd()))
            byte();
        return out;
    }

    Component component(int depth)
    {
        enter(depth);
        Component c;
        // A first byte 0xF0..0xFF carries flags; with the child-position flag an index follows.
        if ((peek() & 0xF0) == 0xF0) {
            const quint8 flags = byte();
            if (flags & 0x02)
                value(depth + 1);
        }
        c.className = shortString();
        c.name = shortString();
        // Only the class name is required; an empty component name is accepted.
        if (c.className.isEmpty())
            fail(QCoreApplication::translate("rpt::DelphiBinary", "a component without a class"));
        c.properties = properties(depth + 1);
        // Children follow the properties until a zero byte. Each child is read recursively one
        // level deeper, so the depth and count limits cover nested components too.
        while (peek() != 0)
            c.children.push_back(component(depth + 1));
        byte();
        return c;
    }

    [[noreturn]] void fail(const QString& what) const
    {
        // Reports m_pos at the moment of failure, which is where reading stopped and not always
        // where the faulty item began.
        throw Damaged{QCoreApplication::translate("rpt::DelphiBinary", "%1 at byte %2").arg(what).arg(m_pos)};
    }

private:
    void need(qint64 count) const
    {
        // Compares against the remaining bytes in qint64, so a huge count read from the stream,
        // such as a length of 0xFFFFFFFF, fails instead of reading past the end.
        if (count > qint64(m_data.size()) - qint64(m_pos))
            fail(QCoreApplication::translate("rpt::DelphiBinary", "the data ends early"));
    }

    void enter(int depth)
    {
        if (depth > MaxDepth)
            fail(QCoreApplication::translate("rpt::DelphiBinary", "nesting too deep"));
        // The count keeps growing across the whole stream rather than per nesting level, so the
        // limit bounds the total work for one stream.
        if (++m_values > MaxValues)
            fail(QCoreApplication::translate("rpt::DelphiBinary", "too many values"));
    }

    static QString ansi(const QByteArray& bytes)
    {
        // Tries UTF-8 first and falls back to Latin-1 when the bytes are not valid UTF-8, so any
        // byte sequence yields some text.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        return utf8.hasError() ? QString::fromLatin1(bytes) : text;
    }

    // Decodes the 10-byte extended format: eight little-endian mantissa bytes with an explicit
    // integer bit, then a 15-bit exponent biased by 16383 and a sign bit. For 1.0 the mantissa is
    // 2^63 and the exponent 16383, which gives ldexp(2^63, -63) = 1.
    static double extended(const QByteArray& b)
    {
        quint64 mantissa = 0;
        for (int i = 7; i >= 0; --i)
            mantissa = (mantissa << 8) | quint8(b[i]);
        const int signExp = quint8(b[8]) | (quint8(b[9]) << 8);
        const int exponent = signExp & 0x7FFF;
        // Infinities and NaNs, whose exponent has all bits set, read as 0, and so does an all-zero
        // value.
        if (exponent == 0x7FFF || (exponent == 0 && mantissa == 0))
            return 0;
        const double v = std::ldexp(double(mantissa), exponent - 16383 - 63);
        return (signExp & 0x8000) ? -v : v;
    }

    Value value(int depth)
    {
        enter(depth);
        Value v;
        const quint8 tag = byte();
        switch (tag) {
        case vaNull:
        case vaNil:
            v.type = Value::Type::Null;
            break;
        case vaList:
            v.type = Value::Type::List;
            // List elements run until a zero byte, which the byte() after the loop consumes.
            while (peek() != 0)
                v.list.push_back(value(depth + 1));
            byte();
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            v.type = Value::Type::Integer;
            // The width follows the tag (1, 2, 4 or 8 bytes), and signedLE sign-extends the
            // result.
            v.integer = signedLE(tag == vaInt8 ? 1 : tag == vaInt16 ? 2
                                     : tag == vaInt32               ? 4
                                                                    : 8);
            break;
        case vaExtended:
            v.type = Value::Type::Real;
            v.real = extended(take(10));
            break;
        case vaSingle: {
            v.type = Value::Type::Real;
            const quint32 bits = quint32(unsignedLE(4));
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            // Non-finite values read as 0, the same as for extended values.
            v.real = std::isfinite(f) ? double(f) : 0;
            break;
        }
        case vaDouble:
        case vaDate: {
            v.type = Value::Type::Real;
            const quint64 bits = unsignedLE(8);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            v.real = std::isfinite(d) ? d : 0;
            break;
        }
        case vaCurrency:
            v.type = Value::Type::Real;
            // Currency is a 64-bit integer scaled by 10000, so the raw value 12345 reads as
            // 1.2345.
            v.real = double(signedLE(8)) / 10000.0;
            break;
        case vaString:
            v.type = Value::Type::String;
            v.text = shortString();
            break;
        case vaLString:
            v.type = Value::Type::String;
            // take() checks the 4-byte length against the remaining data before any bytes are
            // copied.
            v.text = ansi(take(qint64(unsignedLE(4))));
            break;
        case vaUTF8String:
            v.type = Value::Type::String;
            v.text = QString::fromUtf8(take(qint64(unsignedLE(4))));
            break;
        case vaWString: {
            v.type = Value::Type::String;
            // The length counts UTF-16 code units of two little-endian bytes each, so a length of
            // 2 takes 4 bytes.
            const QByteArray raw = take(qint64(unsignedLE(4)) * 2);
            v.text.resize(raw.size() / 2);
            for (qsizetype i = 0; i < v.text.size(); ++i)
                v.text[i] = QChar(char16_t(quint8(raw[2 * i]) | (quint8(raw[2 * i + 1]) << 8)));
            break;
        }
        case vaIdent:
            v.type = Value::Type::Identifier;
            v.text = shortString();
            break;
        case vaFalse:
        case vaTrue:
            v.type = Value::Type::Boolean;
            v.integer = tag == vaTrue ? 1 : 0;
            break;
        case vaBinary:
            v.type = Value::Type::Binary;
            v.bytes = take(qint64(unsignedLE(4)));
            break;
        case vaSet:
            v.type = Value::Type::Set;
            // Members are short strings up to the first empty one, and each member counts towards
            // the value limit.
            for (QString member = shortString(); !member.isEmpty(); member = shortString()) {
                enter(depth + 1);
                v.set.append(member);
            }
            break;
        case vaCollection:
            v.type = Value::Type::Collection;
            while (peek() != 0) {
                // An item may begin with its order as an integer value.
                const quint8 first = peek();
                // The order integer is read and dropped. Each item must then open with a list tag
                // and holds a property list ended by a zero byte.
                if (first == vaInt8 || first == vaInt16 || first == vaInt32)
                    value(depth + 1);
                if (byte() != vaList)
                    fail(QCoreApplication::translate("rpt::DelphiBinary", "a collection item that is no list"));
                v.items.push_back(properties(depth + 1));
            }
            // Consumes the zero byte that ends the collection.
            byte();
            break;
        default:
            // Steps back so that the reported position is that of the unknown tag byte.
            --m_pos;
            fail(QCoreApplication::translate("rpt::DelphiBinary", "an unknown value type %1").arg(tag));
        }
        return v;
    }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    int m_values = 0;
};

// Runs `read` and turns Damaged into nothing plus its message. `error` may be null and is left
// untouched on success. Only Damaged is caught; other exceptions pass through.
template <typename F>
auto guarded(F&& read, QString* error) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const Damaged& d) {
        if (error)
            *error = d.message;
        return std::nullopt;
    }
}

// Writes the low `size` bytes, least significant first. A negative value cast to quint64 keeps its
// two's complement, so -1 with size 1 is written as 0xFF.
void appendLE(QByteArray& out, quint64 v, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

// A linear search that returns the first match, so among duplicate names the earliest wins. The
// pointer stays valid only while the vector is unchanged.
const Value* find(const std::vector<Property>& properties, const QString& name)
{
    for (const Property& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p.value;
    return nullptr;
}

std::optional<std::vector<Property>> readProperties(const QByteArray& data, QString* error)
{
    // The outermost list may end with the data, so a stream that lacks its final zero byte is
    // still accepted.
    return guarded([&] { return Reader(data).properties(0, true); }, error);
}

std::optional<Component> readComponent(const QByteArray& data, QString* error)
{
    return guarded(
        [&] {
            Reader r(data);
            // A stream shorter than four bytes fails in take() with the early-end message rather
            // than the signature message.
            if (r.take(4) != QByteArrayLiteral("TPF0"))
                r.fail(QCoreApplication::translate("rpt::DelphiBinary", "no component stream signature"));
            return r.component(0);
        },
        error);
}

// --- Writer ------------------------------------------------------------------------------------

Writer& Writer::name(const QString& text)
{
    // Converts to Latin-1 and cuts at 255 bytes so that the length fits in the single length byte.
    const QByteArray b = text.toLatin1().left(255);
    m_bytes.append(char(b.size()));
    m_bytes.append(b);
    return *this;
}

Writer& Writer::integer(qint64 value)
{
    // Picks the narrowest tag whose range holds the value: 100 uses vaInt8, while 200 needs
    // vaInt16 and is written as C8 00.
    if (value >= -128 && value <= 127) {
        m_bytes.append(char(vaInt8));
        appendLE(m_bytes, quint64(value), 1);
    } else if (value >= -32768 && value <= 32767) {
        m_bytes.append(char(vaInt16));
        appendLE(m_bytes, quint64(value), 2);
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        m_bytes.append(char(vaInt32));
        appendLE(m_bytes, quint64(value), 4);
    } else {
        m_bytes.append(char(vaInt64));
        appendLE(m_bytes, quint64(value), 8);
    }
    return *this;
}

Writer& Writer::real(double value)
{
    m_bytes.append(char(vaExtended));
    quint64 mantissa = 0;
    int signExp = 0;
    // Zero, infinities and NaN are all written as 0, with both the mantissa and the exponent zero.
    if (value != 0 && std::isfinite(value)) {
        int e = 0;
        const double m = std::frexp(std::fabs(value), &e); // 0.5 <= m < 1
        // Scaling m, which lies in [0.5, 1), by 2^64 puts its top bit at bit 63, the explicit
        // integer bit, and the exponent drops by one to match. For 1.0, frexp gives m = 0.5 and e
        // = 1, so the mantissa is 2^63 and the exponent 16383.
        mantissa = quint64(std::ldexp(m, 64));
        signExp = (e - 1 + 16383) | (value < 0 ? 0x8000 : 0);
    }
    appendLE(m_bytes, mantissa, 8);
    appendLE(m_bytes, quint64(signExp), 2);
    return *this;
}

Writer& Writer::string(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The short form is used only when the UTF-8 length equals the UTF-16 length, which holds for
    // ASCII text alone, and the text fits in 255 bytes, so the Latin-1 conversion in name() loses
    // nothing. "é" needs two UTF-8 bytes and therefore takes the long UTF-8 form.
    if (utf8.size() <= 255 && utf8.size() == text.size()) {
        m_bytes.append(char(vaString));
        return name(text);
    }
    m_bytes.append(char(vaUTF8String));
    // The byte length is written as four little-endian bytes, as the reader's vaUTF8String case
    // expects.
    appendLE(m_bytes, quint64(utf8.size()), 4);
    m_bytes.append(utf8);
    return *this;
}

Writer& Writer::identifier(const QString& text)
{
    m_bytes.append(char(vaIdent));
    return name(text);
}

Writer& Writer::boolean(bool value)
{
    m_bytes.append(char(value ? vaTrue : vaFalse));
    return *this;
}

Writer& Writer::binary(const QByteArray& bytes)
{
    m_bytes.append(char(vaBinary));
    appendLE(m_bytes, quint64(bytes.size()), 4);
    m_bytes.append(bytes);
    return *this;
}

Writer& Writer::beginList()
{
    m_bytes.append(char(vaList));
    return *this;
}

Writer& Writer::end()
{
    // The same zero byte closes a list, a property list or a component's children, so the writer
    // does not track which one is open; callers must balance them.
    m_bytes.append('\0');
    return *this;
}

Writer& Writer::raw(const QByteArray& bytes)
{
    // Appends the bytes with no tag or length, for parts of the stream that the other methods do
    // not form.
    m_bytes.append(bytes);
    return *this;
}

} // namespace rpt::delphibinary
