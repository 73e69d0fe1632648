#pragma once

#include "displayformat.h"
#include "value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace rpt {

class DataSet;
struct ExprNode;

// Raised when an expression cannot be read or evaluated; the text says what and where.
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An aggregate call in an expression: Sum(x), Count, Avg, Min, Max, optionally naming the band
// whose rows it runs over (SUM(<ds."f">, MasterData1)). The preparation accumulates it.
struct AggregateCall {
    enum class Function { Sum, Count, Avg, Min, Max };
    Function function = Function::Sum;
    const ExprNode* argument = nullptr; // null for Count without argument
    QString bandName;                   // empty: the band the enclosing object belongs to decides
    bool countInvisible = false;        // flag 1: rows of a band that is not printed count too
    bool runningTotal = false;          // flag 2: the total never starts over
};

// What an expression reads while it is evaluated. The preparation implements it.
class EvalScope {
public:
    virtual ~EvalScope() = default;
    virtual DataSet* findDataSet(const QString& name) const = 0;
    // A report variable by name (any letter case), or nothing when the report has none.
    virtual std::optional<Value> variable(const QString& name) const = 0;
    // A value the engine provides by name: page, pagescount, startdatetime, line...
    // The name arrives in lower case. Nothing when the name is not one of them.
    virtual std::optional<Value> systemValue(const QString& lowerName) const = 0;
    virtual Value aggregate(const AggregateCall& call) = 0;
};

// A parsed expression: arithmetic (+ - * / div mod), comparison, and/or/not, string
// concatenation, parentheses, names in both template syntaxes (dm.adoCar.SerialNumber,
// Curse."Destinatia", <Curse."Destinatia">, <Date>), dataset.LineNo(), a few functions and
// the aggregates.
class Expression {
public:
    // Throws ExpressionError on a syntax error.
    static Expression parse(const QString& text);

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    ~Expression();

    Value evaluate(EvalScope& scope) const;
    QString source() const { return m_source; }

    // Aggregate calls of this expression, for the preparation to accumulate.
    std::vector<AggregateCall*> aggregates() const;
    // Names of one part (variables and engine values) in lower case, and dataset names of
    // field references (everything before the last part) with their fields.
    QStringList simpleNames() const;
    QList<QPair<QString, QString>> fieldReferences() const;

    // Evaluates an aggregate's argument at the current row.
    static Value evaluateNode(const ExprNode* node, EvalScope& scope);

private:
    Expression() = default;
    QString m_source;
    std::unique_ptr<ExprNode> m_root;
};

// The text of an object with its bracketed expressions: "Pagina [Page] din [PagesCount]",
// "[:<dd mmmm yyyy>StartDateTime]", "[<Sum> #n%2,2n]". Text outside brackets prints unchanged.
class TextTemplate {
public:
    struct Segment {
        QString literal;                   // printed as it is when there is no expression
        std::shared_ptr<Expression> expression;
        QString mask;                      // from the "[:<mask>expr]" form
        bool hasMask = false;
        bool hasFormat = false;            // from the "[expr #n%2.2f]" form
        FormatKind formatKind = FormatKind::Text;
        QString format;
        QChar decimalSeparator = u'.';
    };

    // Throws ExpressionError when a bracketed part is not a valid expression.
    static TextTemplate compile(const QString& text);
    // Brackets are taken literally when expressions are switched off for the object.
    static TextTemplate literal(const QString& text);

    bool isConstant() const { return m_constant; }
    const std::vector<Segment>& segments() const { return m_segments; }

    // Evaluates every part; a single expression without mask may also be returned as a value
    // through evaluateSingle for display formats.
    QString evaluate(EvalScope& scope) const;
    // The same, with `format` turning each expression's value without mask into text.
    QString evaluate(EvalScope& scope, const std::function<QString(const Value&)>& format) const;
    // When the text is exactly one bracketed expression without mask: its value.
    std::optional<Value> evaluateSingle(EvalScope& scope) const;

    std::vector<AggregateCall*> aggregates() const;
    bool mentions(const QString& lowerName) const;

private:
    std::vector<Segment> m_segments;
    bool m_constant = true;
};

} // namespace rpt
