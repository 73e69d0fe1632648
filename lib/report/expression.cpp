/*
 * Parses the report's expression language into a syntax tree and evaluates that tree against an
 * EvalScope. It also splits template text into literal pieces and bracketed expressions. The
 * Parser reads one token ahead and builds nodes by recursive descent, from "or" down to primaries,
 * limiting both recursion depth and tree height. Evaluation resolves a name at its first use and
 * caches the result in the node's mutable fields, so a tree reuses that first binding for later
 * scopes. TextTemplate::compile turns each "[...]" part into a shared Expression with an optional
 * mask or display format. TextTemplate::evaluate joins the literal text with the formatted values
 * and re-throws errors naming the bracket that failed.
 */
#include "expression.h"

#include "bracketformat.h"
#include "datainterface.h"
#include "displayformat.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace rpt {

// ---------------------------------------------------------------------------------------------
// Syntax tree

struct ExprNode {
    // Kind decides which members a node uses. Literal uses the literal; Name and DataSetMethod use
    // the parts; Call, Unary and Binary use op and args; Aggregate uses the aggregate, with its
    // one argument, if any, in args.
    enum class Kind { Literal,
                      Name,
                      DataSetMethod,
                      Call,
                      Aggregate,
                      Unary,
                      Binary };
    // Unbound until nameValue first calls bindName on a Name node; after that it records whether
    // the name is a data set field, a scope variable or a system value.
    enum class Binding { Unbound,
                         Field,
                         Variable,
                         System };

    Kind kind = Kind::Literal;
    Value literal;
    QStringList parts; // Name: the dotted parts; DataSetMethod: dataset parts
    QString op;        // Unary/Binary operator, Call/DataSetMethod function name (lower case)
    // The node owns its children. Binary nodes have two, Unary nodes one, Aggregate nodes at most
    // one, and Call and DataSetMethod nodes as many as the text gave.
    std::vector<std::unique_ptr<ExprNode>> args;
    AggregateCall aggregate; // Aggregate
    // Set by checkHeight from the children's heights; a leaf keeps 1.
    int height = 1;          // levels of the tree below and including this node

    // Name resolution, done at the first evaluation and kept: the data sets and variables of
    // a report do not change while it is prepared.
    mutable Binding binding = Binding::Unbound;
    // For a Field binding and for DataSetMethod nodes, the data set found in the scope at first
    // evaluation; the node does not own it.
    mutable DataSet* dataSet = nullptr;
    // The lower-cased name for a System binding, the name as written (possibly the whole dotted
    // text) for a Variable, and the field name for a Field.
    mutable QString boundName;
};

namespace {

using NodePtr = std::unique_ptr<ExprNode>;

// Deeper nesting than any template writes; the limit keeps the recursive parser, evaluator and
// destructor well inside the stack.
constexpr int MaxLevels = 256;

// pos is the index where the token starts. A String token holds the content without quotes and
// with doubled quotes already collapsed; a Quoted token holds the text between double quotes.
struct Token {
    enum class Type { End,
                      Number,
                      String,
                      Quoted,
                      Ident,
                      Op };
    Type type = Type::End;
    QString text;
    int pos = 0;
};

// An identifier cannot start with a digit, because advance tries numbers first: "2x" lexes as the
// number 2 followed by the identifier x.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// Names in any alphabet: letters, digits, combining marks (Arabic vowel signs) and the
// zero-width joiners of Persian words.
bool isIdentChar(QChar c)
{
    // '#' may appear inside a name but not at its start, since isIdentStart does not accept it.
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c.isMark() || c == QChar(0x200C) || c == QChar(0x200D);
}

// Precedence from loosest to tightest: or, and, not, comparisons, + and -, then *, /, div and mod,
// then prefix signs, then primaries. Binary levels loop, so "a - b - c" groups as (a - b) - c. The
// constructor reads the first token, so m_tok always holds the next unread token.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    // The whole text must be used: "1 2" parses 1 and then fails on the leftover '2'. The root's
    // height is checked again because parentheses can return an inner tree unchanged.
    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        checkHeight(n.get());
        if (m_tok.type != Token::Type::End)
            fail(QCoreApplication::translate("rpt::Expression", "unexpected '%1'").arg(m_tok.text));
        return n;
    }

