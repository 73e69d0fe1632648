/*
 * Renders a template to PDF without real data: it gathers every data set name the template
 * mentions, registers an empty in-memory data set that accepts any field under each name, prepares
 * the report and exports it. dataSetNames walks data set links, aggregate values, groups, each
 * band's group expression and the values objects print. Errors from preparation and export are
 * rethrown with the template path in front.
 */
#include "renderfile.h"

#include "report/codec.h"
#include "report/datainterface.h"
#include "report/expression.h"
#include "report/objectvalue.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/textmode.h"

#include <QSet>

namespace rpt {

namespace {

// Every data set name the template mentions: bands, bound objects, linked data sets and the
// field references of its expressions.
QStringList dataSetNames(const Report& report)
{
    QStringList names;
    QSet<QString> seen;
    // A name counts once whatever its letter case, and the first spelling met is the one kept:
    // "Orders" then "orders" gives the single entry "Orders".
    auto add = [&](const QString& name) {
        const QString n = name.trimmed();
        if (!n.isEmpty() && !seen.contains(n.toLower())) {
            seen.insert(n.toLower());
            names.append(n);
        }
    };
    // Printed values are text templates whose bracketed parts are expressions, so they are
    // compiled to reach each segment's expression; formulas and group expressions are bare
    // expressions. Text that fails to parse adds no names.
    auto addExpression = [&](const QString& text, bool bracketed) {
        try {
            if (bracketed) {
                const TextTemplate compiled = TextTemplate::compile(text);
                for (const auto& seg : compiled.segments())
                    if (seg.expression)
                        for (const auto& ref : seg.expression->fieldReferences())
                            add(ref.first);
            } else if (!text.trimmed().isEmpty()) {
                const Expression expression = Expression::parse(text);
                for (const auto& ref : expression.fieldReferences())
                    add(ref.first);
            }
        } catch (const ExpressionError&) {
            // reported when the object is printed
        }
    };
    for (const DataSetLink& link : report.dataSets)
        add(link.name);
    for (const AggregateValue& v : report.values) {
        add(v.dataSet);
        addExpression(v.formula, false);
    }
    for (const Group& g : report.groups)
        addExpression(g.expression, false);
    for (const Page& page : report.pages) {
        for (const Band& band : page.bands) {
            add(band.dataSet);
            addExpression(report.groupExpression(band), false);
            for (const Object& o : band.objects) {
                add(o.dataSet);
                // Only objects of a kind that prints a value have a source to scan.
                if (printsValue(o.kind))
                    addExpression(valueSource(o), true);
            }
        }
    }
    return names;
}

} // namespace

RenderFileResult renderTemplateFile(const QString& templatePath, const QString& pdfPath,
                                    const std::function<void(const QString&)>& onExpressionError)
{
    // Names are gathered from the layout that is actually prepared, after characterGridLayout.
    const Report report = characterGridLayout(loadTemplate(templatePath));
    DataRegistry data;
    for (const QString& name : dataSetNames(report)) {
        // No fields and no rows, but any field name is accepted, so field references resolve
        // instead of failing.
        auto empty = std::make_unique<MemoryDataSet>(QStringList{});
        empty->setAcceptAnyField(true);
        data.adopt(name, std::move(empty));
    }
    PrepareOptions options;
    options.data = &data;
    options.expressionErrors = onExpressionError;
    PreparedReport prepared;
    try {
        prepareReport(report, options, prepared);
    } catch (const ReportError& e) {
        // The message keeps its text and gains the path, e.g. "invoice.fr3: <message>".
        throw ReportError(QStringLiteral("%1: %2").arg(templatePath, e.message()));
    }
    QString error;
    if (!exportPdf(prepared, pdfPath, &error))
        throw ReportError(QStringLiteral("%1: %2").arg(templatePath, error));
    return {int(prepared.pages.size()), prepared.warnings};
}

} // namespace rpt
