// Draws an SVG picture as square PNG icons: iconrender PICTURE.svg OUTDIR SIZE... writes
// OUTDIR/SIZE/odex.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    // The picture, the output directory and at least one size are required.
    if (arguments.size() < 4) {
        err << "Folosire: iconrender IMAGINE.svg DIRECTOR MARIME...\n";
        return 2;
    }
    QSvgRenderer picture(arguments[1]);
    if (!picture.isValid()) {
        err << "Imaginea nu poate fi citita: " << arguments[1] << "\n";
        return 1;
    }
    // Sizes come from the fourth argument on. Each size names its subdirectory as typed: "32"
    // gives OUTDIR/32/odex.png.
    for (const QString& sizeText : arguments.mid(3)) {
        // Text that is not a number converts to 0.
        const int size = sizeText.toInt();
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill keeps pixels that the picture leaves untouched clear in the PNG.
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle, the picture is drawn over the whole image, which scales it
        // to each size.
        picture.render(&painter);
        // Painting must end before the image is saved.
        painter.end();
        const QString dir = QDir(arguments[2]).filePath(sizeText);
        // The first directory or file that cannot be written stops the run with exit code 1. Icons
        // already written stay.
        if (!QDir().mkpath(dir) || !icon.save(QDir(dir).filePath(QStringLiteral("odex.png")))) {
            err << "Iconita nu poate fi scrisa in " << dir << "\n";
            return 1;
        }
    }
    return 0;
}
