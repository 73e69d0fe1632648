/*
 * Reads and writes the Delphi text form of component streams. A Parser walks the text with one
 * position, line counter and line start. It descends recursively from parseDocument through
 * parseNode, parseProperty and parseValue, and each step consumes exactly its own piece and leaves
 * the position just after it; every error throws TemplateError with a line and column. Nested
 * constructs are counted by a scoped Level guard. Each node's and property's source text is kept
 * dedented, and write and propertyText give it back through reindent when verbatim is set;
 * otherwise formatValue rebuilds the text from the Value, two blanks deeper per nesting level.
 */
#include "report/delphistream.h"

#include "report/codec.h"
#include "report/sourceindent.h"
#include "report/wholenumber.h"

#include <QCoreApplication>


namespace rpt::delphi {

namespace {

// Characters 128..159 of Windows-1252, the code page older streams escape with #nnn.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString indentText(int n) { return QString(n, QLatin1Char(' ')); }

// Deeper nesting of objects, lists, sets and collections than any template writes; the limit
// keeps the recursive reader and writer well inside the stack.
constexpr int MaxLevels = 256;

// QChar::isLetter accepts non-ASCII letters, so names are not limited to ASCII; digits may only
// follow the first character.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

class Parser {
public:
    Parser(const QString& text, const QString& fileName) : m_text(text), m_file(fileName) {}

    Node parseDocument(QString* trailing, int* baseIndent)
    {
        // Blanks are skipped before the keyword check, so a file holding only whitespace is
        // reported as empty, not as a non-template.
        skipWs();
        if (atEnd())
            fail(QCoreApplication::translate("rpt::delphi", "The file is empty."));
        if (!atKeyword(u"object") && !atKeyword(u"inherited") && !atKeyword(u"inline"))
            fail(QCoreApplication::translate("rpt::delphi", "Not a report template: it does not begin with \"object\"."), TemplateError::Kind::NotATemplate);
        // This is the count of spaces before the first keyword on its line.
        if (baseIndent)
            *baseIndent = lineIndent(m_pos);
        Node node = parseNode();
        const QString rest = m_text.mid(m_pos);
        // Text after the final "end" that is only whitespace counts as none; any other text is
        // kept untrimmed.
        if (trailing)
            *trailing = rest.trimmed().isEmpty() ? QString() : rest;
        return node;
    }

    Value parseStandaloneValue()
    {
        skipWs();
        // Empty source gives an Empty value, the same as a property written with nothing after
        // "=".
        if (atEnd())
            return {};
        Value v = parseValue(false);
        skipWs();
        if (!atEnd())
            fail(QCoreApplication::translate("rpt::delphi", "Unexpected text after a value."));
        return v;
    }

private:
    [[noreturn]] void fail(const QString& text, TemplateError::Kind kind = TemplateError::Kind::Syntax) const
    {
        // The column is 1-based: the distance from the start of the current line, plus one.
        throw TemplateError(kind, m_file, m_line, m_pos - m_lineStart + 1, text);
    }

    // Counts one level of nesting while it lives.
    class Level {
    public:
        explicit Level(Parser& p) : m_parser(p)
        {
            // Depth equals the number of open nested constructs, so the 257th nesting fails.
            if (++m_parser.m_depth > MaxLevels)
                m_parser.fail(QCoreApplication::translate("rpt::DelphiStream", "too many levels"));
        }
        ~Level() { --m_parser.m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& m_parser;
    };

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(int ahead = 0) const
    {
        const int p = m_pos + ahead;
        // Past the end a null QChar is returned, which matches none of the characters it is
        // compared with, so lookahead needs no bounds checks.
        return p < m_text.size() ? m_text[p] : QChar();
    }

    void advance()
    {
        // Only advance updates m_line and m_lineStart, so any jump made with m_pos += n must not
        // cross a newline; the keywords skipped that way contain none. The caller must not be at
        // the end.
        if (m_text[m_pos] == QLatin1Char('\n')) {
            ++m_line;
            m_lineStart = m_pos + 1;
        }
        ++m_pos;
    }

