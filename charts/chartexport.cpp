/*
 * Draws a chart into a painter, into a PNG, SVG or PDF file, or onto a printer page. Every path
 * ends in paintChart, whose Stage gives a chart without a scene a temporary one, laid out at the
 * requested size, and takes the chart back out afterwards, so the caller keeps it. A chart already
 * in a scene is drawn as that scene holds it, and the requested size then only sets the output.
 */
#include "chartexport.h"

#include <QChart>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <stdexcept>

namespace charts {

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Holds a chart without a view in a scene of its own, laid out at `size`, for as long as it
// is drawn; a chart already in a scene is left where it is.
class Stage {
public:
    Stage(QChart& chart, const QSizeF& size) : m_chart(chart)
    {
        // A chart already in a scene keeps its place and geometry, and m_added stays false, so the
        // destructor leaves it there.
        if (chart.scene())
            return;
        m_scene.addItem(&chart);
        chart.setGeometry(QRectF(QPointF(0, 0), size));
        // The chart places its axes and series when its layout request is handled.
        if (chart.layout())
            chart.layout()->activate();
        // Delivering the posted events between two activations handles the layout request now
        // rather than at a later event loop turn, so drawing can follow at once even where no
        // event loop runs.
        QCoreApplication::sendPostedEvents();
        if (chart.layout())
            chart.layout()->activate();
        m_added = true;
    }
    ~Stage()
    {
        // Taking the chart out before m_scene is destroyed keeps the scene from deleting it along
        // with its items.
        if (m_added)
            m_scene.removeItem(&m_chart);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

private:
    QGraphicsScene m_scene;
    QChart& m_chart;
    bool m_added = false;
};

} // namespace

std::optional<FileFormat> formatOfFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return FileFormat::Png;
    if (suffix == u"svg")
        return FileFormat::Svg;
    if (suffix == u"pdf")
        return FileFormat::Pdf;
    return std::nullopt;
}

void paintChart(QChart& chart, QPainter& painter, const QRectF& target)
{
    Stage stage(chart, target.size());
    chart.scene()->render(&painter, target, chart.sceneBoundingRect(), Qt::KeepAspectRatio);
}

void writeChart(QChart& chart, FileFormat format, const QString& path, const QSize& size, bool sharp)
{
    if (size.width() < 50 || size.height() < 50)
        fail(QStringLiteral("Dimensiune prea mica pentru grafic: %1x%2").arg(size.width()).arg(size.height()));
    const QString notWritten = QStringLiteral("Graficul nu poate fi scris in fisierul %1").arg(path);
    // This Stage lays the chart out at size; the Stage inside paintChart then finds the chart in a
    // scene and does nothing.
    Stage stage(chart, size);
    const QRectF source(QPointF(0, 0), QSizeF(size));
    switch (format) {
    case FileFormat::Png: {
        // With sharp, an 800x600 request becomes a 1600x1200 image at twice the dots per metre
        // (3780 per metre is about 96 per inch), so it keeps the same physical size.
        const qreal scale = sharp ? 2 : 1;
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(int(3780 * scale));
        image.setDotsPerMeterY(int(3780 * scale));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paintChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        }
        // The painter's scope has closed before saving, so all drawing is finished in the image.
        if (!image.save(path, "PNG"))
            fail(notWritten);
        return;
    }
    case FileFormat::Svg: {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(source);
        svg.setResolution(96);
        svg.setTitle(chart.title());
        QPainter painter;
        if (!painter.begin(&svg))
            fail(notWritten);
        paintChart(chart, painter, source);
        if (!painter.end())
            fail(notWritten);
        if (!QFileInfo(path).isFile())
            fail(notWritten);
        return;
    }
    case FileFormat::Pdf: {
        QPdfWriter pdf(path);
        pdf.setResolution(96);
        pdf.setTitle(chart.title());
        pdf.setCreator(QStringLiteral("Odex"));
        // Pixels at 96 dpi become points at 72, so 960x540 pixels give a 720x405-point page; with
        // zero margins the chart is painted over the writer's full width and height.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            fail(notWritten);
        painter.setRenderHint(QPainter::Antialiasing);
        paintChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
        if (!painter.end())
            fail(notWritten);
        return;
    }
    }
}

void printChart(QChart& chart, QPrinter& printer, const QSize& size)
{
    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("Imprimanta nu poate fi folosita."));
    painter.setRenderHint(QPainter::Antialiasing);
    // The printable area is read in device pixels at the printer's resolution, and the chart keeps
    // its proportions from the top-left corner: 1200x800 into 700x1000 becomes about 700x467.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QSizeF fitted = QSizeF(size).scaled(page.size(), Qt::KeepAspectRatio);
    paintChart(chart, painter, QRectF(QPointF(0, 0), fitted));
    painter.end();
}

} // namespace charts
