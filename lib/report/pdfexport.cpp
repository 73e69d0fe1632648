/*
 * Writes prepared reports to PDF and PNG files. exportPdf first lets writeDirectPdf try the whole
 * document, and paints every page with a ReportPainter on a QPdfWriter only when that writer gives
 * up. Both writers fill the device that writeFileSafely hands them. exportPng paints each page on
 * its own white image at the asked resolution, encodes it to PNG in memory and writes it through
 * writeFileSafely too, numbering the files when there is more than one page.
 */
#include "pdfexport.h"

#include "report/pdfdirect.h"
#include "report/render.h"
#include "report/safewrite.h"
#include "report/units.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace rpt {

namespace {

QPageSize pageSizeOf(const PreparedPage& page)
{
    // Page sizes are held in pixels; ExactMatch keeps the millimetre size as given instead of
    // letting Qt snap it to a near standard paper size.
    return QPageSize(QSizeF(units::pxToMm(page.size.width()), units::pxToMm(page.size.height())),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Every page through the painter into `out`.
WriteOutcome paintPdf(const PreparedReport& report, QIODevice& out)
{
    QPdfWriter writer(&out);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size is set before begin(), and later pages set theirs just before
    // newPage(), so each page gets its own paper.
    writer.setPageSize(pageSizeOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        return WriteOutcome::Failed;
    ReportPainter pages(report);
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        const PreparedPage& page = report.pages[i];
        if (i > 0) {
            writer.setPageSize(pageSizeOf(page));
            writer.newPage();
        }
        // Saved and restored around the scale so that it applies to one page and does not compound
        // from page to page.
        painter.save();
        // Turns the report's pixel coordinates into device dots: the writer's 600 dots per inch
        // over units::pixelsPerInch.
        const double scale = writer.resolution() / units::pixelsPerInch;
        painter.scale(scale, scale);
        pages.paintPage(painter, page);
        painter.restore();
    }
    return painter.end() ? WriteOutcome::Written : WriteOutcome::Failed;
}

} // namespace

bool exportPdf(const PreparedReport& report, const QString& path, QString* error, PdfWriting how)
{
    // paintPdf reads pages.front(), so a report without pages is refused here.
    if (report.pages.empty()) {
        if (error)
            *error = QCoreApplication::translate("rpt::PdfExport", "The report has no pages");
        return false;
    }
    // The document is written through a temporary file renamed over the old one when every byte
    // was written, so a file that cannot be written is an error and the file that was there stays
    // as it was. Pages of framed single lines are written directly, many times faster; anything
    // else goes through the painter.
    if (how == PdfWriting::Quickest) {
        const WriteOutcome direct = writeFileSafely(
            path, [&report](QIODevice& out) { return writeDirectPdf(report, out); }, error);
        // Only GaveUp falls back to painting; Failed is final.
        if (direct != WriteOutcome::GaveUp)
            return direct == WriteOutcome::Written;
    }
    const WriteOutcome painted = writeFileSafely(
        path, [&report](QIODevice& out) { return paintPdf(report, out); }, error);
    return painted == WriteOutcome::Written;
}

QStringList exportPng(const PreparedReport& report, const QString& path, int dpi, QString* error)
{
    QStringList written;
    ReportPainter pages(report);
    const QFileInfo info(path);
    const QString base = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        const PreparedPage& page = report.pages[i];
        const double scale = dpi / units::pixelsPerInch;
        // Rounded up so that a fraction of a pixel still fits, e.g. 100.2 scaled pixels give 101.
        QImage image(QSize(int(std::ceil(page.size.width() * scale)), int(std::ceil(page.size.height() * scale))),
                     QImage::Format_RGB32);
        // Dots per metre from dots per inch: 96 dpi gives 3780.
        const int dpm = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            pages.paintPage(painter, page);
        }
        const QString file = report.pages.size() == 1 ? base + u'.' + suffix
                                                      : QStringLiteral("%1-%2.%3").arg(base).arg(i + 1).arg(suffix);
        // Encoded in memory first, so a failed encoding never touches the file on disk.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (!image.save(&png, "PNG")) {
            if (error)
                *error = QCoreApplication::translate("rpt::PdfExport", "Cannot write file %1").arg(file);
            // Any failure answers an empty list, even when earlier pages were already written.
            return {};
        }
        if (!writeFileSafely(file, png.data(), error))
            return {};
        written.append(file);
    }
    return written;
}

} // namespace rpt
