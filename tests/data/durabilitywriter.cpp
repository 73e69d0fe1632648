// Helper of tst_durability: posts companies through the data module, one after another, and
// prints the name of each one as soon as its post has returned, until it is killed.
#include <data/dm.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Tdm dataModule(QString::fromLocal8Bit(argv[1]));
    dataModule.DataModuleCreate();
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("%1-%2").arg(prefix).arg(i);
        dataModule.adoFirma->insert();
        dataModule.field(QStringLiteral("adoFirmaDenumire")).setValue(name);
        dataModule.adoFirma->post();
        std::printf("%s\n", name.toUtf8().constData());
        std::fflush(stdout);
    }
}
