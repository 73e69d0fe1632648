/*
 * Implements the model's helpers: property searches in Extras, font unit conversion, per-format
 * empty reports, and the Report's name-based searches. Each name search compares
 * case-insensitively and returns the first match in list order, or null or empty when there is
 * none. The returned pointers point into the report's lists.
 */
#include "report/model.h"

#include "report/units.h"

namespace rpt {

QList<RawProperty> Extras::unknownProperties() const
{
    QList<RawProperty> result;
    for (const RawProperty& p : properties)
        if (!p.known)
            result.append(p);
    return result;
}

const RawProperty* Extras::find(const QString& name) const
{
    // With duplicate names, the first stated property wins.
    for (const RawProperty& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

bool Extras::statesTrue(const QString& name) const
{
    const RawProperty* p = find(name);
    // Only "True", ignoring case and surrounding blanks, reads true; "1" or "Yes" reads false, as
    // does an absent property.
    return p && p->text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

double Font::pointSize() const
{
    // The size is converted only when it is stored in the other unit.
    return unit == FontUnit::Point ? size : units::pxToPt(size);
}

double Font::pixelSize() const
{
    return unit == FontUnit::Pixel ? size : units::ptToPx(size);
}

Report Report::empty(TemplateFormat format)
{
    Report report;
    report.format = format;
    // A .fr3 report turns progress and preview editing on and clears the .prt default tool bar. A
    // .prt report keeps the struct defaults.
    if (format == TemplateFormat::Fr3) {
        report.className = QStringLiteral("TfrxReport");
        report.settings.showProgress = true;
        report.settings.canUserEdit = true;
        report.settings.previewToolbars.clear();
    } else {
        report.className = QStringLiteral("TprReport");
    }
    return report;
}

void Report::clear()
{
    // The values to keep are copied first, because the assignment below overwrites the whole
    // object.
    const ReportSettings kept = settings;
    const TemplateFormat keptFormat = format;
    const QString keptName = name;
    *this = Report::empty(keptFormat);
    name = keptName;
    settings.previewModal = kept.previewModal;
    settings.previewButtons = kept.previewButtons;
    settings.previewZoom = kept.previewZoom;
    settings.previewOptions = kept.previewOptions;
    settings.previewToolbars = kept.previewToolbars;
    settings.canUserEdit = kept.canUserEdit;
    settings.showProgress = kept.showProgress;
}

QString Report::groupExpression(const Band& band) const
{
    // The band's own condition (.fr3) wins. Otherwise a named group (.prt) is looked up: group
    // "GroupA" finds Group "groupa" and returns its expression.
    if (!band.condition.isEmpty() || band.group.isEmpty())
        return band.condition;
    for (const Group& g : groups)
        if (g.name.compare(band.group, Qt::CaseInsensitive) == 0)
            return g.expression;
    return {};
}

bool Report::isVertical(const Band& band) const
{
    // This is always false for a .prt report, whatever its extras say.
    return format == TemplateFormat::Fr3 && band.extras.statesTrue(QStringLiteral("Vertical"));
}

const Band* Report::findBand(const QString& bandName) const
{
    for (const Page& page : pages)
        for (const Band& band : page.bands)
            if (band.name.compare(bandName, Qt::CaseInsensitive) == 0)
                return &band;
    return nullptr;
}

const Object* Report::findObject(const QString& objectName) const
{
    // Only objects inside bands are searched, not a page's own objects.
    for (const Page& page : pages)
        for (const Band& band : page.bands)
            for (const Object& object : band.objects)
                if (object.name.compare(objectName, Qt::CaseInsensitive) == 0)
                    return &object;
    return nullptr;
}

Variable* Report::findVariable(const QString& variableName)
{
    for (Variable& v : variables)
        if (v.name.compare(variableName, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace rpt
