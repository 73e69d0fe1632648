#pragma once

#include <QStringList>

// The subcommands of odexctl. Each takes the arguments after its name and returns the exit code:
// 0 done, 1 failed, 2 bad command line. Results go to standard output, messages to standard
// error. A UsageError or a std::exception a command lets through is answered by main (2 or 1).
// Each has its help text, shown by `odexctl COMMAND --help`: the usage lines, then what it does.
int initDbCommand(const QStringList& arguments);
extern const char initDbHelp[];
int upgradeDbCommand(const QStringList& arguments);
extern const char upgradeDbHelp[];
int copyDbCommand(const QStringList& arguments);
int reportCommand(const QStringList& arguments);
QString reportHelp();
extern const char renderHelp[];
int demoDataCommand(const QStringList& arguments);
extern const char demoDataHelp[];
int exportCommand(const QStringList& arguments);
extern const char exportHelp[];
int importCommand(const QStringList& arguments);
extern const char importHelp[];
int backupCommand(const QStringList& arguments);
int restoreCommand(const QStringList& arguments);
int chartCommand(const QStringList& arguments);
int anomaliesCommand(const QStringList& arguments);
int remindersCommand(const QStringList& arguments);
