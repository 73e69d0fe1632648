#include "database.h"

#include <data/dm.h>
#include <data/exedir.h>

QString databaseLocation(const QString& given)
{
    return given.isEmpty() ? databasePath(executableDirectory()) : given;
}

std::unique_ptr<Tdm> openDatabase(const QString& given, Datasets datasets)
{
    auto dataModule = std::make_unique<Tdm>(executableDirectory());
    dataModule->setDatabaseFile(databaseLocation(given));
    if (datasets == Datasets::Open)
        dataModule->DataModuleCreate();
    else
        dataModule->openConnection();
    return dataModule;
}
