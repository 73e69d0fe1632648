#pragma once

#include <QStringList>

// The subcommands of odexctl. Each takes the arguments after its name and returns the exit code;
// it writes its messages to standard output / standard error itself.
int initDbCommand(const QStringList& arguments);
int upgradeDbCommand(const QStringList& arguments);
int copyDbCommand(const QStringList& arguments);
int reportCommand(const QStringList& arguments);
int backupCommand(const QStringList& arguments);
int restoreCommand(const QStringList& arguments);
int chartCommand(const QStringList& arguments);
int anomaliesCommand(const QStringList& arguments);
int remindersCommand(const QStringList& arguments);
