// Report engine figures: preparation time and peak memory for a generated data set through a
// one-line detail band of ten text objects with a page header and footer, and PDF export speed,
// beside the same table drawn by ReportLab's canvas. Prints the figures; asserts nothing.
//
//   report_bench [--keep DIR] [ROWS...]   (rows: 10,000 and 100,000 when none are given)
//
// --keep DIR leaves the PDF files in DIR, to look at them.

#include "report/datainterface.h"
#include "report/model.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/units.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>

namespace {

// Rows made up on the fly, so that the figures are the engine's and not a copy of the data.
class GeneratedDataSet : public rpt::DataSet {
public:
    // Builds a report in memory with a header row, a ten-cell detail band bound to the data set
    // registered as bench, and a page-number footer, then feeds it rows that GeneratedDataSet
    // computes from the row index. run times rpt::prepareReport, then exportPdf once per
    // PdfWriting mode on the same prepared report, measuring both processor and elapsed time.
    // Memory is the VmHWM high-water mark of the whole process, so a later row count in the same
    // run never reports less than an earlier one. When the Python reference can run, its pages per
    // processor second are set against those of the Quickest export.
    explicit GeneratedDataSet(int rows) : m_rows(rows)
    {
        for (int i = 0; i < 10; ++i)
            m_fields.append(QStringLiteral("F%1").arg(i));
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    // first rewinds, so the rows can be read any number of times; eof is true once the row index
    // reaches the row count.
    bool eof() const override { return m_row >= m_rows; }
    QVariant value(const QString& field) const override
    {
        // The column number follows the leading letter of F0 to F9, and column % 3 picks the type.
        // At row 3, F4 (4 % 3 = 1) is "Text 3/4" and F5 is 3 * 1.25 + 5 = 8.75.
        const int column = field.mid(1).toInt();
        switch (column % 3) {
        case 0: return m_row * 10 + column;
        case 1: return QStringLiteral("Text ") + QString::number(m_row) + u'/' + QString::number(column);
        default: return double(m_row) * 1.25 + column;
        }
    }
    bool hasField(const QString& field) const override { return m_fields.contains(field, Qt::CaseInsensitive); }
    QStringList fieldNames() const override { return m_fields; }

private:
    QStringList m_fields;
    int m_rows;
    int m_row = 0;
};

// A centred text object at the top of its band, white, framed only on the left and bottom.
rpt::Object cell(const QString& name, double left, double width, double height, const QString& text, bool bold)
{
    rpt::Object o;
    o.kind = rpt::ObjectKind::Text;
    o.name = name;
    o.rect = QRectF(left, 0, width, height);
    o.text = text;
    o.font.bold = bold;
    o.hAlign = rpt::HAlign::Center;
    o.fill = Qt::white;
    o.frame.left.show = o.frame.bottom.show = true;
    return o;
}

rpt::Report benchReport()
{
    rpt::Report r = rpt::Report::empty(rpt::TemplateFormat::Prt);
    rpt::Page page;
    const double m = rpt::units::mmToPx(10);
    page.margins = {m, m, m, m};
    rpt::Band header;
    header.kind = rpt::BandKind::PageHeader;
    header.name = QStringLiteral("Header");
    header.height = 23;
    header.printOnFirstPage = true;
    rpt::Band detail;
    detail.kind = rpt::BandKind::MasterData;
    detail.name = QStringLiteral("Detail");
    detail.height = 20;
    detail.dataSet = QStringLiteral("bench");
    for (int i = 0; i < 10; ++i) {
        // Ten columns of 71 px from left 0 span 710 px, the width of the footer cell; the detail
        // cells name fields of the data set registered as bench in run.
        header.objects.append(cell(QStringLiteral("H%1").arg(i), i * 71, 71, 22, QStringLiteral("Coloana %1").arg(i + 1), true));
        detail.objects.append(cell(QStringLiteral("D%1").arg(i), i * 71, 71, 20, QStringLiteral("[bench.F%1]").arg(i), false));
    }
    rpt::Band footer;
    footer.kind = rpt::BandKind::PageFooter;
    footer.name = QStringLiteral("Footer");
    footer.height = 40;
    rpt::Object pageNo = cell(QStringLiteral("PageNo"), 0, 710, 25, QStringLiteral("Pagina [Page] din [PagesCount]"), false);
    pageNo.hAlign = rpt::HAlign::Right;
    footer.objects.append(pageNo);
    page.bands = {header, detail, footer};
    r.pages.append(page);
    return r;
}

// Processor time of this process, so that the figures do not depend on what else the machine runs.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds plus nanoseconds, e.g. 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Reads the VmHWM line of /proc/self/status, e.g. "VmHWM:   123456 kB" gives 123456, a number in
// kB. Returns -1 when the file or the line is missing, which prints as a slightly negative MB
// figure.
long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The same table drawn by ReportLab's canvas (benchmarks/reportlab_table.py; set up by
// benchmarks/setup_reference.sh): its pages per processor second, or a negative number when it
// cannot run.
double referencePagesPerSecond(int rows, const QString& dir, double* fileMb)
{
    QProcess python;
    // The script path is fixed at compile time through ODEX_SOURCE_DIR; the script gets the row
    // count and the output file, and the wait has no time limit.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ODEX_SOURCE_DIR "/benchmarks/reportlab_table.py"), QString::number(rows),
                  dir + QStringLiteral("/reference-%1.pdf").arg(rows)});
    // A failure to start or a nonzero exit gives -1.
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return -1;
    // Standard output must be two numbers separated by one space, pages then processor seconds;
    // e.g. "2500 1.25" gives 2000 pages per second.
    const QList<QByteArray> figures = python.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2 || figures[1].toDouble() <= 0)
        return -1;
    *fileMb = QFile(dir + QStringLiteral("/reference-%1.pdf").arg(rows)).size() / 1048576.0;
    return figures[0].toDouble() / figures[1].toDouble();
}

