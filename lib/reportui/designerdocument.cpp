/*
 * Keeps the report being designed together with its file path and a QUndoStack of whole-report
 * snapshots. change() wraps the current and the changed report in a ReportChangeCommand; pushing
 * it runs redo(), which installs the new report and emits reportChanged, and undo or redo later
 * reinstall the stored copies the same way. setReport(), and with it open() and newReport(),
 * resets the history, while saveAs() marks the stack clean, which is what isModified() reads.
 */
#include "reportui/designerdocument.h"

#include "report/codec.h"
#include "report/units.h"

#include <QFileInfo>

namespace rpt {

class ReportChangeCommand : public QUndoCommand {
public:
    ReportChangeCommand(DesignerDocument& document, const QString& text, Report before, Report after,
                        QString mergeKey)
        : QUndoCommand(text)
        , m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_mergeKey(std::move(mergeKey))
    {
    }

    void undo() override { m_document.install(m_before); }
    void redo() override { m_document.install(m_after); }
    // Commands without a key get -1, which QUndoStack never merges; all keyed commands share id 1,
    // so mergeWith decides by comparing keys.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ReportChangeCommand*>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        // The merged step keeps its own before-report and takes the later after-report, so one
        // undo goes back over the whole run.
        m_after = next->m_after;
        return true;
    }

private:
    DesignerDocument& m_document;
    Report m_before;
    Report m_after;
    QString m_mergeKey;
};

namespace designerdefaults {

Font font()
{
    Font f;
    f.family = QStringLiteral("Arial");
    f.size = 13;
    f.unit = FontUnit::Pixel;
    f.color = QColor(Qt::black);
    return f;
}

Page page()
{
    Page p;
    p.name = QStringLiteral("Page1");
    p.paperSize = 9;
    p.width = units::mmToPx(210);
    p.height = units::mmToPx(297);
    p.orientation = Orientation::Portrait;
    const double margin = units::mmToPx(10);
    p.margins = Margins{margin, margin, margin, margin};
    return p;
}

Report report(TemplateFormat format)
{
    Report r = Report::empty(format);
    r.pages.append(page());
    return r;
}

} // namespace designerdefaults

DesignerDocument::DesignerDocument(QObject* parent) : QObject(parent)
{
    m_report = designerdefaults::report(TemplateFormat::Prt);
}

void DesignerDocument::install(const Report& report)
{
    m_report = report;
    emit reportChanged();
}

void DesignerDocument::newReport(TemplateFormat format)
{
    setReport(designerdefaults::report(format), QString());
}

void DesignerDocument::setReport(const Report& report, const QString& path)
{
    // Clearing first drops the commands holding snapshots of the previous template and leaves the
    // stack clean, so the new report starts unmodified.
    m_undo.clear();
    m_path = path;
    install(report);
    emit fileChanged();
}

void DesignerDocument::open(const QString& path)
{
    setReport(loadTemplate(path), path);
}

void DesignerDocument::save()
{
    saveAs(m_path);
}

void DesignerDocument::saveAs(const QString& path)
{
    // If saveTemplate throws, the path and the clean point stay as they were.
    saveTemplate(m_report, path);
    m_path = path;
    m_undo.setClean();
    emit fileChanged();
}

void DesignerDocument::change(const QString& text, const Report& changed, const QString& mergeKey)
{
    // An unchanged report would only add an empty undo step.
    if (changed == m_report)
        return;
    m_undo.push(new ReportChangeCommand(*this, text, m_report, changed, mergeKey));
}

QString DesignerDocument::extension() const
{
    return m_report.format == TemplateFormat::Fr3 ? QStringLiteral("fr3") : QStringLiteral("prt");
}

} // namespace rpt
