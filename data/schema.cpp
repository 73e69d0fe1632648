#include "schema.h"

#include <dataset/error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QString schemaScript()
{
    QFile file(QStringLiteral(":/odex/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ds::Error(QStringLiteral("Scriptul de creare a bazei de date lipseste din program."));
    return QString::fromUtf8(file.readAll());
}

QStringList schemaStatements()
{
    QString withoutComments;
    const QStringList lines = schemaScript().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int comment = line.indexOf(QStringLiteral("--"));
        withoutComments += (comment >= 0 ? line.left(comment) : line) + QLatin1Char('\n');
    }
    QStringList statements;
    for (const QString& part : withoutComments.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

void createDatabase(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        throw ds::Error(QStringLiteral("Fisierul %1 exista deja; nu a fost modificat.").arg(path));
    if (!QDir().mkpath(info.absolutePath()))
        throw ds::Error(QStringLiteral("Directorul %1 nu poate fi creat.").arg(info.absolutePath()));

    const QStringList statements = schemaStatements();
    const QString connectionName = QStringLiteral("odex-create-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            db.transaction();
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                if (!query.exec(statement)) {
                    failure = query.lastError().text() + QStringLiteral("\n") + statement;
                    break;
                }
            }
            if (failure.isEmpty() && !db.commit())
                failure = db.lastError().text();
            if (!failure.isEmpty())
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!failure.isEmpty()) {
        QFile::remove(path);
        throw ds::Error(QStringLiteral("Baza de date %1 nu poate fi creata: %2").arg(path, failure));
    }
}
