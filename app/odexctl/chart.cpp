#include "commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

// odexctl chart ...: the charts are drawn by odexchart beside odexctl, which has the widgets'
// application object that drawing them needs; the arguments go on unchanged, as a list (no
// shell), and its messages and exit code come back as they are.
int chartCommand(const QStringList& arguments)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/odexchart");
    if (!QFileInfo(program).isExecutable()) {
        QTextStream(stderr) << "Lipseste programul care deseneaza graficele: " << program << "\n";
        return 1;
    }
    QProcess chart;
    chart.setProcessChannelMode(QProcess::ForwardedChannels);
    chart.start(program, arguments);
    if (!chart.waitForFinished(-1) || chart.exitStatus() != QProcess::NormalExit) {
        QTextStream(stderr) << "Programul care deseneaza graficele s-a oprit: " << program << "\n";
        return 1;
    }
    return chart.exitCode();
}