    void skipWs()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t') || peek() == QLatin1Char('\r')
                            || peek() == QLatin1Char('\n')))
            advance();
    }

    void skipBlanks() // not across lines
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t') || peek() == QLatin1Char('\r')))
            advance();
    }

    // Only spaces are counted, not tabs, from the start of the line holding pos, whatever stands
    // between that start and pos.
    int lineIndent(int pos) const
    {
        int start = pos;
        while (start > 0 && m_text[start - 1] != QLatin1Char('\n'))
            --start;
        int n = 0;
        while (start + n < m_text.size() && m_text[start + n] == QLatin1Char(' '))
            ++n;
        return n;
    }

    bool atKeyword(QStringView word) const
    {
        if (m_text.size() - m_pos < word.size())
            return false;
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const int after = m_pos + int(word.size());
        // A keyword must not run on into a name: "endX" is not "end".
        return after >= m_text.size() || !isIdentChar(m_text[after]);
    }

    QString readIdent(bool dotted)
    {
        if (atEnd() || !isIdentStart(peek()))
            fail(QCoreApplication::translate("rpt::delphi", "A name was expected."));
        const int start = m_pos;
        // In dotted mode a dot joins only when a name start follows it: "Font.Name" is one name,
        // while "A." stops before the dot.
        while (!atEnd() && (isIdentChar(peek()) || (dotted && peek() == QLatin1Char('.') && isIdentStart(peek(1)))))
            advance();
        return m_text.mid(start, m_pos - start);
    }

    void expect(QChar c, const char* what)
    {
        skipWs();
        if (atEnd() || peek() != c)
            fail(QCoreApplication::translate("rpt::delphi", "\"%1\" was expected %2.").arg(c).arg(QLatin1String(what)));
        advance();
    }

    Node parseNode()
    {
        // The guard lives for the whole node, children included.
        const Level level(*this);
        Node node;
        node.line = m_line;
        const int start = m_pos;
        const int indent = lineIndent(m_pos);
        // The keyword is lowercased, so write emits "object", "inherited" or "inline" in lowercase
        // whatever case was read.
        node.keyword = readIdent(false).toLower();
        skipWs();
        const QString first = readIdent(true);
        skipWs();
        // "object A: TB" gives the name A and the class TB; "object TB" sets only the class.
        if (peek() == QLatin1Char(':')) {
            advance();
            skipWs();
            node.name = first;
            node.className = readIdent(true);
        } else {
            node.className = first;
        }
        // skipBlanks does not cross lines, so an index bracket counts only on the class name's
        // line. Its text is kept trimmed and is not interpreted.
        skipBlanks();
        if (peek() == QLatin1Char('[')) {
            advance();
            const int s = m_pos;
            while (!atEnd() && peek() != QLatin1Char(']') && peek() != QLatin1Char('\n'))
                advance();
            node.index = m_text.mid(s, m_pos - s).trimmed();
            expect(QLatin1Char(']'), "after the object's index");
        }
        for (;;) {
            skipWs();
            if (atEnd())
                fail(QCoreApplication::translate("rpt::delphi", "The file ends inside object \"%1\": \"end\" is missing.").arg(node.name.isEmpty() ? node.className : node.name));
            if (atKeyword(u"end")) {
                m_pos += 3;
                break;
            }
            // Children and properties may interleave here, but write emits all properties before
            // all children, so a rebuilt node does not keep this order.
            if (atKeyword(u"object") || atKeyword(u"inherited") || atKeyword(u"inline")) {
                node.children.append(parseNode());
                continue;
            }
            node.properties.append(parseProperty());
        }
        // The source runs from the keyword to the end of "end", dedented by the indentation of the
        // node's first line.
        node.source = dedent(m_text.mid(start, m_pos - start), indent);
        return node;
    }

    Property parseProperty()
    {
        Property p;
        p.line = m_line;
        // The indentation of the property's own line is what its continuation lines are dedented
        // by.
        const int indent = lineIndent(m_pos);
        if (!isIdentStart(peek()))
            fail(QCoreApplication::translate("rpt::delphi", "A property name was expected."));
        p.name = readIdent(true);
        skipBlanks();
        // The "=" must stand on the same line as the name.
        if (peek() != QLatin1Char('='))
            fail(QCoreApplication::translate("rpt::delphi", "\"=\" was expected after property \"%1\".").arg(p.name));
        advance();
        skipBlanks();
        const int start = m_pos;
        if (emptyValueFollows()) {
            // The value stays Empty, and the source is kept as it is, without dedent.
            p.source = m_text.mid(start, m_pos - start);
            return p;
        }
        p.value = parseValue(false);
        p.source = dedent(m_text.mid(start, m_pos - start), indent);
        return p;
    }

    // A property with nothing after "=" on its line, followed by the next
    // property or the end of the object: its value is empty.
    bool emptyValueFollows()
    {
        // This applies only when nothing but line end or end of text follows the "=".
        if (!atEnd() && peek() != QLatin1Char('\n'))
            return false;
        int p = m_pos;
        while (p < m_text.size() && m_text[p].isSpace())
            ++p;
        if (p >= m_text.size())
            return true;
        int q = p;
        while (q < m_text.size() && (isIdentChar(m_text[q]) || m_text[q] == QLatin1Char('.')))
            ++q;
        // If the next line does not start with a name character (for example "("), its text is
        // this property's value.
        if (q == p)
            return false;
        const QString word = m_text.mid(p, q - p).toLower();
        // With "Caption =" followed by a line "Font.Size = 8", the word is followed by "=", so
        // Caption is empty. "end" or a nested object keyword also ends an empty value.
        if (word == u"end" || word == u"object" || word == u"inherited" || word == u"inline")
            return true;
        while (q < m_text.size() && (m_text[q] == QLatin1Char(' ') || m_text[q] == QLatin1Char('\t')))
            ++q;
        // A bare identifier on the next line that has no "=" after it is taken as this property's
        // value.
        return q < m_text.size() && m_text[q] == QLatin1Char('=');
    }

    Value parseValue(bool inSet)
    {
        skipWs();
        if (atEnd())
            fail(QCoreApplication::translate("rpt::delphi", "The file ends where a value was expected."));
        const QChar c = peek();
        if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
            return parseString();
        if (c == QLatin1Char('['))
            return parseSet();
        if (c == QLatin1Char('('))
            return parseList();
        if (c == QLatin1Char('<'))
            return parseCollection();
        if (c == QLatin1Char('{'))
            return parseBinary();
        // A leading "+" is accepted as a sign, as is "-".
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('$'))
            return parseNumber(inSet);
        if (isIdentStart(c)) {
            Value v;
            v.type = Value::Type::Identifier;
            v.text = readIdent(true);
            return v;
        }
        fail(QCoreApplication::translate("rpt::delphi", "Unexpected character \"%1\".").arg(c));
    }

    Value parseNumber(bool inSet)
    {
        const int start = m_pos;
        Value v;
        v.type = Value::Type::Integer;
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+'))
            advance();
        if (peek() == QLatin1Char('$')) {
            advance();
            if (!isHex(peek()))
                fail(QCoreApplication::translate("rpt::delphi", "A hexadecimal number was expected."));
            while (!atEnd() && isHex(peek()))
                advance();
        } else {
            if (!peek().isDigit())
                fail(QCoreApplication::translate("rpt::delphi", "A number was expected."));
            while (!atEnd() && peek().isDigit())
                advance();
            // A comma counts as a decimal separator only outside sets, where it separates members:
            // "[1,2]" is two members, but "X = 1,5" is the float "1,5".
            const bool comma = !inSet && peek() == QLatin1Char(',') && peek(1).isDigit();
            if ((peek() == QLatin1Char('.') && peek(1).isDigit()) || comma) {
                v.type = Value::Type::Float;
                advance();
                while (!atEnd() && peek().isDigit())
                    advance();
            }
            // An exponent needs a digit, or a sign and a digit, after the "e". So "1e5" is a
            // float, while "1e" is caught below as malformed.
            if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E'))
                && (peek(1).isDigit() || ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
                v.type = Value::Type::Float;
                advance();
                // The two steps pass the "e" and then the sign or the first digit.
                advance();
                while (!atEnd() && peek().isDigit())
                    advance();
            }
        }
        // Single, currency and date-time values carry a one-letter suffix (38260d).
        const QChar suffix = peek().toLower();
        // The suffix counts only when no name character follows it: "12d" is a float, "12dx"
        // fails. In hex, "d" and "c" are already taken as digits.
        if ((suffix == QLatin1Char('s') || suffix == QLatin1Char('c') || suffix == QLatin1Char('d')) && !isIdentChar(peek(1))) {
            v.type = Value::Type::Float;
            advance();
        }
        if (!atEnd() && isIdentChar(peek()))
            fail(QCoreApplication::translate("rpt::delphi", "A malformed number."));
        // The text keeps the sign, "$" and suffix exactly as written.
        v.text = m_text.mid(start, m_pos - start);
        return v;
    }

    static bool isHex(QChar c)
    {
        return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    }

    Value parseString()
    {
        Value v;
        v.type = Value::Type::String;
        for (;;) {
            readStringPieces(v.text);
            // A "+" joins the next piece, possibly on the next line.
            const int save = m_pos, saveLine = m_line, saveStart = m_lineStart;
            skipWs();
            if (peek() == QLatin1Char('+')) {
                advance();
                skipWs();
                if (peek() == QLatin1Char('\'') || peek() == QLatin1Char('#'))
                    continue;
                fail(QCoreApplication::translate("rpt::delphi", "A string was expected after \"+\"."));
            }
            m_pos = save;
            m_line = saveLine;
            m_lineStart = saveStart;
            return v;
        }
    }

    // Quoted runs and #nnn characters written next to each other.
    void readStringPieces(QString& out)
    {
        bool any = false;
        for (;;) {
            if (peek() == QLatin1Char('\'')) {
                advance();
                for (;;) {
                    // A quoted run cannot span lines.
                    if (atEnd() || peek() == QLatin1Char('\n'))
                        fail(QCoreApplication::translate("rpt::delphi", "A string is not closed on its line."));
                    if (peek() == QLatin1Char('\'')) {
                        // A doubled quote stands for one quote: 'it''s' reads as it's.
                        if (peek(1) == QLatin1Char('\'')) {
                            out += QLatin1Char('\'');
                            advance();
                            advance();
                            continue;
                        }
                        advance();
                        break;
                    }
                    out += peek();
                    advance();
                }
                any = true;
            } else if (peek() == QLatin1Char('#')) {
                advance();
                bool hex = false;
                if (peek() == QLatin1Char('$')) {
                    hex = true;
                    advance();
                }
                const int s = m_pos;
                while (!atEnd() && (hex ? isHex(peek()) : peek().isDigit()))
                    advance();
                bool ok = false;
                const uint code = m_text.mid(s, m_pos - s).toUInt(&ok, hex ? 16 : 10);
                // "#$41" is hex and "#65" decimal. A "#" with no digits gives an empty number,
                // toUInt fails on it, and this error is raised.
                if (!ok || code > 0x10FFFF)
                    fail(QCoreApplication::translate("rpt::delphi", "A malformed character code after \"#\"."));
                // Codes 128..159 are mapped through the Windows-1252 table; all other codes are
                // taken as Unicode code points, and those above 0xFFFF become surrogate pairs.
                if (code >= 0x80 && code < 0xA0)
                    out += QChar(kCp1252High[code - 0x80]);
                else
                    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                any = true;
            } else {
                // Once at least one piece has been read, reading stops at the first other
                // character without consuming it.
                if (!any)
                    fail(QCoreApplication::translate("rpt::delphi", "A string was expected."));
                return;
            }
        }
    }

    Value parseSet()
    {
        const Level level(*this);
        Value v;
        v.type = Value::Type::Set;
        advance(); // [
        skipWs();
        if (peek() == QLatin1Char(']')) {
            advance();
            return v;
        }
        for (;;) {
            // Members are read with inSet true so that commas separate them; any kind of value is
            // accepted as a member.
            v.items.append(parseValue(true));
            skipWs();
            if (peek() == QLatin1Char(',')) {
                advance();
                continue;
            }
            if (peek() == QLatin1Char(']')) {
                advance();
                return v;
            }
            fail(QCoreApplication::translate("rpt::delphi", "\",\" or \"]\" was expected in a set."));
        }
    }

    Value parseList()
    {
        const Level level(*this);
        Value v;
        v.type = Value::Type::List;
        advance(); // (
        for (;;) {
            skipWs();
            if (atEnd())
                fail(QCoreApplication::translate("rpt::delphi", "The file ends inside a list: \")\" is missing."));
            if (peek() == QLatin1Char(')')) {
                advance();
                return v;
            }
            // List items need no separator, only whitespace; a list spanning lines "(", "'a'",
            // "'b')" holds two strings.
            v.items.append(parseValue(false));
        }
    }

    Value parseCollection()
    {
        const Level level(*this);
        Value v;
        v.type = Value::Type::Collection;
        advance(); // <
        for (;;) {
            skipWs();
            if (atEnd())
                fail(QCoreApplication::translate("rpt::delphi", "The file ends inside a collection: \">\" is missing."));
            if (peek() == QLatin1Char('>')) {
                advance();
                return v;
            }
            // A collection holds only "item ... end" blocks, and each block holds only properties,
            // never nested objects.
            if (!atKeyword(u"item"))
                fail(QCoreApplication::translate("rpt::delphi", "\"item\" was expected in a collection."));
            CollectionItem item;
            item.line = m_line;
            m_pos += 4;
            skipBlanks();
            if (peek() == QLatin1Char('[')) {
                advance();
                const int s = m_pos;
                while (!atEnd() && peek() != QLatin1Char(']') && peek() != QLatin1Char('\n'))
                    advance();
                item.index = m_text.mid(s, m_pos - s).trimmed();
                expect(QLatin1Char(']'), "after the item's index");
            }
            for (;;) {
                skipWs();
                if (atEnd())
                    fail(QCoreApplication::translate("rpt::delphi", "The file ends inside a collection item: \"end\" is missing."));
                if (atKeyword(u"end")) {
                    m_pos += 3;
                    break;
                }
                item.properties.append(parseProperty());
            }
            v.collection.append(item);
        }
    }

    Value parseBinary()
    {
        Value v;
        v.type = Value::Type::Binary;
        advance(); // {
        QByteArray hex;
        for (;;) {
            skipWs();
            if (atEnd())
                fail(QCoreApplication::translate("rpt::delphi", "The file ends inside binary data: \"}\" is missing."));
            if (peek() == QLatin1Char('}')) {
                advance();
                break;
            }
            // Whitespace, newlines included, may fall between digits, but any character other than
            // a hex digit fails.
            if (!isHex(peek()))
                fail(QCoreApplication::translate("rpt::delphi", "Binary data may hold only hexadecimal digits."));
            hex += char(peek().unicode());
            advance();
        }
        // "{ABC}" fails here, because the bytes are read two hex digits at a time.
        if (hex.size() % 2)
            fail(QCoreApplication::translate("rpt::delphi", "Binary data has an odd number of hexadecimal digits."));
        v.bytes = QByteArray::fromHex(hex);
        return v;
    }

    // This is a reference, so the QString given to the constructor must outlive the parser; parse
    // and parseValue use their caller's argument.
    const QString& m_text;
    QString m_file;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = 0;
    int m_depth = 0;
};

