#include "database.h"

#include <data/exedir.h>

DatabaseLocation odexctlDatabase(const QString& argument)
{
    return argument.isEmpty() ? programDatabase(executableDirectory()) : databaseFromArgument(argument);
}