private:
    // Every syntax error quotes the whole source text; evaluateSegment relies on that to avoid
    // naming the bracket a second time.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ExpressionError(QCoreApplication::translate("rpt::Expression", "Syntax error in expression '%1': %2").arg(m_text, what));
    }

    // Counts one level of the parser's recursion while it lives.
    class Level {
    public:
        // Counts nested parentheses, angle-bracket names, calls and prefix operators. Binary
        // chains are loops in the parser, so checkHeight limits them instead.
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

    [[noreturn]] void failTooDeep() const
    {
        // Only the first 60 characters are shown, since text deep enough to fail here is usually
        // very long.
        const QString shown = m_text.size() > 60 ? m_text.left(60) + QStringLiteral("...") : m_text;
        throw ExpressionError(QCoreApplication::translate("rpt::Expression", "Syntax error in expression '%1': %2")
                                  .arg(shown, QCoreApplication::translate("rpt::Expression", "too many levels")));
    }

    // A node's height from its children's; a tree taller than the limit is refused (a long
    // chain of operators nests as deep as parentheses do).
    void checkHeight(ExprNode* n) const
    {
        // Only direct children are read, because each child's height was set when it was built.
        // For example, children of heights 3 and 1 give this node height 4.
        for (const auto& a : n->args)
            if (a)
                n->height = std::max(n->height, a->height + 1);
        if (n->height > MaxLevels)
            failTooDeep();
    }

    // Skips white space and reads one token starting at m_pos. At the end of the text it leaves an
    // End token whose pos is the text length, and repeated calls keep returning End.
    void advance()
    {
        const QString& s = m_text;
        while (m_pos < s.size() && s[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = m_pos;
        if (m_pos >= s.size())
            return;
        const QChar c = s[m_pos];
        if (c.isDigit()) {
            int start = m_pos;
            while (m_pos < s.size() && s[m_pos].isDigit())
                ++m_pos;
            // A dot joins the number only when a digit follows, so "12." gives the number 12 and
            // then the operator '.'. There is no exponent form and no leading-dot form.
            if (m_pos + 1 < s.size() && s[m_pos] == u'.' && s[m_pos + 1].isDigit()) {
                ++m_pos;
                while (m_pos < s.size() && s[m_pos].isDigit())
                    ++m_pos;
            }
            m_tok = {Token::Type::Number, s.mid(start, m_pos - start), start};
            return;
        }
        if (c == u'\'') {
            // Pascal string: '' inside stands for one quote.
            QString v;
            // Scans from just past the opening quote. For 'it''s' the token text is it's, and
            // m_pos ends just after the closing quote.
            int i = m_pos + 1;
            for (;;) {
                if (i >= s.size())
                    fail(QCoreApplication::translate("rpt::Expression", "unterminated string"));
                if (s[i] == u'\'') {
                    if (i + 1 < s.size() && s[i + 1] == u'\'') {
                        v += u'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                v += s[i++];
            }
            m_tok = {Token::Type::String, v, m_pos};
            m_pos = i + 1;
            return;
        }
        if (c == u'"') {
            // Double-quoted names have no escape: the first following '"' closes them.
            const int end = s.indexOf(u'"', m_pos + 1);
            if (end < 0)
                fail(QCoreApplication::translate("rpt::Expression", "unterminated quoted name"));
            m_tok = {Token::Type::Quoted, s.mid(m_pos + 1, end - m_pos - 1), m_pos};
            m_pos = end + 1;
            return;
        }
        if (isIdentStart(c)) {
            int start = m_pos;
            while (m_pos < s.size() && isIdentChar(s[m_pos]))
                ++m_pos;
            m_tok = {Token::Type::Ident, s.mid(start, m_pos - start), start};
            return;
        }
        // Two-character operators are tried before single characters, so "<=" is one token rather
        // than '<' followed by '='. Any other character, including '.', ',', '(' and unknown
        // symbols, becomes a one-character Op that the grammar accepts or rejects.
        static const char* const twoChar[] = {"<>", "<=", ">=", "==", "!=", "&&", "||"};
        for (const char* op : twoChar) {
            if (s.mid(m_pos, 2) == QLatin1String(op)) {
                m_tok = {Token::Type::Op, QString::fromLatin1(op), m_pos};
                m_pos += 2;
                return;
            }
        }
        m_tok = {Token::Type::Op, QString(c), m_pos};
        ++m_pos;
    }

    bool isOp(const char* op) const { return m_tok.type == Token::Type::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char* w) const
    {
        // Keywords such as or, and, not, div, mod, true and false are identifiers compared without
        // regard to case, so OR, Or and or all match.
        return m_tok.type == Token::Type::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char* op)
    {
        if (!isOp(op))
            fail(QCoreApplication::translate("rpt::Expression", "'%1' expected").arg(QLatin1String(op)));
        advance();
    }

    // Each new operator node has its height checked, because a chain such as 1+1+...+1 is parsed
    // by a loop but builds a left-leaning tree as tall as the chain.
    NodePtr binary(const QString& op, NodePtr l, NodePtr r) const
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        checkHeight(n.get());
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // Both spellings produce op "or", so evaluation tests only one string; parseAnd does the
        // same for "and".
        while (isWord("or") || isOp("||")) {
            advance();
            l = binary(QStringLiteral("or"), std::move(l), parseAnd());
        }
        return l;
    }

    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isWord("and") || isOp("&&")) {
            advance();
            l = binary(QStringLiteral("and"), std::move(l), parseNot());
        }
        return l;
    }

    NodePtr parseNot()
    {
        // not binds more loosely than comparisons, so "not a = b" means not (a = b), and "not not
        // x" nests through recursion.
        if (isWord("not")) {
            const Level level(*this);
            advance();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = QStringLiteral("not");
            n->args.push_back(parseNot());
            checkHeight(n.get());
            return n;
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr l = parseAdditive();
        for (;;) {
            QString op;
            // '==' is stored as '=' and '!=' as '<>'. Comparisons loop like the other levels, so
            // "a < b < c" compares the boolean of a < b with c.
            if (isOp("=") || isOp("==")) op = QStringLiteral("=");
            else if (isOp("<>") || isOp("!=")) op = QStringLiteral("<>");
            else if (isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) op = m_tok.text;
            else break;
            advance();
            l = binary(op, std::move(l), parseAdditive());
        }
        return l;
    }

    NodePtr parseAdditive()
    {
        NodePtr l = parseMultiplicative();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            advance();
            l = binary(op, std::move(l), parseMultiplicative());
        }
        return l;
    }

    NodePtr parseMultiplicative()
    {
        NodePtr l = parseUnary();
        for (;;) {
            QString op;
            // '/' always divides as real numbers, while div and mod work on the integer parts of
            // their operands.
            if (isOp("*") || isOp("/")) op = m_tok.text;
            else if (isWord("div")) op = QStringLiteral("div");
            else if (isWord("mod")) op = QStringLiteral("mod");
            else break;
            advance();
            l = binary(op, std::move(l), parseUnary());
        }
        return l;
    }

    NodePtr parseUnary()
    {
        // Signs nest through recursion, so "--5" is -(-5), and each sign counts toward MaxLevels.
        if (isOp("-") || isOp("+")) {
            const Level level(*this);
            const QString op = m_tok.text;
            advance();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = op;
            n->args.push_back(parseUnary());
            checkHeight(n.get());
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        auto n = std::make_unique<ExprNode>();
        switch (m_tok.type) {
        case Token::Type::End:
            fail(QCoreApplication::translate("rpt::Expression", "unexpected end"));
        case Token::Type::Number: {
            const QString t = m_tok.text;
            advance();
            // Without a dot, "42" gives an integer, and digits too long for 64 bits fall back to a
            // real. With at most four decimals, as in "3.25", the literal is an exact decimal;
            // with more, as in "1.23456", it is a real.
            const int dot = t.indexOf(u'.');
            if (dot < 0) {
                bool ok = false;
                const qint64 i = t.toLongLong(&ok);
                n->literal = ok ? Value::integer(i) : Value::real(t.toDouble());
            } else if (t.size() - dot - 1 <= 4) {
                // Going through text lets exactDecimal read the digits exactly, so "3.25" becomes
                // 32500 ten-thousandths rather than a rounded double.
                n->literal = Value::text(t); // exact decimal through its text
                n->literal = Value::decimal(*n->literal.exactDecimal());
            } else {
                n->literal = Value::real(t.toDouble());
            }
            return n;
        }
        case Token::Type::String:
        case Token::Type::Quoted:
            // Outside a dotted name, a double-quoted token is plain text, just like a
            // single-quoted string.
            n->literal = Value::text(m_tok.text);
            advance();
            return n;
        case Token::Type::Op:
            if (isOp("(")) {
                const Level level(*this);
                advance();
                NodePtr inner = parseOr();
                expectOp(")");
                return inner;
            }
            // In operand position '<' opens a name, as in "<Total> > 0". After an operand, the
            // comparison level has already consumed a '<' as an operator.
            if (isOp("<")) {
                // <Name> as templates write variables and fields inside expressions.
                const Level level(*this);
                advance();
                NodePtr inner = parseName();
                expectOp(">");
                return inner;
            }
            fail(QCoreApplication::translate("rpt::Expression", "unexpected '%1'").arg(m_tok.text));
        case Token::Type::Ident:
            // true and false are literals only here, in any letter case; in every other position
            // they are ordinary identifiers.
            if (isWord("true") || isWord("false")) {
                n->literal = Value::boolean(isWord("true"));
                advance();
                return n;
            }
            return parseName();
        }
        fail(QCoreApplication::translate("rpt::Expression", "unexpected input"));
    }

    // Reads an identifier followed by any number of ".part" pieces, where a part may be quoted, as
    // in Orders."Unit Price". A following '(' turns the name into a call.
    NodePtr parseName()
    {
        if (m_tok.type != Token::Type::Ident)
            fail(QCoreApplication::translate("rpt::Expression", "name expected"));
        QStringList parts{m_tok.text};
        advance();
        while (isOp(".")) {
            advance();
            if (m_tok.type != Token::Type::Ident && m_tok.type != Token::Type::Quoted)
                fail(QCoreApplication::translate("rpt::Expression", "name expected after '.'"));
            parts.append(m_tok.text);
            advance();
        }
        auto n = std::make_unique<ExprNode>();
        if (!isOp("(")) {
            n->kind = ExprNode::Kind::Name;
            n->parts = parts;
            return n;
        }
        const Level level(*this);
        advance();
        std::vector<NodePtr> args;
        if (!isOp(")")) {
            args.push_back(parseOr());
            while (isOp(",")) {
                advance();
                args.push_back(parseOr());
            }
        }
        expectOp(")");
        // The function name is lower-cased, so calls match regardless of case. A dotted call such
        // as Orders.LineNo() becomes a DataSetMethod on the data set "Orders".
        const QString function = parts.last().toLower();
        if (parts.size() > 1) {
            n->kind = ExprNode::Kind::DataSetMethod;
            n->op = function;
            parts.removeLast();
            n->parts = parts;
            n->args = std::move(args);
            checkHeight(n.get());
            return n;
        }
        // Only these five names become Aggregate nodes. Any other single-part call becomes a Call
        // that is looked up at evaluation, so an unknown function fails then rather than at parse
        // time.
        static const QHash<QString, AggregateCall::Function> aggregates{
            {QStringLiteral("sum"), AggregateCall::Function::Sum},
            {QStringLiteral("count"), AggregateCall::Function::Count},
            {QStringLiteral("avg"), AggregateCall::Function::Avg},
            {QStringLiteral("min"), AggregateCall::Function::Min},
            {QStringLiteral("max"), AggregateCall::Function::Max}};
        if (aggregates.contains(function)) {
            n->kind = ExprNode::Kind::Aggregate;
            n->aggregate.function = aggregates.value(function);
            // COUNT(Band) names only the band; the other forms are (expr[, Band[, flags]]).
            std::size_t bandArg = 1;
            // COUNT(MasterData1) and COUNT(MasterData1, 1) take the band from args[0] and have no
            // argument. SUM(Qty, MasterData1, 2) takes the band from args[1] and the flags from
            // args[2]. COUNT(Orders.Id) has a dotted name, so it stays the counted argument.
            if (n->aggregate.function == AggregateCall::Function::Count && (args.size() == 1 || args.size() == 2)
                && args[0]->kind == ExprNode::Kind::Name && args[0]->parts.size() == 1)
                bandArg = 0;
            if (args.size() > bandArg) {
                if (args[bandArg]->kind != ExprNode::Kind::Name || args[bandArg]->parts.size() != 1)
                    fail(QCoreApplication::translate("rpt::Expression", "band name expected in %1").arg(parts.last()));
                n->aggregate.bandName = args[bandArg]->parts.first();
            }
            if (args.size() > bandArg + 1) {
                // Flags come from the node's literal member, which only literal nodes fill. Bit 1
                // sets countInvisible and bit 2 sets runningTotal, so 3 sets both.
                const qint64 flags = qint64(args[bandArg + 1]->literal.toDouble());
                n->aggregate.countInvisible = flags & 1;
                n->aggregate.runningTotal = flags & 2;
            }
            // The argument moves into the node's own args so the tree owns it. Without an
            // argument, only COUNT is accepted.
            if (bandArg == 1 && !args.empty())
                n->args.push_back(std::move(args[0]));
            else if (n->aggregate.function != AggregateCall::Function::Count)
                fail(QCoreApplication::translate("rpt::Expression", "%1 needs an argument").arg(parts.last()));
            // Points into n->args; it stays valid while the node lives, because moving a
            // unique_ptr does not move the node it holds.
            n->aggregate.argument = n->args.empty() ? nullptr : n->args.front().get();
            checkHeight(n.get());
            return n;
        }
        n->kind = ExprNode::Kind::Call;
        n->op = function;
        n->parts = parts;
        n->args = std::move(args);
        checkHeight(n.get());
        return n;
    }

    QString m_text;
    // Index of the next unread character in m_text; m_depth counts the Level objects currently
    // alive.
    int m_pos = 0;
    int m_depth = 0;
    Token m_tok;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

[[noreturn]] void evalFail(const QString& message) { throw ExpressionError(message); }

Value evalNode(const ExprNode* n, EvalScope& scope);

// A single name tries scope variables before system values, so a variable hides a system value of
// the same name; system names are matched lower-cased. A dotted name splits before its last part:
// "Orders.Items.Price" looks up data set "Orders.Items" and field "Price". Without that data set,
// the whole dotted text may still name a variable.
void bindName(const ExprNode* n, EvalScope& scope)
{
    if (n->parts.size() == 1) {
        const QString name = n->parts.first();
        if (scope.variable(name)) {
            n->binding = ExprNode::Binding::Variable;
            n->boundName = name;
            return;
        }
        if (scope.systemValue(name.toLower())) {
            n->binding = ExprNode::Binding::System;
            n->boundName = name.toLower();
            return;
        }
        evalFail(QCoreApplication::translate("rpt::Expression", "Unknown variable '%1'").arg(name));
    }
    const QString dataSetName = QStringList(n->parts.mid(0, n->parts.size() - 1)).join(u'.');
    const QString field = n->parts.last();
    DataSet* ds = scope.findDataSet(dataSetName);
    if (!ds) {
        const QString whole = n->parts.join(u'.');
        if (scope.variable(whole)) {
            n->binding = ExprNode::Binding::Variable;
            n->boundName = whole;
            return;
        }
        evalFail(QCoreApplication::translate("rpt::Expression", "Unknown dataset '%1'").arg(dataSetName));
    }
    if (!ds->hasField(field))
        evalFail(QCoreApplication::translate("rpt::Expression", "Field '%1' not found in dataset '%2'").arg(field, dataSetName));
    n->binding = ExprNode::Binding::Field;
    n->dataSet = ds;
    n->boundName = field;
}

// Binds on first use and reuses the binding afterwards. A DataError from the data set is re-thrown
// as an ExpressionError with the same message. A bound variable or system value that the scope no
// longer has reads as a null Value.
Value nameValue(const ExprNode* n, EvalScope& scope)
{
    if (n->binding == ExprNode::Binding::Unbound)
        bindName(n, scope);
    switch (n->binding) {
    case ExprNode::Binding::Field:
        try {
            return Value::fromVariant(n->dataSet->value(n->boundName));
        } catch (const DataError& e) {
            evalFail(e.message());
        }
    case ExprNode::Binding::Variable:
        return scope.variable(n->boundName).value_or(Value());
    case ExprNode::Binding::System:
        return scope.systemValue(n->boundName).value_or(Value());
    case ExprNode::Binding::Unbound:
        break;
    }
    return {};
}

// Both sides exact (integers, decimals, decimal text): their ten-thousandths.
bool exactPair(const Value& a, const Value& b, qint64& x, qint64& y)
{
    // A double on either side forces the inexact path, even when its value is whole.
    if (a.type() == Value::Type::Double || b.type() == Value::Type::Double)
        return false;
    auto ea = a.exactDecimal();
    auto eb = b.exactDecimal();
    if (!ea || !eb)
        return false;
    x = *ea;
    y = *eb;
    return true;
}

bool isTextual(const Value& v) { return v.type() == Value::Type::Text; }

Value numberOrFail(const Value& v, const QString& op)
{
    if (!v.number())
        evalFail(QCoreApplication::translate("rpt::Expression", "Operator '%1' needs numbers, got '%2'").arg(op, v.toText()));
    return v;
}

[[noreturn]] void integerOverflow(const QString& op, const Value& a, const Value& b)
{
    evalFail(QCoreApplication::translate("rpt::Expression", "Integer overflow: %1 %2 %3 is outside the range of whole numbers")
                 .arg(a.toText(), op, b.toText()));
}

[[noreturn]] void outOfRange(const QString& where, const Value& v)
{
    evalFail(QCoreApplication::translate("rpt::Expression", "%1: %2 is outside the range of whole numbers").arg(where, v.toText()));
}

// An operand of div and mod: its integer part, which must fit a 64-bit integer.
qint64 integerOperand(const QString& op, const Value& v)
{
    // Integers pass through as they are. Anything else goes through a double, so 7.9 gives 7, and
    // a value that does not fit 64 bits fails.
    if (v.type() == Value::Type::Integer)
        return v.rawInt();
    const auto i = truncatedInteger(v.toDouble());
    if (!i)
        outOfRange(op, v);
    return *i;
}

// A whole-number argument of a function that takes an int; nothing when it does not fit.
std::optional<int> intArgument(const Value& v)
{
    // For example, 12.7 gives 12, while values beyond the int range, or those truncatedInteger
    // rejects, give nothing, so callers can fail with their own message.
    const auto i = truncatedInteger(v.toDouble());
    if (!i || *i < INT_MIN || *i > INT_MAX)
        return std::nullopt;
    return int(*i);
}

// A position or length for Copy: far beyond any text is as good as the text's end.
qint64 textIndex(double d)
{
    // NaN counts as position 0, and any value, infinities included, is clamped to ±1e15 before the
    // cast, so the qint64 conversion stays in range.
    if (std::isnan(d))
        return 0;
    return qint64(std::clamp(d, -1e15, 1e15));
}

// Text concatenation and date arithmetic are handled before the numeric checks. Integer + - * fail
// on 64-bit overflow. Exact decimals stay exact while they fit, other numbers use doubles, and '/'
// always gives a real.
Value arithmetic(const QString& op, const Value& a, const Value& b)
{
    // 'Total: ' + 5 gives "Total: 5", while '2.50' + 1 adds as numbers because that text is
    // numeric. Two nulls add up to null.
    if (op == u'+') {
        if (a.isNull() && b.isNull())
            return {};
        // Text joins text; numbers held as decimal text (money) add up as numbers.
        if ((isTextual(a) && !a.number()) || (isTextual(b) && !b.number()))
            return Value::text(a.toText() + b.toText());
        // A date or date-time plus a number shifts it by that amount in the Value's double form
        // and gives a date-time. A number plus a date does not take this path.
        if (a.isTemporal() && b.isNumber())
            return Value::dateTime(Value::real(a.toDouble() + b.toDouble()).toDateTime());
    }
    // Two temporal values subtract to a plain real: their distance in the same double units.
    if (op == u'-' && a.isTemporal() && b.isTemporal())
        return Value::real(a.toDouble() - b.toDouble());
    if (op == u'-' && a.isTemporal() && b.isNumber())
        return Value::dateTime(Value::real(a.toDouble() - b.toDouble()).toDateTime());
    numberOrFail(a, op);
    numberOrFail(b, op);
    qint64 x = 0;
    qint64 y = 0;
    const bool exact = exactPair(a, b, x, y);
    const bool integers = a.type() == Value::Type::Integer && b.type() == Value::Type::Integer;
    // Integers that leave the 64-bit range are an error; exact decimals that would go on as
    // doubles, as any other inexact number does.
    qint64 result = 0;
    if (op == u'+' || op == u'-') {
        const bool plus = op == u'+';
        if (integers) {
            if (plus ? __builtin_add_overflow(a.rawInt(), b.rawInt(), &result)
                     : __builtin_sub_overflow(a.rawInt(), b.rawInt(), &result))
                integerOverflow(op, a, b);
            return Value::integer(result);
        }
        // Exact decimals add in ten-thousandths: 1.25 + 0.10 is 12500 + 1000 = 13500, exactly
        // 1.35. If that sum overflows, the result falls back to doubles instead of failing.
        if (exact && !(plus ? __builtin_add_overflow(x, y, &result) : __builtin_sub_overflow(x, y, &result)))
            return Value::decimal(result);
        return Value::real(plus ? a.toDouble() + b.toDouble() : a.toDouble() - b.toDouble());
    }
    if (op == u'*') {
        if (integers) {
            if (__builtin_mul_overflow(a.rawInt(), b.rawInt(), &result))
                integerOverflow(op, a, b);
            return Value::integer(result);
        }
        // The product of two ten-thousandth counts is in hundred-millionths, and it stays exact
        // only when it divides back evenly. 1.5 * 2 is 15000 * 20000 = 300000000, which gives
        // 30000, i.e. 3.0; 0.0001 * 0.0001 gives 1, which is not divisible, so it is done in
        // doubles.
        if (exact && !__builtin_mul_overflow(x, y, &result) && result % 10000 == 0)
            return Value::decimal(result / 10000);
        return Value::real(a.toDouble() * b.toDouble());
    }
    // Read before the div and mod branch, but used only by the real division at the end.
    const double d = b.toDouble();
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        const qint64 l = integerOperand(op, a);
        const qint64 r = integerOperand(op, b);
        if (r == 0)
            evalFail(QCoreApplication::translate("rpt::Expression", "Division by zero"));
        if (r == -1 && l == std::numeric_limits<qint64>::min()) {
            // The smallest integer divided by -1 has no 64-bit quotient; its remainder is 0.
            if (op == QLatin1String("mod"))
                return Value::integer(0);
            integerOverflow(op, a, b);
        }
        // C++ integer division truncates toward zero, so -7 div 2 is -3 and -7 mod 2 is -1.
        return Value::integer(op == QLatin1String("div") ? l / r : l % r);
    }
    // Real division also refuses a zero divisor, so 1 / 0 fails instead of giving an infinity.
    if (d == 0)
        evalFail(QCoreApplication::translate("rpt::Expression", "Division by zero"));
    return Value::real(a.toDouble() / d);
}

// Returns -1, 0 or 1. If either side is temporal, both compare as date-times. Numbers compare
// numerically, including against null and against numeric text, but null against text compares as
// text. Two booleans order false before true. Everything else compares as case-sensitive text, so
// '10' < '9' holds for two texts while '10' > 9 holds numerically.
int compareValues(const Value& a, const Value& b)
{
    if (a.isTemporal() || b.isTemporal()) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const bool numeric = (a.isNumber() || a.isNull() || (isTextual(a) && b.isNumber() && a.number()))
        && (b.isNumber() || b.isNull() || (isTextual(b) && a.isNumber() && b.number()));
    if (numeric && !(a.isNull() && isTextual(b)) && !(b.isNull() && isTextual(a))) {
        qint64 x = 0;
        qint64 y = 0;
        if (exactPair(a, b, x, y))
            return x < y ? -1 : (x > y ? 1 : 0);
        const double p = a.toDouble();
        const double q = b.toDouble();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (a.type() == Value::Type::Bool && b.type() == Value::Type::Bool)
        return int(a.toBool()) - int(b.toBool());
    const int c = QString::compare(a.toText(), b.toText());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Value evalBinary(const ExprNode* n, EvalScope& scope)
{
    const QString& op = n->op;
    // and and or skip the right side when the left decides, so "x <> 0 and x div 0 = 1" is false
    // without reaching the division. Both always return a boolean, never one of their operands.
    if (op == QLatin1String("and")) {
        if (!evalNode(n->args[0].get(), scope).toBool())
            return Value::boolean(false);
        return Value::boolean(evalNode(n->args[1].get(), scope).toBool());
    }
    if (op == QLatin1String("or")) {
        if (evalNode(n->args[0].get(), scope).toBool())
            return Value::boolean(true);
        return Value::boolean(evalNode(n->args[1].get(), scope).toBool());
    }
    const Value a = evalNode(n->args[0].get(), scope);
    const Value b = evalNode(n->args[1].get(), scope);
    if (op == u'=') return Value::boolean(compareValues(a, b) == 0);
    if (op == QLatin1String("<>")) return Value::boolean(compareValues(a, b) != 0);
    if (op == u'<') return Value::boolean(compareValues(a, b) < 0);
    if (op == u'>') return Value::boolean(compareValues(a, b) > 0);
    if (op == QLatin1String("<=")) return Value::boolean(compareValues(a, b) <= 0);
    if (op == QLatin1String(">=")) return Value::boolean(compareValues(a, b) >= 0);
    return arithmetic(op, a, b);
}

void needArgs(const ExprNode* n, std::size_t count, const QString& name)
{
    // The count must match exactly; there are no optional arguments.
    if (n->args.size() != count)
        evalFail(QCoreApplication::translate("rpt::Expression", "Function %1 takes %2 argument(s)").arg(name).arg(count));
}

// f is the lower-cased name used for matching, and name keeps the spelling from the text for
// messages. Arguments are evaluated only when a branch calls arg.
Value evalCall(const ExprNode* n, EvalScope& scope)
{
    const QString& f = n->op;
    const QString name = n->parts.first();
    auto arg = [&](std::size_t i) { return evalNode(n->args[i].get(), scope); };
    if (f == QLatin1String("iif")) {
        needArgs(n, 3, name);
        // Only the chosen branch is evaluated, so iif(x = 0, 0, 1 / x) never divides by zero.
        return arg(0).toBool() ? arg(1) : arg(2);
    }
    if (f == QLatin1String("formatfloat")) {
        needArgs(n, 2, name);
        // The first argument is the format pattern and the second the value to format.
        return Value::text(formatNumber(arg(0).toText(), arg(1)));
    }
    if (f == QLatin1String("formatdatetime")) {
        needArgs(n, 2, name);
        return Value::text(formatDateTime(arg(0).toText(), arg(1).toDateTime()));
    }
    if (f == QLatin1String("uppercase")) {
        needArgs(n, 1, name);
        return Value::text(arg(0).toText().toUpper());
    }
    if (f == QLatin1String("lowercase")) {
        needArgs(n, 1, name);
        return Value::text(arg(0).toText().toLower());
    }
    if (f == QLatin1String("trim")) {
        needArgs(n, 1, name);
        return Value::text(arg(0).toText().trimmed());
    }
    if (f == QLatin1String("length")) {
        needArgs(n, 1, name);
        // The length is counted in UTF-16 code units of the value's text form.
        return Value::integer(arg(0).toText().size());
    }
    if (f == QLatin1String("copy")) {
        needArgs(n, 3, name);
        const QString s = arg(0).toText();
        // Copy counts from 1: Copy('abcdef', 2, 3) gives "bcd". A start of 0 or less counts from
        // the first character.
        return Value::text(s.mid(std::max<qint64>(0, textIndex(arg(1).toDouble()) - 1), textIndex(arg(2).toDouble())));
    }
    if (f == QLatin1String("inttostr") || f == QLatin1String("floattostr") || f == QLatin1String("datetostr")
        || f == QLatin1String("timetostr") || f == QLatin1String("vartostr")) {
        needArgs(n, 1, name);
        const Value v = arg(0);
        // DateToStr and TimeToStr use fixed patterns; the other three names give the value's plain
        // text.
        if (f == QLatin1String("datetostr"))
            return Value::text(formatDateTime(QStringLiteral("dd.mm.yyyy"), v.toDateTime()));
        if (f == QLatin1String("timetostr"))
            return Value::text(formatDateTime(QStringLiteral("hh:nn:ss"), v.toDateTime()));
        return Value::text(v.toText());
    }
    if (f == QLatin1String("round") || f == QLatin1String("trunc") || f == QLatin1String("abs")) {
        needArgs(n, 1, name);
        // round uses std::round, which rounds halves away from zero (2.5 gives 3, -2.5 gives -3),
        // before the integer conversion; trunc keeps only the integer part. A result beyond 64
        // bits fails. abs returns a real even for an integer.
        const Value v = numberOrFail(arg(0), name);
        const double d = v.toDouble();
        if (f == QLatin1String("abs"))
            return Value::real(std::fabs(d));
        const auto i = truncatedInteger(f == QLatin1String("round") ? std::round(d) : d);
        if (!i)
            outOfRange(name, v);
        return Value::integer(*i);
    }
    if (f == QLatin1String("encodedate")) {
        needArgs(n, 3, name);
        const auto y = intArgument(arg(0)), m = intArgument(arg(1)), day = intArgument(arg(2));
        // Arguments outside the int range, or an impossible date such as 31 February, leave an
        // invalid QDate, which is reported as an error.
        const QDate d = y && m && day ? QDate(*y, *m, *day) : QDate();
        if (!d.isValid())
            evalFail(QCoreApplication::translate("rpt::Expression", "Invalid date in %1").arg(name));
        return Value::date(d);
    }
    if (f == QLatin1String("encodetime")) {
        needArgs(n, 4, name);
        const auto h = intArgument(arg(0)), mi = intArgument(arg(1)), sec = intArgument(arg(2)), ms = intArgument(arg(3));
        const QTime t = h && mi && sec && ms ? QTime(*h, *mi, *sec, *ms) : QTime();
        if (!t.isValid())
            evalFail(QCoreApplication::translate("rpt::Expression", "Invalid time in %1").arg(name));
        return Value::time(t);
    }
    if (f == QLatin1String("now") || f == QLatin1String("date") || f == QLatin1String("time")) {
        // These names take the scope's system value of the same name. When the scope has none,
        // they fall through to the unknown-function error.
        if (auto v = scope.systemValue(f))
            return *v;
    }
    evalFail(QCoreApplication::translate("rpt::Expression", "Unknown function '%1'").arg(name));
}

Value evalNode(const ExprNode* n, EvalScope& scope)
{
    switch (n->kind) {
    case ExprNode::Kind::Literal:
        return n->literal;
    case ExprNode::Kind::Name:
        return nameValue(n, scope);
    case ExprNode::Kind::DataSetMethod: {
        const QString dataSetName = n->parts.join(u'.');
        // The data set is cached in the node at first evaluation, like a Name binding. Only a
        // LineNo() with no arguments is known, as in Orders.LineNo().
        if (!n->dataSet) {
            n->dataSet = scope.findDataSet(dataSetName);
            if (!n->dataSet)
                evalFail(QCoreApplication::translate("rpt::Expression", "Unknown dataset '%1'").arg(dataSetName));
        }
        if (n->op == QLatin1String("lineno") && n->args.empty())
            return Value::integer(n->dataSet->lineNo());
        evalFail(QCoreApplication::translate("rpt::Expression", "Unknown function '%1.%2'").arg(dataSetName, n->op));
    }
    case ExprNode::Kind::Call:
        return evalCall(n, scope);
    case ExprNode::Kind::Aggregate:
        // The scope computes the value from the AggregateCall; the argument subtree is not
        // evaluated here.
        return scope.aggregate(n->aggregate);
    case ExprNode::Kind::Unary: {
        const Value v = evalNode(n->args[0].get(), scope);
        if (n->op == QLatin1String("not"))
            return Value::boolean(!v.toBool());
        if (n->op == u'+')
            return numberOrFail(v, n->op);
        // Unary minus is computed as 0 - v, so it follows subtraction's rules: -'5' gives -5, and
        // negating the smallest integer reports an overflow.
        return arithmetic(QStringLiteral("-"), Value::integer(0), v);
    }
    case ExprNode::Kind::Binary:
        return evalBinary(n, scope);
    }
    return {};
}

// Visits a node before its children, left to right, and skips null children.
template <typename F>
void walk(const ExprNode* n, F&& visit)
{
    if (!n)
        return;
    visit(n);
    for (const auto& a : n->args)
        walk(a.get(), visit);
}

} // namespace

// ---------------------------------------------------------------------------------------------

Expression Expression::parse(const QString& text)
{
    // Throws ExpressionError for bad text, so a returned Expression always has a complete tree.
    Expression e;
    e.m_source = text;
    Parser p(text);
    e.m_root = p.parseAll();
    return e;
}

// A move transfers the root's unique_ptr, so pointers returned by aggregates() stay valid in the
// moved-to Expression.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Value Expression::evaluate(EvalScope& scope) const
{
    return evalNode(m_root.get(), scope);
}

// Lets a holder of a node pointer, such as AggregateCall::argument, evaluate just that subtree in
// a given scope.
Value Expression::evaluateNode(const ExprNode* node, EvalScope& scope)
{
    return evalNode(node, scope);
}

// Gives writable pointers into this Expression's own tree, in pre-order; they remain valid as long
// as the tree does.
std::vector<AggregateCall*> Expression::aggregates() const
{
    std::vector<AggregateCall*> out;
    walk(m_root.get(), [&](const ExprNode* n) {
        if (n->kind == ExprNode::Kind::Aggregate)
            out.push_back(const_cast<AggregateCall*>(&n->aggregate));
    });
    return out;
}

// Lower-cased single-part names in tree order, with duplicates kept; dotted names and function
// names are not included.
QStringList Expression::simpleNames() const
{
    QStringList out;
    walk(m_root.get(), [&](const ExprNode* n) {
        if (n->kind == ExprNode::Kind::Name && n->parts.size() == 1)
            out.append(n->parts.first().toLower());
    });
    return out;
}

// Pairs of data set and field, such as ("Orders.Items", "Price") for Orders.Items.Price; a
// DataSetMethod gives its data set with an empty field.
QList<QPair<QString, QString>> Expression::fieldReferences() const
{
    QList<QPair<QString, QString>> out;
    walk(m_root.get(), [&](const ExprNode* n) {
        if (n->kind == ExprNode::Kind::Name && n->parts.size() > 1)
            out.append({QStringList(n->parts.mid(0, n->parts.size() - 1)).join(u'.'), n->parts.last()});
        if (n->kind == ExprNode::Kind::DataSetMethod)
            out.append({n->parts.join(u'.'), QString()});
    });
    return out;
}

// ---------------------------------------------------------------------------------------------

namespace {

// End of the bracketed part that starts at `open` (the index of '['): brackets nest, and
// quoted strings inside may hold brackets. -1 when it is not closed.
int closingBracket(const QString& text, int open)
{
    // A quote opens only inside brackets and nothing nests until it closes, so in "[Iif(a, ']',
    // b)]" the quoted ']' is skipped and the last ']' closes the part.
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if ((c == u'\'' || c == u'"') && depth > 0) {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

TextTemplate::Segment literalSegment(const QString& text)
{
    TextTemplate::Segment s;
    s.literal = text;
    return s;
}

} // namespace

TextTemplate TextTemplate::literal(const QString& text)
{
    // A template with one literal segment and no expression; evaluate returns the text unchanged.
    TextTemplate t;
    t.m_segments.push_back(literalSegment(text));
    return t;
}

// "Total: [Sum(Qty)] pcs" gives the literal "Total: ", an expression, and the literal " pcs". An
// unclosed '[' and everything after it stay literal, and "[]" or "[  ]" stay exactly as written.
TextTemplate TextTemplate::compile(const QString& text)
{
    TextTemplate t;
    QString pending;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(u'[', i);
        if (open < 0) {
            pending += text.mid(i);
            break;
        }
        const int close = closingBracket(text, open);
        if (close < 0) {
            pending += text.mid(i);
            break;
        }
        pending += text.mid(i, open - i);
        QString body = text.mid(open + 1, close - open - 1);
        i = close + 1;
        if (body.trimmed().isEmpty()) {
            pending += text.mid(open, close - open + 1);
            continue;
        }
        Segment s;
        // A body starting with ":<" carries a mask up to the next '>': "[:<M>Price]" gives mask
        // "M" and expression "Price". A mask form skips the display-format split.
        if (body.startsWith(u':') && body.size() > 1 && body[1] == u'<') {
            const int end = body.indexOf(u'>', 2);
            if (end < 0)
                throw ExpressionError(QCoreApplication::translate("rpt::Expression", "Syntax error in expression '%1': '>' expected after the mask").arg(body));
            s.mask = body.mid(2, end - 2);
            s.hasMask = true;
            body = body.mid(end + 1);
        } else if (const auto format = splitBracketFormat(body)) {
            s.hasFormat = true;
            s.formatKind = format->kind;
            s.format = format->format;
            s.decimalSeparator = format->decimalSeparator;
            body = format->expression;
        }
        // Literal text gathers in pending until an expression follows, so neighbouring pieces,
        // such as text around a kept "[ ]", form one segment.
        if (!pending.isEmpty()) {
            t.m_segments.push_back(literalSegment(pending));
            pending.clear();
        }
        // Any parse error aborts the whole compile. Segments hold the Expression through a
        // shared_ptr, so copies of the template share the parsed trees.
        s.expression = std::make_shared<Expression>(Expression::parse(body));
        t.m_segments.push_back(std::move(s));
        t.m_constant = false;
    }
    // A template always has at least one segment, so empty text gives one empty literal;
    // evaluate's single-segment path reads front() on that basis.
    if (!pending.isEmpty() || t.m_segments.empty())
        t.m_segments.push_back(literalSegment(pending));
    return t;
}

QString TextTemplate::evaluate(EvalScope& scope) const
{
    // With no formatter, values without a mask or format are written with toText.
    return evaluate(scope, {});
}

namespace {

Value evaluateSegment(const TextTemplate::Segment& s, EvalScope& scope)
{
    // A runtime error gains the bracket's source, as in "Division by zero in [a / b]". Syntax
    // errors already quote the source, so they are re-thrown unchanged.
    try {
        return s.expression->evaluate(scope);
    } catch (const ExpressionError& e) {
        // Name the bracketed part that failed, so that a long text's fault can be found.
        if (e.message().contains(s.expression->source()))
            throw;
        throw ExpressionError(QStringLiteral("%1 in [%2]").arg(e.message(), s.expression->source()));
    }
}

QString segmentText(const TextTemplate::Segment& s, const Value& v, const std::function<QString(const Value&)>& format)
{
    // A mask takes priority over a display format, a display format over the caller's formatter,
    // and that formatter over plain toText.
    if (s.hasMask)
        return applyMask(s.mask, v);
    if (s.hasFormat)
        return applyDisplayFormat(s.formatKind, s.format, s.decimalSeparator, v);
    return format ? format(v) : v.toText();
}

} // namespace

QString TextTemplate::evaluate(EvalScope& scope, const std::function<QString(const Value&)>& format) const
{
    // One segment is returned directly, without building a joined string.
    if (m_segments.size() == 1) {
        const Segment& s = m_segments.front();
        if (!s.expression)
            return s.literal;
        return segmentText(s, evaluateSegment(s, scope), format);
    }
    QString out;
    for (const Segment& s : m_segments)
        out += s.expression ? segmentText(s, evaluateSegment(s, scope), format) : s.literal;
    return out;
}

std::optional<Value> TextTemplate::evaluateSingle(EvalScope& scope) const
{
    // A value keeps its type only when the template is one bare expression, such as "[Qty *
    // Price]". "x[Qty]" and masked or formatted parts give nothing. Errors here are not wrapped
    // with the bracket text.
    if (m_segments.size() != 1 || !m_segments.front().expression || m_segments.front().hasMask
        || m_segments.front().hasFormat)
        return std::nullopt;
    return m_segments.front().expression->evaluate(scope);
}

std::vector<AggregateCall*> TextTemplate::aggregates() const
{
    std::vector<AggregateCall*> out;
    // Collects the aggregates of every expression segment in segment order.
    for (const Segment& s : m_segments) {
        if (s.expression) {
            auto a = s.expression->aggregates();
            out.insert(out.end(), a.begin(), a.end());
        }
    }
    return out;
}

bool TextTemplate::mentions(const QString& lowerName) const
{
    // The caller must pass the name lower-cased, since simpleNames lower-cases; dotted names and
    // function names never match.
    for (const Segment& s : m_segments)
        if (s.expression && s.expression->simpleNames().contains(lowerName))
            return true;
    return false;
}

} // namespace rpt