QString propertyText(const Property& p, int indent)
{
    QString s = indentText(indent) + p.name + QStringLiteral(" = ");
    // A verbatim property writes its kept source, reindented; any other property is rebuilt from
    // its value.
    s += p.verbatim ? reindent(p.source, indent) : formatValue(p.value, indent);
    return s;
}

} // namespace

// ---- Value -------------------------------------------------------------------

Value Value::integer(qint64 v)
{
    Value r;
    r.type = Type::Integer;
    r.text = QString::number(v);
    return r;
}

Value Value::number(const QString& literal)
{
    Value r;
    // The kind is judged from the literal's look: a ".", a "," or an "E" makes it a float.
    r.type = literal.contains(QLatin1Char('.')) || literal.contains(QLatin1Char(',')) || literal.contains(QLatin1Char('E'), Qt::CaseInsensitive)
        ? Type::Float
        : Type::Integer;
    // Hex is forced to integer because hex digits include E: "$1E" would otherwise count as a
    // float.
    if (literal.startsWith(QLatin1Char('$')) || literal.startsWith(QLatin1String("-$")))
        r.type = Type::Integer;
    r.text = literal;
    return r;
}

Value Value::identifier(const QString& name)
{
    Value r;
    r.type = Type::Identifier;
    r.text = name;
    return r;
}

