#include "storedrows.h"

#include <dataset/sqlexec.h>

#include <QDateTime>

namespace storedrows {

QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& parameters)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    ds::sql::prepare(q, statement);
    for (const QVariant& parameter : parameters)
        q.addBindValue(parameter);
    ds::sql::exec(q);
    return q;
}

namespace {

// The number written by `text`'s digits; -1 when it holds anything else.
int digits(QStringView text)
{
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

QDate dateOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Read by hand: the charts read every refuelling of the fleet, and QDate::fromString is slow.
    const QString text = value.toString();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    return QDate(digits(QStringView(text).left(4)), digits(QStringView(text).mid(5, 2)),
                 digits(QStringView(text).mid(8, 2)));
}

} // namespace storedrows
