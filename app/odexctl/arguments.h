#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// A bad command line; the text says what is wrong. odexctl answers it with exit code 2.
struct UsageError {
    QString text;
};

// A command's arguments: options with a value ("--db FILE"), flags ("--dry-run") and the other
// arguments in their order.
struct Arguments {
    QHash<QString, QString> values;
    QSet<QString> flags;
    QStringList positional;

    QString value(const QString& option) const { return values.value(option); }
    bool flag(const QString& name) const { return flags.contains(name); }
};

// Reads `arguments` knowing which options take a value and which are flags; expects between
// `fewest` and `most` other arguments. Throws UsageError.
Arguments parseArguments(const QStringList& arguments, const QStringList& valueOptions, const QStringList& flagOptions,
                         int fewest, int most);
