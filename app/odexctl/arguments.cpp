/*
 * Splits a command's arguments into valued options, flags and positional arguments, then checks
 * how many positional arguments there are.
 */
#include "arguments.h"

Arguments parseArguments(const QStringList& arguments, const QStringList& valueOptions, const QStringList& flagOptions,
                         int fewest, int most)
{
    Arguments result;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (valueOptions.contains(argument)) {
            if (i + 1 >= arguments.size())
                throw UsageError{QStringLiteral("lipseste valoarea pentru %1").arg(argument)};
            // A repeated value option keeps its last value.
            result.values.insert(argument, arguments[++i]);
        } else if (flagOptions.contains(argument)) {
            result.flags.insert(argument);
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError{QStringLiteral("optiune necunoscuta: %1").arg(argument)};
        } else {
            result.positional << argument;
        }
    }
    if (result.positional.size() < fewest)
        throw UsageError{QStringLiteral("lipseste un argument")};
    // Names the first extra argument: with most 1 and positional a, b, the message is 'argument in
    // plus: b'.
    if (result.positional.size() > most)
        throw UsageError{QStringLiteral("argument in plus: %1").arg(result.positional.value(most))};
    return result;
}
