#include "databaseguard.h"

#include <data/backup.h>
#include <data/clock.h>
#include <data/database.h>
#include <dataset/error.h>

#include <QFileInfo>

#include <stdexcept>

void guardDatabase(const QString& baseDirectory)
{
    DatabaseLocation location;
    try {
        location = programDatabase(baseDirectory);
    } catch (const ds::Error&) {
        return;   // an unreadable connection file: the data module reports it when it opens
    }
    // A server keeps its own backups; an SQLite file left beside a connection file is not in use.
    if (location.isServer() || !QFileInfo::exists(location.where))
        return;
    const QString damage = backup::startupDamageMessage(location.where);
    if (!damage.isEmpty())
        throw std::runtime_error(damage.toStdString());
    backup::dailyCopy(location.where, Clock::now(), backup::copiesKept());
}