Value Value::string(const QString& s)
{
    Value r;
    r.type = Type::String;
    r.text = s;
    return r;
}

Value Value::set(const QStringList& members)
{
    Value r;
    r.type = Type::Set;
    for (const QString& m : members)
        r.items.append(identifier(m));
    return r;
}

Value Value::strings(const QStringList& lines)
{
    Value r;
    r.type = Type::List;
    for (const QString& l : lines)
        r.items.append(string(l));
    return r;
}

Value Value::binary(const QByteArray& data)
{
    Value r;
    r.type = Type::Binary;
    r.bytes = data;
    return r;
}

double Value::toDouble(bool* ok) const
{
    if (type == Type::Integer) {
        bool good = false;
        const qint64 i = toInteger(&good);
        if (ok)
            *ok = good;
        return double(i);
    }
    if (type != Type::Float) {
        if (ok)
            *ok = false;
        return 0;
    }
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // A trailing letter other than "e" is dropped as a suffix, so "38260d" gives 38260 and "1,5"
    // gives 1.5. Integers go through toInteger, so "$FF" gives 255.0.
    if (!t.isEmpty() && t.back().isLetter() && t.back().toLower() != QLatin1Char('e'))
        t.chop(1);
    return t.toDouble(ok);
}

qint64 Value::toInteger(bool* ok) const
{
    if (type == Type::Float) {
        bool good = false;
        const double d = toDouble(&good);
        if (ok)
            *ok = good && fitsWhole(d);
        return roundedWhole(d);
    }
    if (type != Type::Integer) {
        if (ok)
            *ok = false;
        return 0;
    }
    QString t = text;
    bool negative = false;
    // The sign is removed before the hex check, so "-$10" gives -16.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        // Delphi writes 32-bit values such as colours as unsigned hex.
        v = qint64(t.mid(1).toULongLong(ok, 16));
    } else {
        v = t.toLongLong(ok);
    }
    return negative ? -v : v;
}