void run(int rows, const QString& dir)
{
    // The registry holds only a pointer to data, which lives until run returns.
    GeneratedDataSet data(rows);
    rpt::DataRegistry registry;
    registry.add(QStringLiteral("bench"), &data);
    const rpt::Report report = benchReport();
    rpt::PrepareOptions options;
    options.data = &registry;
    rpt::PreparedReport prepared;
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    rpt::prepareReport(report, options, prepared);
    const double prepareSeconds = timer.nsecsElapsed() / 1e9;
    const double prepareCpu = cpuSeconds() - cpu;
    const long peak = peakMemoryKb();

    const int pages = int(prepared.pages.size());
    std::printf("%7d rows  %5d pages  preparation %6.3f s processor (%6.3f s elapsed, %4.1f us/row)  "
                "peak RSS after preparation %6.1f MB\n",
                rows, pages, prepareCpu, prepareSeconds, prepareCpu * 1e6 / rows, peak / 1024.0);
    double pagesPerSecond = 0;
    // Both modes export the same prepared pages to separate files; the Painter one gets the
    // -painter suffix.
    for (const rpt::PdfWriting how : {rpt::PdfWriting::Quickest, rpt::PdfWriting::Painter}) {
        const bool quickest = how == rpt::PdfWriting::Quickest;
        const QString pdf = dir + QStringLiteral("/bench-%1%2.pdf").arg(rows).arg(quickest ? QString() : QStringLiteral("-painter"));
        timer.restart();
        cpu = cpuSeconds();
        QString error;
        // A failed export is reported, but its timings are still printed.
        if (!rpt::exportPdf(prepared, pdf, &error, how))
            std::fprintf(stderr, "PDF export failed: %s\n", qPrintable(error));
        const double pdfSeconds = timer.nsecsElapsed() / 1e9;
        const double pdfCpu = cpuSeconds() - cpu;
        // Only the Quickest mode's rate is compared with the reference.
        if (quickest)
            pagesPerSecond = pages / pdfCpu;
        std::printf("%7d rows  PDF %-16s %6.2f s processor = %5.0f pages/s (%6.2f s elapsed, %5.1f MB file)  "
                    "peak RSS %6.1f MB\n",
                    rows, quickest ? "(export)" : "(painter only)", pdfCpu, pages / pdfCpu, pdfSeconds,
                    QFile(pdf).size() / 1048576.0, peakMemoryKb() / 1024.0);
    }
    double referenceMb = 0;
    const double reference = referencePagesPerSecond(rows, dir, &referenceMb);
    if (reference > 0)
        std::printf("%7d rows  ReportLab canvas reference: %5.0f pages/s (%5.1f MB file); Odex PDF / reference = %.2f\n",
                    rows, reference, referenceMb, pagesPerSecond / reference);
    else
        std::printf("%7d rows  ReportLab reference not run (benchmarks/setup_reference.sh installs it)\n", rows);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication needs a platform plugin; offscreen lets the benchmark start without a
    // display unless a platform is chosen already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Files go to a temporary directory removed on exit, unless --keep names another.
    QTemporaryDir temporary;
    QString dir = temporary.path();
    QList<int> rowCounts;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // --keep takes the next word; as the last word it falls through to the number check and
        // gives the usage message.
        if (arguments[i] == u"--keep" && i + 1 < arguments.size()) {
            dir = arguments[++i];
            QDir().mkpath(dir);
            continue;
        }
        bool ok = false;
        const int rows = arguments[i].toInt(&ok);
        // Anything else must be a positive row count, or the program stops with exit code 2.
        if (!ok || rows <= 0) {
            std::fprintf(stderr, "usage: report_bench [--keep DIR] [ROWS...]\n");
            return 2;
        }
        rowCounts.append(rows);
    }
    if (rowCounts.isEmpty())
        rowCounts = {10000, 100000};
    std::printf("Report engine: one-line detail band of ten text objects, page header and footer, A4\n");
    std::printf("(goals at 100,000 rows: preparation under 0.5 s, peak memory under 150 MB, PDF at least 500 pages/s)\n");
    for (const int rows : rowCounts)
        run(rows, dir);
    return 0;
}
