#include "databaseguard.h"

#include <data/backup.h>
#include <data/clock.h>

#include <QFileInfo>

#include <stdexcept>

void guardDatabase(const QString& databaseFile)
{
    if (!QFileInfo::exists(databaseFile))
        return;
    const QString damage = backup::startupDamageMessage(databaseFile);
    if (!damage.isEmpty())
        throw std::runtime_error(damage.toStdString());
    backup::dailyCopy(databaseFile, Clock::now(), backup::copiesKept());
}