QStringList Value::setMembers() const
{
    QStringList r;
    // Each member's text is returned as written, whether it is an identifier or another kind of
    // value.
    for (const Value& v : items)
        r.append(v.text);
    return r;
}

QStringList Value::stringItems() const
{
    QStringList r;
    for (const Value& v : items)
        r.append(v.text);
    return r;
}

Property Property::make(const QString& name, const Value& value)
{
    Property p;
    p.name = name;
    p.value = value;
    return p;
}

Property Property::raw(const QString& name, const QString& source)
{
    Property p;
    p.name = name;
    p.source = source;
    p.verbatim = true;
    return p;
}

const Property* Node::property(const QString& propertyName) const
{
    // Only the first property that matches is returned; later duplicates are never seen here.
    for (const Property& p : properties)
        if (p.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// ---- reading -----------------------------------------------------------------

Node parse(const QString& text, const QString& fileName, QString* trailing, int* baseIndent)
{
    Parser parser(text, fileName);
    return parser.parseDocument(trailing, baseIndent);
}

Value parseValue(const QString& source)
{
    Parser parser(source, QString());
    return parser.parseStandaloneValue();
}

// ---- writing -----------------------------------------------------------------

QString formatString(const QString& s, int indent)
{
    if (s.isEmpty())
        return QStringLiteral("''");
    // Working on code points makes a surrogate pair one character, which is written as one #nnn.
    const QList<uint> chars = s.toUcs4();
    const qsizetype length = chars.size();
    const QString continuation = QLatin1Char('\n') + indentText(indent + 2);
    // Only printable ASCII other than the quote goes into quoted runs, so quotes are written as
    // #39 and no doubling is needed: "it's" becomes 'it'#39's'.
    auto plain = [](uint c) { return c >= 32 && c < 127 && c != '\''; };
    QString out;
    // A string longer than 64 code points starts on a continuation line two blanks deeper than
    // indent.
    if (length > 64)
        out += continuation;
    qsizetype i = 0, pieceStart = 0;
    while (i < length) {
        bool lineBreak = false;
        if (plain(chars[i])) {
            out += QLatin1Char('\'');
            while (i < length && plain(chars[i]) && (i - pieceStart) < 64) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1);
                ++i;
            }
            out += QLatin1Char('\'');
        } else {
            out += QLatin1Char('#') + QString::number(chars[i]);
            ++i;
        }
        // A piece is broken after 64 code points counted from pieceStart, #nnn characters
        // included. A 130-character plain string gives 'x64' +, 'x64' + and then a final piece of
        // 2.
        if (i - pieceStart >= 64)
            lineBreak = true;
        if (lineBreak && i < length) {
            out += QStringLiteral(" +") + continuation;
            pieceStart = i;
        }
    }
    return out;
}

