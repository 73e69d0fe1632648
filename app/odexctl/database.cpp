/*
 * Turns a command's --db value into a database location and opens the data module on that
 * location.
 */
#include "database.h"

#include <data/dm.h>
#include <data/exedir.h>

DatabaseLocation odexctlDatabase(const QString& argument)
{
    // An empty argument means --db was not given, so the program's own database beside the
    // executable is used.
    return argument.isEmpty() ? programDatabase(executableDirectory()) : databaseFromArgument(argument);
}

std::unique_ptr<Tdm> openDataModule(const DatabaseLocation& database, Datasets datasets)
{
    auto dataModule = std::make_unique<Tdm>(executableDirectory());
    dataModule->useDatabase(database);
    if (datasets == Datasets::Open)
        dataModule->DataModuleCreate();
    else
        dataModule->openConnection();
    return dataModule;
}
