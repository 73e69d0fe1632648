#pragma once

// Test helpers over the template model: where two models first differ, the
// model stripped of what only a codec keeps (file text, class names, layout of
// the source) for comparing a model built in code with its reloaded copy, and
// damaged copies of a template file.

#include "report/codec.h"
#include "report/model.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace rpt::test {

inline QString objectDifference(const Object& a, const Object& b)
{
    if (a.kind != b.kind) return QStringLiteral("kind");
    if (a.name != b.name) return QStringLiteral("name");
    if (a.rect != b.rect) return QStringLiteral("rect");
    if (a.text != b.text) return QStringLiteral("text '%1' / '%2'").arg(a.text, b.text);
    if (!(a.font == b.font)) return QStringLiteral("font");
    if (a.hAlign != b.hAlign || a.vAlign != b.vAlign) return QStringLiteral("alignment");
    if (!(a.frame == b.frame)) return QStringLiteral("frame");
    if (a.fill != b.fill) return QStringLiteral("fill");
    if (a.image != b.image || a.imageClass != b.imageClass) return QStringLiteral("image");
    if (!(a.extras == b.extras)) return QStringLiteral("extras");
    if (!(a.itemExtras == b.itemExtras)) return QStringLiteral("item extras");
    return a == b ? QString() : QStringLiteral("other fields");
}

// Empty when equal, else the path of the first difference.
inline QString modelDifference(const Report& a, const Report& b)
{
    if (a.pages.size() != b.pages.size())
        return QStringLiteral("page count %1 / %2").arg(a.pages.size()).arg(b.pages.size());
    for (qsizetype p = 0; p < a.pages.size(); ++p) {
        const Page& pa = a.pages[p];
        const Page& pb = b.pages[p];
        if (pa.bands.size() != pb.bands.size())
            return QStringLiteral("page %1: band count").arg(pa.name);
        for (qsizetype i = 0; i < pa.bands.size(); ++i) {
            const Band& ba = pa.bands[i];
            const Band& bb = pb.bands[i];
            if (ba.objects.size() != bb.objects.size())
                return QStringLiteral("band %1: object count").arg(ba.name);
            for (qsizetype o = 0; o < ba.objects.size(); ++o) {
                const QString d = objectDifference(ba.objects[o], bb.objects[o]);
                if (!d.isEmpty())
                    return QStringLiteral("object %1: %2").arg(ba.objects[o].name, d);
            }
            if (!(ba == bb))
                return QStringLiteral("band %1").arg(ba.name);
        }
        if (!(pa == pb))
            return QStringLiteral("page %1").arg(pa.name);
    }
    if (a.variables != b.variables) return QStringLiteral("variables");
    if (a.values != b.values) return QStringLiteral("values");
    if (a.groups != b.groups) return QStringLiteral("groups");
    if (a.dataSets != b.dataSets) return QStringLiteral("data sets");
    if (!(a.settings == b.settings)) return QStringLiteral("settings");
    if (!(a.extras == b.extras)) return QStringLiteral("report extras");
    if (!(a.source == b.source)) return QStringLiteral("source style");
    return a == b ? QString() : QStringLiteral("report fields");
}

// The model without what a codec adds on reading (stated text, class names).
inline Report semantic(Report r)
{
    r.extras = {};
    r.className.clear();
    r.source = {};
    for (Variable& v : r.variables) v.extras = {};
    for (AggregateValue& v : r.values) v.extras = {};
    for (Group& g : r.groups) g.extras = {};
    for (DataSetLink& d : r.dataSets) d.extras = {};
    for (Page& page : r.pages) {
        page.extras = {};
        page.className.clear();
        for (Band& band : page.bands) {
            band.extras = {};
            band.className.clear();
            for (Object& object : band.objects) {
                object.extras = {};
                object.itemExtras = {};
                object.className.clear();
                object.imageClass.clear();
                object.shapeStyle.clear();
            }
        }
    }
    return r;
}

// Damaged copies of a template: cut short, bytes overwritten, pieces removed.
inline QList<QByteArray> damagedCopies(const QByteArray& data, int count)
{
    QList<QByteArray> copies;
    QRandomGenerator random(20261212);
    for (int i = 0; i < count; ++i) {
        QByteArray d = data;
        switch (i % 3) {
        case 0: d.truncate(random.bounded(d.size())); break;
        case 1:
            for (int k = 0; k < 4; ++k)
                d[random.bounded(d.size())] = char(random.bounded(256));
            break;
        default: d.remove(random.bounded(d.size()), random.bounded(40)); break;
        }
        copies.append(d);
    }
    return copies;
}

// Reads damaged copies of the template `data` (named `name`) with `codec`: each fails with a
// template error that says something, or loads, and then what it saves loads again to the same
// model. Counts the copies that loaded in `loaded`; answers the first problem, or nothing.
inline QString damagedCopiesProblem(const Codec& codec, const QByteArray& data, const QString& name, int& loaded)
{
    for (const QByteArray& damaged : damagedCopies(data, 150)) {
        Report r;
        try {
            r = codec.read(damaged, name);
        } catch (const TemplateError& e) {
            if (e.text().isEmpty())
                return QStringLiteral("a damaged %1 fails without a message").arg(name);
            continue;
        }
        ++loaded;
        const QByteArray saved = codec.write(r);
        try {
            const Report again = codec.read(saved, name);
            if (!(semantic(r) == semantic(again)))
                return QStringLiteral("saved copy of a damaged %1 loads otherwise: %2").arg(name, modelDifference(semantic(r), semantic(again)));
        } catch (const TemplateError& e) {
            return QStringLiteral("saved copy of a damaged %1 does not load: %2").arg(name, e.message());
        }
    }
    return QString();
}

} // namespace rpt::test