QString formatValue(const Value& value, int indent)
{
    switch (value.type) {
    case Value::Type::Empty:
        return {};
    case Value::Type::Integer:
    case Value::Type::Float:
    case Value::Type::Identifier:
        return value.text;
    case Value::Type::String:
        return formatString(value.text, indent);
    case Value::Type::Set: {
        QStringList members;
        for (const Value& v : value.items)
            members.append(formatValue(v, indent));
        return QLatin1Char('[') + members.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Value::Type::List: {
        QString out = QStringLiteral("(");
        for (const Value& v : value.items)
            out += QLatin1Char('\n') + indentText(indent + 2) + formatValue(v, indent + 2);
        return out + QLatin1Char(')');
    }
    case Value::Type::Collection: {
        QString out = QStringLiteral("<");
        for (const CollectionItem& item : value.collection) {
            out += QLatin1Char('\n') + indentText(indent + 2) + QStringLiteral("item");
            if (!item.index.isEmpty())
                out += QStringLiteral(" [") + item.index + QLatin1Char(']');
            for (const Property& p : item.properties)
                out += QLatin1Char('\n') + propertyText(p, indent + 4);
            out += QLatin1Char('\n') + indentText(indent + 2) + QStringLiteral("end");
        }
        return out + QLatin1Char('>');
    }
    case Value::Type::Binary: {
        QString out = QStringLiteral("{");
        // The digits are uppercase, 64 per line, which is 32 bytes.
        const QByteArray hex = value.bytes.toHex().toUpper();
        for (qsizetype i = 0; i < hex.size(); i += 64)
            out += QLatin1Char('\n') + indentText(indent + 2) + QString::fromLatin1(hex.mid(i, 64));
        return out + QLatin1Char('}');
    }
    }
    // This is reached only for a type value outside the enumerators.
    return {};
}

QString write(const Node& node, int indent)
{
    const QString pad = indentText(indent);
    if (node.verbatim)
        return pad + reindent(node.source, indent) + QLatin1Char('\n');
    QString out = pad + node.keyword + QLatin1Char(' ');
    out += node.name.isEmpty() ? node.className : node.name + QStringLiteral(": ") + node.className;
    if (!node.index.isEmpty())
        out += QStringLiteral(" [") + node.index + QLatin1Char(']');
    out += QLatin1Char('\n');
    // All properties are written before any child, so a node that interleaved them is written in a
    // different order.
    for (const Property& p : node.properties)
        out += propertyText(p, indent + 2) + QLatin1Char('\n');
    for (const Node& child : node.children)
        out += write(child, indent + 2);
    out += pad + QStringLiteral("end\n");
    return out;
}

} // namespace rpt::delphi
