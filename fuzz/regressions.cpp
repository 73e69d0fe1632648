// Runs every file of the given folders through one fuzz target's entry function, as the fuzzer
// would: the inputs that once crashed a target stay in the normal build's tests this way.
//   fuzzregressions TARGET FOLDER...
#include "entries.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    const fuzz::Entry entry = argc > 2 ? fuzz::entryNamed(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "Folosire: fuzzregressions prt|fr3|expression|filter DOSAR...\n");
        return 2;
    }
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s cannot be read\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray data = file.readAll();
            std::printf("%s\n", qPrintable(file.fileName()));
            std::fflush(stdout);
            entry(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs, no finding\n", inputs);
    return inputs > 0 ? 0 : 1;
}
