#pragma once

// Rows to page through, and where the copies of an object landed on the prepared pages.

#include "fixturefiles.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/prepared.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace rpt::test {

// The fixture template with only its page `page` printed.
inline Report onlyPage(const QString& fixtureName, int page)
{
    Report report = loadTemplate(fixture(fixtureName));
    for (qsizetype i = 0; i < report.pages.size(); ++i)
        report.pages[i].visible = i == page;
    return report;
}

// A placed copy of an object: its page, its top on that page, its text.
struct Placed {
    int page;
    double top;
    QString text;
    bool operator==(const Placed&) const = default;
};

inline char* toString(const Placed& p)
{
    return qstrdup(qPrintable(QStringLiteral("page %1 at %2: %3").arg(p.page).arg(p.top).arg(p.text)));
}

// Every placed copy of the named object, page by page.
inline QList<Placed> placedAll(const PreparedReport& report, const QString& name)
{
    QList<Placed> all;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PlacedObject& o : report.pages[p].objects)
            if (report.nameOf(o) == name)
                all.append({int(p), o.rect.top(), o.text});
    return all;
}

inline QStringList texts(const QList<Placed>& placed)
{
    QStringList all;
    for (const Placed& p : placed)
        all.append(p.text);
    return all;
}

// Rows numbered 1..count (field N), in groups of four named A, B, C... (field Grupa).
inline MemoryDataSet numberedRows(int count)
{
    MemoryDataSet rows({QStringLiteral("Grupa"), QStringLiteral("N")});
    for (int i = 1; i <= count; ++i)
        rows.append({QString(QChar(u'A' + (i - 1) / 4)), i});
    return rows;
}

} // namespace rpt::test

Q_DECLARE_METATYPE(rpt::test::Placed)
