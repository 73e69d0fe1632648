/*
 * Parses a filter text into a tree of Nodes with a recursive-descent Parser, then evaluates that
 * tree against one row of stored values. The Parser goes from or to and to not or parentheses to a
 * single comparison, resolves each field name once through the caller's FieldResolver into a
 * FieldRef (index and type), and turns literals into Values; Filter keeps only the root. At match
 * time a Compare node turns field values into Values with fieldValue and compares them with
 * compareValues, while a Like node renders the field as text and matches it against a case-folded
 * pattern. Nesting is bounded by MaxLevels, both while recursing and in the height of each node
 * built.
 */
#include "filter.h"

#include "currency.h"
#include "error.h"
#include "shortdate.h"
#include "storage.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace ds::filter {

namespace {

// A value as the filter compares it.
struct Value {
    // The kind tells which one of the members below holds the value; the others stay at their
    // defaults.
    enum Kind { Text, Number, Date, Bool } kind = Text;
    QString text;
    double number = 0;
    qint64 date = 0;   // a moment (see storage.h)
    bool boolean = false;

    // The text form is what the fallback text comparison and the date parsing of compareValues
    // see: a number in the Float display form, a boolean as plain "True" or "False".
    QString asText() const
    {
        switch (kind) {
        case Text: return text;
        case Number: return storage::displayText(FieldType::Float, number);
        case Date: return storage::displayText(FieldType::DateTime, QVariant(date));
        case Bool: return boolean ? QStringLiteral("True") : QStringLiteral("False");
        }
        return text;
    }
};

// A null stored value becomes its type's empty value: 0, false, the moment of the zero date-time,
// or "". Integer types, Float and Currency all become a double Number, so they compare with each
// other numerically.
Value fieldValue(const FieldRef& field, const QVariant& stored)
{
    Value v;
    switch (field.type) {
    case FieldType::AutoInc: case FieldType::Integer: case FieldType::SmallInt: case FieldType::Float:
        v.kind = Value::Number;
        v.number = stored.isNull() ? 0.0 : stored.toDouble();
        break;
    case FieldType::Currency:
        v.kind = Value::Number;
        v.number = stored.isNull() ? 0.0 : stored.value<Currency>().toDouble();
        break;
    case FieldType::Boolean:
        v.kind = Value::Bool;
        v.boolean = !stored.isNull() && stored.toBool();
        break;
    case FieldType::DateTime:
        v.kind = Value::Date;
        v.date = stored.isNull() ? storage::moment(shortdate::zeroDateTime()) : stored.toLongLong();
        break;
    case FieldType::Text: case FieldType::Memo:
        v.kind = Value::Text;
        v.text = stored.toString();
        break;
    }
    return v;
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A comma is read as the decimal point, so "3,5" gives 3.5; surrounding blanks are ignored.
bool textAsNumber(const QString& text, double& out)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// The short date format is tried first, then the stored form; nothing when neither reads the text.
std::optional<qint64> textAsDate(const QString& text)
{
    QDateTime d = storage::parseShortDateTime(text);
    if (!d.isValid())
        d = storage::parseStoredDateTime(text.trimmed());
    if (!d.isValid())
        return std::nullopt;
    return storage::moment(d);
}

// The order of attempts decides the result. If either side is a date, the other side's text is
// read as a date. Otherwise, if at least one side is a number or boolean, both must read as
// numbers: Text "10" against Number 9 compares 10 with 9 and gives 1. Two texts never compare as
// numbers: "10" against "9" compares as text and gives -1. Whatever cannot be read falls through
// to the case-insensitive text comparison.
int compareValues(const Value& a, const Value& b)
{
    using K = Value::Kind;
    auto numeric = [](const Value& v, double& out) {
        switch (v.kind) {
        case K::Number: out = v.number; return true;
        case K::Bool: out = v.boolean ? 1 : 0; return true;
        case K::Text: return textAsNumber(v.text, out);
        case K::Date: return false;
        }
        return false;
    };
    if (a.kind == K::Date || b.kind == K::Date) {
        const std::optional<qint64> da = a.kind == K::Date ? a.date : textAsDate(a.asText());
        const std::optional<qint64> db = b.kind == K::Date ? b.date : textAsDate(b.asText());
        if (da && db)
            return threeWay(*da, *db);
    } else if (a.kind != K::Text || b.kind != K::Text) {
        double na = 0, nb = 0;
        if (numeric(a, na) && numeric(b, nb))
            return threeWay(na, nb);
    }
    // QString::compare may return any magnitude; it is reduced to -1, 0 or 1 like the other
    // branches.
    const int c = QString::compare(a.asText(), b.asText(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// `like` on texts already case-folded: greedy, backtracking to the last star; linear in practice.
bool matchFolded(const QString& t, const QString& p)
{
    // starP is the pattern position of the last star seen and starT the text position up to which
    // that star has absorbed characters. On a mismatch the star absorbs one more character and
    // matching resumes just after it. For "abcd" against "a*d": "a" matches, the star is recorded
    // with starT 1, then "b" and "c" mismatch "d" in turn and are absorbed, and "d" matches at the
    // end.
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        // "?" takes any one character; "*" and "%" never match themselves literally. Both strings
        // are already folded, so a plain equality suffices.
        if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] != u'%' && p[pi] == t[ti]))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) {
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // Once the text is used up only stars may remain: "ab" matches "ab*%" but not "ab?".
    while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%'))
        ++pi;
    return pi == p.size();
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// The dot counts as part of a name, so a dotted name is read as one identifier, and a keyword
// directly followed by a dot is not a keyword.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

} // namespace

// One struct serves every kind: Or and And use left and right, Not uses left only, Compare uses a,
// b and op, and Like uses a (always a field), pattern and negated.
struct Filter::Node {
    enum Kind { Or, And, Not, Compare, Like } kind = Compare;
    std::unique_ptr<Node> left, right;
    int height = 1;    // levels of the tree below and including this node
    // Compare: two operands, each a field or a literal.
    struct Operand {
        bool isField = false;
        FieldRef field;
        Value literal;
    } a, b;
    Op op = Op::Eq;
    QString pattern;   // Like, already case-folded
    bool negated = false;

    // values is indexed by each FieldRef's index and must hold an entry for every field the
    // expression names. Or and And stop as soon as the left side decides the result.
    bool eval(const QList<QVariant>& values) const
    {
        switch (kind) {
        case Or: return left->eval(values) || right->eval(values);
        case And: return left->eval(values) && right->eval(values);
        case Not: return !left->eval(values);
        case Like: {
            const QVariant& stored = values.at(a.field.index);
            // A boolean matches its plain "True"/"False", whatever language the views show.
            const QString text = (a.field.type == FieldType::Text || a.field.type == FieldType::Memo)
                                     ? stored.toString()
                                 : a.field.type == FieldType::Boolean ? storage::plainText(a.field.type, stored)
                                                                      : storage::displayText(a.field.type, stored);
            // Comparing with negated inverts the result for "not like".
            return matchFolded(text.toCaseFolded(), pattern) != negated;
        }
        case Compare: {
            // Literals were converted while parsing; field values are converted again on every
            // call.
            const Value va = a.isField ? fieldValue(a.field, values.at(a.field.index)) : a.literal;
            const Value vb = b.isField ? fieldValue(b.field, values.at(b.field.index)) : b.literal;
            const int c = compareValues(va, vb);
            switch (op) {
            case Op::Eq: return c == 0;
            case Op::Ne: return c != 0;
            case Op::Lt: return c < 0;
            case Op::Gt: return c > 0;
            case Op::Le: return c <= 0;
            case Op::Ge: return c >= 0;
            }
        }
        }
        return false;
    }
};

namespace {

// Holds references to the text and the resolver, so a Parser must not outlive either; m_pos is the
// index of the next unread character.
class Parser {
public:
    Parser(const QString& text, const FieldResolver& resolve) : m_text(text), m_resolve(resolve) {}

    std::unique_ptr<Filter::Node> parse()
    {
        auto node = parseOr();
        skipSpace();
        if (m_pos < m_text.size())
            fail(QCoreApplication::translate("ds::Filter", "unexpected \"%1\"").arg(m_text.mid(m_pos, 10)));
        return node;
    }

private:
    using NodePtr = std::unique_ptr<Filter::Node>;

    // Deeper nesting than anyone types; the limit keeps the recursive parser, evaluation and
    // destruction well inside the stack.
    static constexpr int MaxLevels = 256;

    [[noreturn]] void failTooDeep() const
    {
        throw Error(QCoreApplication::translate("ds::Filter", "Invalid filter expression: too many levels at position %1")
                        .arg(m_pos + 1));
    }

    // Counts one level of the parser's recursion while it lives.
    class Level {
    public:
        // Construction raises the depth and throws past MaxLevels; destruction lowers it again, so
        // m_depth counts only the calls still running.
        explicit Level(Parser& p) : m_parser(p)
        {
            if (++m_parser.m_depth > MaxLevels)
                m_parser.failTooDeep();
        }
        ~Level() { --m_parser.m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& m_parser;
    };

    // Without an explicit position the message points at the current one; positions are shown
    // 1-based.
    [[noreturn]] void fail(const QString& what, int at = -1) const
    {
        throw Error(QCoreApplication::translate("ds::Filter", "Invalid filter expression \"%1\": %2 at position %3")
                        .arg(m_text, what)
                        .arg((at < 0 ? m_pos : at) + 1));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Whether the keyword `word` comes next (whole word, any case); consumes it when it does.
    bool keyword(QLatin1String word)
    {
        skipSpace();
        const int end = m_pos + int(word.size());
        if (end > m_text.size())
            return false;
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && isIdentChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }

    // r is null for a Not node. The height is computed before the children are moved out of l and
    // r.
    NodePtr binary(Filter::Node::Kind kind, NodePtr l, NodePtr r) const
    {
        auto n = std::make_unique<Filter::Node>();
        n->kind = kind;
        n->height = 1 + std::max(l->height, r ? r->height : 0);
        n->left = std::move(l);
        n->right = std::move(r);
        // A long chain of "and" or "or" nests as deep as parentheses do.
        if (n->height > MaxLevels)
            failTooDeep();
        return n;
    }

    // Chains build to the left: "a or b or c" becomes Or(Or(a, b), c), and each link adds a level,
    // which binary checks.
    NodePtr parseOr()
    {
        auto node = parseAnd();
        while (keyword(QLatin1String("or")))
            node = binary(Filter::Node::Or, std::move(node), parseAnd());
        return node;
    }

    NodePtr parseAnd()
    {
        auto node = parseNot();
        while (keyword(QLatin1String("and")))
            node = binary(Filter::Node::And, std::move(node), parseNot());
        return node;
    }

    // Every "not" and every parenthesis comes back through here, so the Level counts their
    // nesting. Parentheses produce no node of their own; the inner tree is returned as it is.
    NodePtr parseNot()
    {
        skipSpace();
        const Level level(*this);
        if (keyword(QLatin1String("not")))
            return binary(Filter::Node::Not, parseNot(), nullptr);
        if (m_pos < m_text.size() && m_text[m_pos] == u'(') {
            ++m_pos;
            auto inner = parseOr();
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                fail(QCoreApplication::translate("ds::Filter", "\")\" expected"));
            ++m_pos;
            return inner;
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        auto node = std::make_unique<Filter::Node>();
        // The comma expression skips blanks and then takes the position, so a "like" error points
        // at the first character of the operand.
        const int start = (skipSpace(), m_pos);
        node->a = parseOperand();
        // On a "not" without "like", the position is put back so the message points at the "not".
        const int save = m_pos;
        bool negated = false;
        if (keyword(QLatin1String("not"))) {
            negated = true;
            if (!keyword(QLatin1String("like"))) {
                m_pos = save;
                fail(QCoreApplication::translate("ds::Filter", "\"like\" expected after \"not\""));
            }
        }
        // The pattern is case-folded once here, so evaluation has to fold only the field's text.
        if (negated || keyword(QLatin1String("like"))) {
            if (!node->a.isField)
                fail(QCoreApplication::translate("ds::Filter", "a field name must stand before \"like\""), start);
            node->kind = Filter::Node::Like;
            node->negated = negated;
            node->pattern = parsePattern().toCaseFolded();
            return node;
        }
        skipSpace();
        node->kind = Filter::Node::Compare;
        node->op = parseOperator();
        node->b = parseOperand();
        return node;
    }

    Op parseOperator()
    {
        const QStringView rest = QStringView(m_text).mid(m_pos);
        // Two-character operators come first, so "<=" is not read as "<" followed by a stray "=".
        struct { const char* text; Op op; } ops[] = {
            {"<>", Op::Ne}, {"!=", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
            {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt},
        };
        for (const auto& o : ops) {
            const QLatin1String t(o.text);
            if (rest.startsWith(t)) {
                m_pos += int(t.size());
                return o.op;
            }
        }
        // fail never returns, so no value is needed after these calls.
        if (m_pos >= m_text.size())
            fail(QCoreApplication::translate("ds::Filter", "a comparison operator expected at the end"));
        fail(QCoreApplication::translate("ds::Filter", "a comparison operator or \"like\" expected"));
    }

    // An unquoted pattern takes the rest of the expression: in "name like a* and x = 1" the
    // pattern is "a* and x = 1". Only trailing blanks are dropped; leading ones were already
    // skipped.
    QString parsePattern()
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == u'\'')
            return parseQuoted();
        // Unquoted: the pattern runs to the end of the expression.
        QString pattern = m_text.mid(m_pos);
        while (!pattern.isEmpty() && pattern.back().isSpace())
            pattern.chop(1);
        if (pattern.isEmpty())
            fail(QCoreApplication::translate("ds::Filter", "a pattern expected after \"like\""));
        m_pos = m_text.size();
        return pattern;
    }

    // A doubled quote stands for one quote, so 'O''Brien' gives O'Brien. start is where the
    // opening quote stands, so an unterminated text is reported there.
    QString parseQuoted()
    {
        const int start = m_pos++;
        QString out;
        while (true) {
            if (m_pos >= m_text.size())
                fail(QCoreApplication::translate("ds::Filter", "unterminated text"), start);
            const QChar c = m_text[m_pos++];
            if (c == u'\'') {
                if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                    out += u'\'';
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    Filter::Node::Operand parseOperand()
    {
        skipSpace();
        Filter::Node::Operand operand;
        if (m_pos >= m_text.size())
            fail(QCoreApplication::translate("ds::Filter", "a field or value expected at the end"));
        const int start = m_pos;
        const QChar c = m_text[m_pos];
        if (c == u'\'') {
            operand.literal.kind = Value::Text;
            operand.literal.text = parseQuoted();
            return operand;
        }
        // A #date# literal is read only in the short date format, unlike texts compared with
        // dates, which may also be in the stored form.
        if (c == u'#') {
            const int close = m_text.indexOf(u'#', m_pos + 1);
            if (close < 0)
                fail(QCoreApplication::translate("ds::Filter", "unterminated date"));
            const QString body = m_text.mid(m_pos + 1, close - m_pos - 1);
            const QDateTime d = storage::parseShortDateTime(body);
            if (!d.isValid())
                fail(QCoreApplication::translate("ds::Filter", "\"%1\" is not a date in the form %2").arg(body, shortdate::format()));
            operand.literal.kind = Value::Date;
            operand.literal.date = storage::moment(d);
            m_pos = close + 1;
            return operand;
        }
        // A sign or dot starts a number only when a digit or dot follows it, so "x=-5" reads -5.
        // Digits and dots are then taken together, so "1.2.3" is read whole and then refused as
        // not a number; there is no exponent form.
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && m_pos + 1 < m_text.size()
                            && (m_text[m_pos + 1].isDigit() || m_text[m_pos + 1] == u'.'))) {
            ++m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            bool ok = false;
            const double n = m_text.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                fail(QCoreApplication::translate("ds::Filter", "\"%1\" is not a number").arg(m_text.mid(start, m_pos - start)), start);
            operand.literal.kind = Value::Number;
            operand.literal.number = n;
            return operand;
        }
        QString name;
        // A bracketed name is taken verbatim, blanks included, and never read as true or false:
        // [true] names a field.
        if (c == u'[') {
            const int close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                fail(QCoreApplication::translate("ds::Filter", "\"]\" expected"));
            name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else {
            while (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
                ++m_pos;
            name = m_text.mid(start, m_pos - start);
            if (name.isEmpty())
                fail(QCoreApplication::translate("ds::Filter", "a field or value expected"));
            if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                operand.literal.kind = Value::Bool;
                // Only "true" has four letters, which tells the two words apart.
                operand.literal.boolean = name.size() == 4;
                return operand;
            }
        }
        // An unknown name is reported at the position where the operand begins.
        const auto field = m_resolve(name);
        if (!field)
            fail(QCoreApplication::translate("ds::Filter", "unknown field \"%1\"").arg(name), start);
        operand.isField = true;
        operand.field = *field;
        return operand;
    }

    const QString& m_text;
    const FieldResolver& m_resolve;
    int m_pos = 0;
    int m_depth = 0;
};

} // namespace

Filter::Filter(const QString& text, const FieldResolver& resolve)
{
    // Blank text gets its own message instead of the operand error the parser would report at the
    // end.
    if (text.trimmed().isEmpty())
        throw Error(QCoreApplication::translate("ds::Filter", "Invalid filter expression: it is empty"));
    // The Parser is a temporary and its references end with this statement; the tree keeps only
    // copied FieldRefs and literals.
    m_root = Parser(text, resolve).parse();
}

Filter::~Filter() = default;

bool Filter::matches(const QList<QVariant>& values) const
{
    return m_root->eval(values);
}

} // namespace ds::filter
