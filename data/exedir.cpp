/*
 * Gives the running program's directory with a trailing slash, and the database file's path below
 * a base directory.
 */
#include "exedir.h"

#include <QCoreApplication>
#include <QDir>

QString executableDirectory()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString databasePath(const QString& baseDirectory)
{
    return baseDirectory + QStringLiteral("db/baza.sqlite");
}
