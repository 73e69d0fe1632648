// Writes the program's report templates into a directory, through the template codecs:
//   odex_maketemplates <art directory> <output directory>
// The pictures are drawn from the program's own art (vehicle.svg, logo.svg). The templates are
// made once and kept with the sources in reports/Rapoarte; run this again after a change here.

#include <report/codec.h>
#include <report/model.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <exception>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// The scale for every size here: 96 / 25.4, about 3.7795 px per mm. The .prt memos and bands take
// these pixels directly, while frMemo and the .fr3 page take millimetres and multiply by it. For
// example, 5 mm gives 18.8976 px, the value written as 18.89765 for the trip sheet's band gaps.
constexpr double PxPerMm = 96.0 / 25.4;
// Colour of report and section headings and of the fleet list title.
const QColor Maroon(128, 0, 0);
// Fill of heading cells and of every totals row.
const QColor LightGrey(0xE8, 0xE8, 0xE8);

// Renders an SVG file to an opaque image of exactly width × height pixels. The white fill comes
// first because Format_RGB888 has no alpha channel, so areas the SVG leaves uncovered end up
// white. An invalid or unreadable file throws runtime_error, which main reports.
QImage drawSvg(const QString& file, int width, int height)
{
    QSvgRenderer svg(file);
    if (!svg.isValid())
        throw std::runtime_error((u"Cannot read "_s + file).toStdString());
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, width, height));
    return image;
}

// Encodes the image in memory in a Qt image format such as "BMP" or "JPEG"; a quality of -1 leaves
// the writer's default. A format Qt cannot write throws instead of returning empty bytes.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("Cannot encode ") + format);
    return bytes;
}

// Font of every template object; only the size, weight and colour vary, with black by default.
Font arial(double points, bool bold = false, QColor color = Qt::black)
{
    Font f;
    f.family = QStringLiteral("Arial");
    f.size = points;
    f.bold = bold;
    f.color = color;
    return f;
}

LineStyle line(bool show)
{
    LineStyle l;
    l.show = show;
    return l;
}

// Frame sides by letters: "l", "t", "r", "b".
Frame frame(const QString& sides)
{
    // Each side is shown when its letter occurs anywhere in `sides`: "ltrb" frames all four sides,
    // "lr" only left and right, an empty string none. Order and repeats make no difference.
    Frame f;
    f.left = line(sides.contains(u'l'));
    f.top = line(sides.contains(u't'));
    f.right = line(sides.contains(u'r'));
    f.bottom = line(sides.contains(u'b'));
    return f;
}

// ---- PReport ---------------------------------------------------------------------------

// A .prt text object with a rectangle given as left, top - right, bottom.
Object memo(const QString& name, double l, double t, double r, double b, const QString& text, Font font,
            HAlign h = HAlign::Left, const QString& sides = QString(), QColor fill = Qt::white)
{
    // The rectangle is given by corners, not by size: memo(..., 47, 0, 186, 22, ...) is 139 px
    // wide and 22 px high. Text is top-aligned here, and addCells later centres it vertically.
    // Callers that pass QColor() give an invalid colour instead of the white default.
    Object o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = QRectF(QPointF(l, t), QPointF(r, b));
    o.text = text;
    o.font = font;
    o.hAlign = h;
    o.vAlign = VAlign::Top;
    o.frame = frame(sides);
    o.fill = fill;
    return o;
}

Band prtBand(BandKind kind, const QString& name, double height, const QString& dataSet = QString())
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSet = dataSet;
    b.printOnFirstPage = false; // stated only by page headers and footers
    return b;
}

// A4 in pixels: 210 × 297 mm become about 793.7 × 1122.5 px, and a 10 mm margin is 37.8 px on each
// side, leaving about 718 px across. Full-width objects below therefore run from 2 to 716.
Page a4Page(double marginMm)
{
    Page p;
    p.name = QStringLiteral("prPage1");
    p.paperSize = 9;
    p.width = 210 * PxPerMm;
    p.height = 297 * PxPerMm;
    const double m = marginMm * PxPerMm;
    p.margins = Margins{m, m, m, m};
    return p;
}

// The value is empty unless one is given; every template here declares its variables this way.
Variable stringVariable(const QString& name, const QString& value = QString())
{
    return Variable{name, value, QStringLiteral("prvvtString"), {}};
}

// The fleet list: title with picture, column headings on every page, one row per car, page
// numbers in the footer.
Report fleetList(const QImage& vehicle)
{
    // The settings and the five variables match what ReportRunner's constructor gives prReport1,
    // which reloads this template for each run. The group on SerialNumber is tied to the detail
    // band through its name, prHDetailBand1.
    Report r = Report::empty(TemplateFormat::Prt);
    r.settings.showProgress = true;
    r.settings.canUserEdit = true;
    r.settings.printerName = QStringLiteral("Virtual printer");
    for (const char* n : {"filtru", "USA", "euro", "operator", "cnp"})
        r.variables << stringVariable(QString::fromLatin1(n));
    r.groups << Group{QStringLiteral("prGroup1"), QStringLiteral("dm.adoCar.SerialNumber"), QStringLiteral("prHDetailBand1"), {}};

    Page page = a4Page(10);

    Band title = prtBand(BandKind::ReportTitle, QStringLiteral("prHTitleBand1"), 167);
    Object picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("prImageObj1");
    picture.rect = QRectF(QPointF(3, 4), QPointF(90, 74));
    // BMP bytes of the 75 × 75 vehicle image that main renders, placed in an 87 × 70 px box at the
    // left of the title.
    picture.image = encoded(vehicle, "BMP");
    picture.imageClass = QStringLiteral("TBitmap");
    picture.pictureMode = PictureMode::OwnSize;
    picture.centered = true;
    title.objects << picture;
    // The title text starts at 82, so it overlaps the picture box by 8 px; its QColor() fill is an
    // invalid colour rather than white.
    title.objects << memo(QStringLiteral("prMemoObj2"), 82, 8, 297, 40, QStringLiteral("Parc auto"), arial(22, true, Maroon),
                          HAlign::Left, QStringLiteral("b"), QColor());
    Object printed = memo(QStringLiteral("prMemoObj19"), 594, 2, 699, 22,
                          QStringLiteral("[:<dd mmmm yyyy hh:nn:ss>StartDateTime]"), arial(8));
    printed.autoWidth = true;
    title.objects << printed;

    Band header = prtBand(BandKind::PageHeader, QStringLiteral("prHPageHeaderBand1"), 23);
    header.printOnFirstPage = true;
    // One entry per table column: the heading memo and the row memo share its left and right
    // edges, and `sides` gives the vertical frame lines, to which the header adds top and bottom
    // and the row adds only bottom.
    struct Column {
        const char* head;
        const char* cell;
        double left, right;
        const char* headText;
        const char* cellText;
        const char* sides;
    };
    // Columns touch or overlap by one pixel (one column ends at 47 where the next starts; another
    // ends at 186 and the next starts at 185), so their frame lines coincide. prMemoObj6, the
    // registration-number cell, is the object that ReportRunner gives a car id, which makes it a
    // link in the preview.
    const Column columns[] = {
        {"prMemoObj12", "prMemoObj13", 2, 47, "Nr. crt.", "[dm.adoCar.LineNo()]", "l"},
        {"prMemoObj1", "prMemoObj6", 47, 186, "Nr. inmatriculare", "[dm.adoCar.SerialNumber]", "l"},
        {"prMemoObj4", "prMemoObj8", 185, 325, "Ultima alimentare", "[dm.adoCar.Ultimaincarcare]", "lr"},
        {"prMemoObj9", "prMemoObj7", 324, 463, "Carburant alimentat", "[dm.adoCar.Combustibil]", "lr"},
        {"prMemoObj10", "prMemoObj3", 462, 601, "Km parcursi", "[dm.adoCar.KmParcursi]", "lr"},
    };
    // One row per record of dm.adoCar; its cells run from -1 to 19, so they start one pixel above
    // the band's top.
    Band detail = prtBand(BandKind::MasterData, QStringLiteral("prHDetailBand1"), 20, QStringLiteral("dm.adoCar"));
    for (const Column& c : columns) {
        const QString sides = QString::fromLatin1(c.sides);
        header.objects << memo(QString::fromLatin1(c.head), c.left, 0, c.right, 22, QString::fromLatin1(c.headText),
                               arial(10, true), HAlign::Center, sides + QStringLiteral("tb"));
        detail.objects << memo(QString::fromLatin1(c.cell), c.left, -1, c.right, 19, QString::fromLatin1(c.cellText),
                               arial(10), HAlign::Center, sides + QStringLiteral("b"));
    }

    Band footer = prtBand(BandKind::PageFooter, QStringLiteral("prHPageFooterBand1"), 40);
    footer.printOnFirstPage = true;
    // Right-aligned across almost the whole width, from 2 to 711 px.
    footer.objects << memo(QStringLiteral("prMemoObj11"), 2, 6, 711, 31, QStringLiteral("Pagina [Page] din [PagesCount]"),
                           arial(10), HAlign::Right, QStringLiteral("b"));

    // The order in the page: title, page header, data rows, page footer.
    page.bands = {title, header, detail, footer};
    r.pages = {page};
    return r;
}

// A row of table cells for the free layouts: each column has a heading, a cell text, a width
// and an alignment; cells are framed on all sides and share their borders.
struct Cell {
    // An empty heading makes addCells leave out the heading cell, while an empty text still makes
    // a framed data cell, which the totals rows use for blank columns.
    QString heading;
    QString text;
    double width;
    HAlign align;
};

// Lays cells out left to right from x = 2 and names each one prefix + ++counter, so names stay
// unique as long as a report threads one counter through all its calls. Each cell starts width - 1
// after the previous one. Example: widths 32, 72 and 80 give left edges 2, 33 and 104 and right
// edges 34, 105 and 184, so a totals label spanning those three is 32 + 72 + 80 - 2 = 182 wide and
// ends at the same 184.
void addCells(Band& band, const QString& prefix, int& counter, double top, double height, const QList<Cell>& cells,
              bool headings, Font font, QColor fill = Qt::white)
{
    double left = 2;
    for (const Cell& c : cells) {
        // A blank keeps left- and right-aligned values off the cell's frame.
        QString text = headings ? c.heading : c.text;
        if (!headings && !text.isEmpty() && c.align == HAlign::Left)
            text.prepend(u' ');
        if (!headings && !text.isEmpty() && c.align == HAlign::Right)
            text.append(u' ');
        // The counter advances even for a heading that is then dropped, so object numbers can have
        // gaps. Headings are always centred; data cells take the column's own alignment.
        Object o = memo(prefix + QString::number(++counter), left, top, left + c.width, top + height, text, font,
                        headings ? HAlign::Center : c.align, QStringLiteral("ltrb"), fill);
        o.vAlign = VAlign::Center;
        // Only headings wrap, so a long heading can break over lines while data cells stay on one
        // line.
        o.wordWrap = headings;
        // Headings with no text are dropped; data cells are kept even when empty, so blank totals
        // columns keep their frame.
        if (!text.isEmpty() || !headings)
            band.objects << o;
        left += c.width - 1; // neighbouring cells share their border line
    }
}

// Label and value side by side in the title of a report.
void addField(Band& band, int& counter, double left, double top, double labelWidth, double valueWidth,
              const QString& label, const QString& value, bool boldValue = false)
{
    // Label and value are both 17 px tall and sit edge to edge: left 2, label width 110 and value
    // width 240 give 2–112 and 112–352. The value is bold only when asked, as for the registration
    // number.
    band.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), left, top, left + labelWidth, top + 17,
                         label, arial(9), HAlign::Left, QString(), QColor());
    band.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), left + labelWidth, top,
                         left + labelWidth + valueWidth, top + 17, value, arial(9, boldValue), HAlign::Left, QString(), QColor());
}

// Left text from 2 to 400 and page numbers from 400 to 716, both with a line above, on every page
// including the first; it uses two numbers from the caller's counter.
Band pageFooter(int& counter, const QString& leftText)
{
    Band footer = prtBand(BandKind::PageFooter, QStringLiteral("prHPageFooterBand1"), 30);
    footer.printOnFirstPage = true;
    footer.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, 6, 400, 24, leftText, arial(8),
                           HAlign::Left, QStringLiteral("t"), QColor());
    footer.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 400, 6, 716, 24,
                           QStringLiteral("Pagina [Page] din [PagesCount]"), arial(8), HAlign::Right, QStringLiteral("t"), QColor());
    return footer;
}

// A 22 px, full-width maroon heading underlined by its bottom frame line, placed at `top` within
// its band.
Object sectionTitle(int& counter, double top, const QString& text)
{
    return memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, top, 716, top + 22, text, arial(11, true, Maroon),
                HAlign::Left, QStringLiteral("b"), QColor());
}

// The head of a report's title band: its name large at the left, when it was printed at the right.
void addReportHeading(Band& title, int& counter, const QString& heading)
{
    // The heading runs from 2 to 500 and is 32 px tall; the print time sits at the right, from 500
    // to 716, and is only 16 px tall.
    title.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, 4, 500, 36, heading, arial(18, true, Maroon),
                          HAlign::Left, QStringLiteral("b"), QColor());
    title.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 500, 4, 716, 20,
                          QStringLiteral("Tiparit: [:<dd.mm.yyyy hh:nn>StartDateTime]"), arial(8), HAlign::Right, QString(), QColor());
}

// A report over a period: its heading, and the period the user chose under it.
void addPeriodHeading(Band& title, int& counter, const QString& heading)
{
    // The period line prints whatever the runner puts into the "operator" variable.
    addReportHeading(title, counter, heading);
    title.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, 42, 500, 62, QStringLiteral("Perioada: [operator]"),
                          arial(11, true), HAlign::Left, QString(), QColor());
}

// The header of a group of rows of one car of `data`: its number, model and owner.
Band carGroupHeader(int& counter, const QString& data)
{
    // A group header bound to prGroup1, which each grouped report defines on its own key. `data`
    // fills every %1: for "dm.adoIstoricParc" the text starts "[dm.adoIstoricParc.SerialNumber]
    // [dm.adoIstoricParc.ProductName]".
    Band header = prtBand(BandKind::GroupHeader, QStringLiteral("prHGroupHeaderBand1"), 26);
    header.group = QStringLiteral("prGroup1");
    header.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, 6, 716, 24,
                           QStringLiteral("[%1.SerialNumber]   [%1.ProductName]   (proprietar: [%1.Proprietar])").arg(data),
                           arial(9, true), HAlign::Left, QStringLiteral("b"), QColor());
    return header;
}

// Who drew the report up, at the left, and a line to sign on, at the right, at `top`.
void addSignatures(Band& band, int& counter, double top, const QString& drawnUpBy)
{
    // Both are 18 px tall at the same `top`: 2–300 for who drew the report up and 420–716 for the
    // signature line. drawnUpBy is a report expression such as "[operator]" or a blank line to
    // fill in by hand.
    band.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 2, top, 300, top + 18,
                         QStringLiteral("Intocmit: ") + drawnUpBy, arial(9), HAlign::Left, QString(), QColor());
    band.objects << memo(QStringLiteral("prMemoObj") + QString::number(++counter), 420, top, 716, top + 18,
                         QStringLiteral("Semnatura: ______________________"), arial(9), HAlign::Left, QString(), QColor());
}

// A car's first refuelling only sets the odometer it starts from: it has no distance, and its
// litres and amount belong to no distance driven. The totals lines under the refuellings therefore
// come in two: all refuellings, and those with a distance, over which the averages per 100 km are
// worked out (the car's litres in the details count the same refuellings).
const QString FirstFillNote = QStringLiteral(
    "Prima alimentare a unei masini doar fixeaza kilometrajul de pornire: nu are km parcursi. Consumul si costul "
    "mediu la 100 km impart litrii si suma alimentarilor cu km parcursi la km parcursi.");

// The two totals lines of a table of refuellings of `data`, with the widths of its label column
// and of the litres, odometer, distance, amount, unit price, consumption and cost columns.
QList<QList<Cell>> consumptionTotals(const QString& data, double label, double litresW, double odometerW, double kmW,
                                     double amountW, double priceW, double consumptionW, double costW)
{
    // withDistance keeps %2 open, because arg(data) fills only the lowest placeholder, %1. With
    // "dm.adoIstoric", count becomes Sum(IIF(dm.adoIstoric.KmParcursi <> 0, 1, 0)) and
    // countedLitres becomes Sum(IIF(dm.adoIstoric.KmParcursi <> 0, dm.adoIstoric.CantitateComb,
    // 0)).
    const QString withDistance = QStringLiteral("IIF(%1.KmParcursi <> 0, %2, 0)").arg(data);
    const QString litres = QStringLiteral("Sum(%1.CantitateComb)").arg(data);
    const QString amount = QStringLiteral("Sum(%1.Prettotal)").arg(data);
    // km needs no filter, since rows without distance add 0 to it; both totals rows show the same
    // kilometres.
    const QString km = QStringLiteral("Sum(%1.KmParcursi)").arg(data);
    const QString count = QStringLiteral("Sum(%1)").arg(withDistance.arg(QStringLiteral("1")));
    const QString countedLitres = QStringLiteral("Sum(%1)").arg(withDistance.arg(data + QStringLiteral(".CantitateComb")));
    const QString countedAmount = QStringLiteral("Sum(%1)").arg(withDistance.arg(data + QStringLiteral(".Prettotal")));
    // Both rows have eight cells in the same order, so they line up with a table whose label spans
    // the columns before the litres, followed by litres, odometer, distance, amount, unit price,
    // consumption and cost.
    const QList<Cell> all = {
        {{}, QStringLiteral("Toate alimentarile: [Count()]"), label, HAlign::Left},
        {{}, QStringLiteral("[") + litres + u']', litresW, HAlign::Right},
        {{}, QString(), odometerW, HAlign::Right},
        {{}, QStringLiteral("[") + km + u']', kmW, HAlign::Right},
        {{}, QStringLiteral("[:<#,##0.00>") + amount + u']', amountW, HAlign::Right},
        {{}, QString(), priceW, HAlign::Right},
        {{}, QString(), consumptionW, HAlign::Right},
        {{}, QString(), costW, HAlign::Right},
    };
    // The averages divide by the kilometres and print 0 when there are none. Example: 40 counted
    // litres and 1,000 lei over 500 km print 8.00 l/100 km and 200.00 lei/100 km.
    const QList<Cell> counted = {
        {{}, QStringLiteral("Cu km parcursi: [") + count + u']', label, HAlign::Left},
        {{}, QStringLiteral("[") + countedLitres + u']', litresW, HAlign::Right},
        {{}, QString(), odometerW, HAlign::Right},
        {{}, QStringLiteral("[") + km + u']', kmW, HAlign::Right},
        {{}, QStringLiteral("[:<#,##0.00>") + countedAmount + u']', amountW, HAlign::Right},
        {{}, QString(), priceW, HAlign::Right},
        {{}, QStringLiteral("[:<0.00>IIF(%1 > 0, %2 * 100 / %1, 0)]").arg(km, countedLitres), consumptionW, HAlign::Right},
        {{}, QStringLiteral("[:<#,##0.00>IIF(%1 > 0, %2 * 100 / %1, 0)]").arg(km, countedAmount), costW, HAlign::Right},
    };
    return {all, counted};
}

// The history of the current car: its details, its refuellings with consumption, cost per
// 100 km and totals, its service records with their total cost, and who drew it up.
Report carHistory()
{
    // The bands follow the order of the page list: title with the car's details, the refuelling
    // table (header, rows, totals), the service table (header, rows, totals), a summary with
    // signatures and the page footer. n numbers every memo of the report in sequence. The
    // refuelling columns add up to 723 px with nine shared borders, so the table spans 2 to 716.
    Report r = Report::empty(TemplateFormat::Prt);
    r.title = QStringLiteral("Istoric masina");
    r.variables << stringVariable(QStringLiteral("operator"));
    Page page = a4Page(10);
    int n = 0;

    Band title = prtBand(BandKind::ReportTitle, QStringLiteral("prHTitleBand1"), 150);
    addReportHeading(title, n, QStringLiteral("Istoric masina [dm.adoCar.SerialNumber]"));
    addField(title, n, 2, 48, 110, 240, QStringLiteral("Nr. inmatriculare:"), QStringLiteral("[dm.adoCar.SerialNumber]"), true);
    addField(title, n, 2, 66, 110, 240, QStringLiteral("Marca / model:"), QStringLiteral("[dm.adoCar.ProductName]"));
    addField(title, n, 2, 84, 110, 240, QStringLiteral("Proprietar:"), QStringLiteral("[dm.adoCar.Proprietar]"));
    addField(title, n, 2, 102, 110, 240, QStringLiteral("An fabricatie:"), QStringLiteral("[dm.adoCar.An]"));
    addField(title, n, 2, 120, 110, 240, QStringLiteral("Telefon:"), QStringLiteral("[dm.adoCar.Telefon]"));
    // The right-hand block of fields runs 370 + 180 + 166 = 716, the edge of the usable width; the
    // left-hand block runs from 2 to 352.
    addField(title, n, 370, 48, 180, 166, QStringLiteral("Km la bord (ultima alimentare):"), QStringLiteral("[dm.adoCar.SoldKM]"));
    addField(title, n, 370, 66, 180, 166, QStringLiteral("Data ultimei alimentari:"),
             QStringLiteral("[:<dd.mm.yyyy>dm.adoCar.Ultimaincarcare]"));
    addField(title, n, 370, 84, 180, 166, QStringLiteral("Km parcursi total:"), QStringLiteral("[dm.adoCar.KmParcursiTotal]"));
    addField(title, n, 370, 102, 180, 166, QStringLiteral("Litri alimentati (cu km parcursi):"),
             QStringLiteral("[dm.adoCar.SoldLitri]"));

    const QList<Cell> refuellings = {
        {QStringLiteral("Nr."), QStringLiteral("[dm.adoIstoric.LineNo()]"), 32, HAlign::Center},
        {QStringLiteral("Data"), QStringLiteral("[:<dd.mm.yyyy>dm.adoIstoric.DataAlimentarii]"), 72, HAlign::Center},
        {QStringLiteral("Nr. bon"), QStringLiteral("[dm.adoIstoric.Nrbon]"), 80, HAlign::Left},
        {QStringLiteral("Litri"), QStringLiteral("[dm.adoIstoric.CantitateComb]"), 62, HAlign::Right},
        {QStringLiteral("Km bord"), QStringLiteral("[dm.adoIstoric.KmTotal]"), 76, HAlign::Right},
        {QStringLiteral("Km parcursi"), QStringLiteral("[dm.adoIstoric.KmParcursi]"), 72, HAlign::Right},
        {QStringLiteral("Suma (lei)"), QStringLiteral("[:<#,##0.00>dm.adoIstoric.Prettotal]"), 90, HAlign::Right},
        {QStringLiteral("Pret / litru"), QStringLiteral("[:<#,##0.00>dm.adoIstoric.Pretpeunitate]"), 76, HAlign::Right},
        {QStringLiteral("Consum l/100 km"), QStringLiteral("[:<0.00>dm.adoIstoric.Consum100]"), 78, HAlign::Right},
        {QStringLiteral("Cost lei/100 km"), QStringLiteral("[:<#,##0.00>dm.adoIstoric.Lei100]"), 85, HAlign::Right},
    };
    // The section header is tied to the refuelling rows through detailBand and repeated on each
    // new page, so the column headings recur when the table breaks. Its title at 4–26 and heading
    // cells at 30–62 fill its 62 px.
    Band refHeader = prtBand(BandKind::Header, QStringLiteral("prHDetailHeaderBand1"), 62);
    refHeader.detailBand = QStringLiteral("prHDetailBand1");
    refHeader.reprintOnNewPage = true;
    refHeader.objects << sectionTitle(n, 4, QStringLiteral("Alimentari"));
    addCells(refHeader, QStringLiteral("prMemoObj"), n, 30, 32, refuellings, true, arial(8, true), LightGrey);
    Band refRows = prtBand(BandKind::MasterData, QStringLiteral("prHDetailBand1"), 18, QStringLiteral("dm.adoIstoric"));
    addCells(refRows, QStringLiteral("prMemoObj"), n, -1, 18, refuellings, false, arial(8));
    Band refTotals = prtBand(BandKind::Footer, QStringLiteral("prHDetailFooterBand1"), 70);
    refTotals.detailBand = QStringLiteral("prHDetailBand1");
    // The label spans Nr., Data and Nr. bon: 32 + 72 + 80 - 2 = 182 px, with the two shared
    // borders taken off; the other widths repeat the columns after it.
    const QList<QList<Cell>> totals = consumptionTotals(QStringLiteral("dm.adoIstoric"), 32 + 72 + 80 - 2, 62, 76, 72, 90, 76, 78, 85);
    // The all-refuellings row (-1 to 19) and the with-distance row (19 to 39) share a border line;
    // the note follows at 42–66 inside the 70 px footer.
    addCells(refTotals, QStringLiteral("prMemoObj"), n, -1, 20, totals[0], false, arial(8, true), LightGrey);
    addCells(refTotals, QStringLiteral("prMemoObj"), n, 19, 20, totals[1], false, arial(8, true), LightGrey);
    refTotals.objects << memo(QStringLiteral("prMemoObj") + QString::number(++n), 2, 42, 716, 66, FirstFillNote,
                              arial(7), HAlign::Left, QString(), QColor());
    // The note is too long for one line of its 714 px box, so it depends on wrapping.
    refTotals.objects.last().wordWrap = true;

    // Seven columns totalling 721 px with six shared borders, spanning 2 to 717.
    const QList<Cell> services = {
        {QStringLiteral("Nr."), QStringLiteral("[dm.adoFisaMasina.LineNo()]"), 32, HAlign::Center},
        {QStringLiteral("Intrare"), QStringLiteral("[:<dd.mm.yyyy>dm.adoFisaMasina.Datain]"), 72, HAlign::Center},
        {QStringLiteral("Iesire"), QStringLiteral("[:<dd.mm.yyyy>dm.adoFisaMasina.Dataout]"), 72, HAlign::Center},
        {QStringLiteral("Descriere"), QStringLiteral("[dm.adoFisaMasina.Descriere]"), 150, HAlign::Left},
        {QStringLiteral("Reparatii"), QStringLiteral("[dm.adoFisaMasina.Reparatii]"), 160, HAlign::Left},
        {QStringLiteral("Service"), QStringLiteral("[dm.adoFisaMasina.NumeService]"), 140, HAlign::Left},
        {QStringLiteral("Cost (lei)"), QStringLiteral("[:<#,##0.00>dm.adoFisaMasina.Costuri]"), 95, HAlign::Right},
    };
    Band svcHeader = prtBand(BandKind::Header, QStringLiteral("prHDetailHeaderBand2"), 62);
    svcHeader.detailBand = QStringLiteral("prHDetailBand2");
    svcHeader.reprintOnNewPage = true;
    svcHeader.objects << sectionTitle(n, 4, QStringLiteral("Service"));
    addCells(svcHeader, QStringLiteral("prMemoObj"), n, 30, 32, services, true, arial(8, true), LightGrey);
    Band svcRows = prtBand(BandKind::MasterData, QStringLiteral("prHDetailBand2"), 18, QStringLiteral("dm.adoFisaMasina"));
    addCells(svcRows, QStringLiteral("prMemoObj"), n, -1, 18, services, false, arial(8));
    Band svcTotals = prtBand(BandKind::Footer, QStringLiteral("prHDetailFooterBand2"), 24);
    svcTotals.detailBand = QStringLiteral("prHDetailBand2");
    // The label spans the first six columns, 32 + 72 + 72 + 150 + 160 + 140 - 5 = 621, which
    // leaves the cost total under the Cost column.
    const QList<Cell> svcTotalCells = {
        {{}, QStringLiteral("Total service: [Count()] interventii"), 32 + 72 + 72 + 150 + 160 + 140 - 5, HAlign::Left},
        {{}, QStringLiteral("[:<#,##0.00>Sum(dm.adoFisaMasina.Costuri)]"), 95, HAlign::Right},
    };
    addCells(svcTotals, QStringLiteral("prMemoObj"), n, -1, 20, svcTotalCells, false, arial(8, true), LightGrey);

    Band summary = prtBand(BandKind::ReportSummary, QStringLiteral("prHSummaryBand1"), 70);
    // The only place this report prints the "operator" variable, as the person who drew it up.
    addSignatures(summary, n, 24, QStringLiteral("[operator]"));

    // The page footer is built last, so its two memos take the highest numbers.
    page.bands = {title, refHeader, refRows, refTotals, svcHeader, svcRows, svcTotals, summary,
                  pageFooter(n, QStringLiteral("Istoric masina [dm.adoCar.SerialNumber]"))};
    r.pages = {page};
    return r;
}

// The refuellings of all cars in a period, grouped by car, with per-car and fleet totals.
Report fleetConsumption()
{
    Report r = Report::empty(TemplateFormat::Prt);
    r.title = QStringLiteral("Consum parc auto");
    r.variables << stringVariable(QStringLiteral("operator"));
    // The group key is the car number field nrauto, while the group header and footer print
    // SerialNumber.
    r.groups << Group{QStringLiteral("prGroup1"), QStringLiteral("dm.adoIstoricParc.nrauto"), QStringLiteral("prHDetailBand1"), {}};
    Page page = a4Page(10);
    int n = 0;

    Band title = prtBand(BandKind::ReportTitle, QStringLiteral("prHTitleBand1"), 70);
    addPeriodHeading(title, n, QStringLiteral("Consum parc auto"));

    // Ten columns totalling 724 px with nine shared borders, spanning 2 to 717.
    const QList<Cell> columns = {
        {QStringLiteral("Data"), QStringLiteral("[:<dd.mm.yyyy>dm.adoIstoricParc.DataAlimentarii]"), 76, HAlign::Center},
        {QStringLiteral("Nr. bon"), QStringLiteral("[dm.adoIstoricParc.Nrbon]"), 74, HAlign::Left},
        {QStringLiteral("Tip"), QStringLiteral("[dm.adoIstoricParc.TipComb]"), 46, HAlign::Center},
        {QStringLiteral("Litri"), QStringLiteral("[dm.adoIstoricParc.CantitateComb]"), 60, HAlign::Right},
        {QStringLiteral("Km bord"), QStringLiteral("[dm.adoIstoricParc.KmTotal]"), 72, HAlign::Right},
        {QStringLiteral("Km parcursi"), QStringLiteral("[dm.adoIstoricParc.KmParcursi]"), 70, HAlign::Right},
        {QStringLiteral("Suma (lei)"), QStringLiteral("[:<#,##0.00>dm.adoIstoricParc.Prettotal]"), 88, HAlign::Right},
        {QStringLiteral("Pret / litru"), QStringLiteral("[:<#,##0.00>dm.adoIstoricParc.Pretpeunitate]"), 70, HAlign::Right},
        {QStringLiteral("Consum l/100 km"), QStringLiteral("[:<0.00>dm.adoIstoricParc.Consum100]"), 76, HAlign::Right},
        {QStringLiteral("Cost lei/100 km"), QStringLiteral("[:<#,##0.00>dm.adoIstoricParc.Lei100]"), 92, HAlign::Right},
    };
    // The column headings sit in the page header rather than in a section header, so they print at
    // the top of every page, the first included.
    Band header = prtBand(BandKind::PageHeader, QStringLiteral("prHPageHeaderBand1"), 34);
    header.printOnFirstPage = true;
    addCells(header, QStringLiteral("prMemoObj"), n, 0, 32, columns, true, arial(8, true), LightGrey);

    const Band carHeader = carGroupHeader(n, QStringLiteral("dm.adoIstoricParc"));

    Band rows = prtBand(BandKind::MasterData, QStringLiteral("prHDetailBand1"), 18, QStringLiteral("dm.adoIstoricParc"));
    addCells(rows, QStringLiteral("prMemoObj"), n, -1, 18, columns, false, arial(8));

    // The label spans Data, Nr. bon and Tip: 76 + 74 + 46 - 2 = 194 px. The same two rows serve
    // both the car footer and the fleet summary; only the band and the font size differ.
    const QList<QList<Cell>> carTotals = consumptionTotals(QStringLiteral("dm.adoIstoricParc"), 76 + 74 + 46 - 2, 60, 72, 70, 88, 70, 76, 92);
    Band carFooter = prtBand(BandKind::GroupFooter, QStringLiteral("prHGroupFooterBand1"), 62);
    carFooter.group = QStringLiteral("prGroup1");
    // The car's label takes 2–18, above the totals rows at 18–38 and 37–57 inside the 62 px
    // footer.
    carFooter.objects << memo(QStringLiteral("prMemoObj") + QString::number(++n), 2, 2, 716, 18,
                              QStringLiteral("Total [dm.adoIstoricParc.SerialNumber]"), arial(8, true), HAlign::Left,
                              QString(), QColor());
    addCells(carFooter, QStringLiteral("prMemoObj"), n, 18, 20, carTotals[0], false, arial(8, true), LightGrey);
    addCells(carFooter, QStringLiteral("prMemoObj"), n, 37, 20, carTotals[1], false, arial(8, true), LightGrey);

    Band summary = prtBand(BandKind::ReportSummary, QStringLiteral("prHSummaryBand1"), 130);
    // Summary layout within its 130 px: caption 6–22, totals 24–46 and 45–67, note 70–94,
    // signatures from 104.
    summary.objects << memo(QStringLiteral("prMemoObj") + QString::number(++n), 2, 6, 716, 22, QStringLiteral("TOTAL PARC"),
                            arial(9, true), HAlign::Left, QString(), QColor());
    addCells(summary, QStringLiteral("prMemoObj"), n, 24, 22, carTotals[0], false, arial(9, true), LightGrey);
    addCells(summary, QStringLiteral("prMemoObj"), n, 45, 22, carTotals[1], false, arial(9, true), LightGrey);
    summary.objects << memo(QStringLiteral("prMemoObj") + QString::number(++n), 2, 70, 716, 94, FirstFillNote,
                            arial(7), HAlign::Left, QString(), QColor());
    summary.objects.last().wordWrap = true;
    // A blank line instead of [operator], since this report prints the period from "operator"; the
    // name is written in by hand.
    addSignatures(summary, n, 104, QStringLiteral("______________________"));

    page.bands = {title, header, carHeader, rows, carFooter, summary,
                  pageFooter(n, QStringLiteral("Consum parc auto, perioada [operator]"))};
    r.pages = {page};
    return r;
}

// The deadlines due in a period, grouped by car: kind, due date and reading, issuer, cost,
// whether done, with each car's count and cost and the period's totals.
Report deadlines()
{
    Report r = Report::empty(TemplateFormat::Prt);
    r.title = QStringLiteral("Termene si scadente");
    r.variables << stringVariable(QStringLiteral("operator"));
    // Grouped by the car id field, while the group header and the car totals print the car's
    // SerialNumber.
    r.groups << Group{QStringLiteral("prGroup1"), QStringLiteral("dm.adoTermenePerioada.id_masina"), QStringLiteral("prHDetailBand1"), {}};
    Page page = a4Page(10);
    int n = 0;

    Band title = prtBand(BandKind::ReportTitle, QStringLiteral("prHTitleBand1"), 70);
    addPeriodHeading(title, n, QStringLiteral("Termene si scadente"));

    // Seven columns totalling 718 px with six shared borders, spanning 2 to 714. Efectuat prints
    // 'da' or 'nu' from the field's truth value.
    const QList<Cell> columns = {
        {QStringLiteral("Tip"), QStringLiteral("[dm.adoTermenePerioada.Tip]"), 100, HAlign::Left},
        {QStringLiteral("Scadenta"), QStringLiteral("[:<dd.mm.yyyy>dm.adoTermenePerioada.DataScadenta]"), 80, HAlign::Center},
        {QStringLiteral("Km scadenta"), QStringLiteral("[dm.adoTermenePerioada.KmScadenta]"), 80, HAlign::Right},
        {QStringLiteral("Emitent / nr. polita"), QStringLiteral("[dm.adoTermenePerioada.Emitent]"), 160, HAlign::Left},
        {QStringLiteral("Cost (lei)"), QStringLiteral("[:<#,##0.00>dm.adoTermenePerioada.Cost]"), 86, HAlign::Right},
        {QStringLiteral("Efectuat"), QStringLiteral("[IIF(dm.adoTermenePerioada.Efectuat, 'da', 'nu')]"), 60, HAlign::Center},
        {QStringLiteral("Nota"), QStringLiteral("[dm.adoTermenePerioada.Nota]"), 152, HAlign::Left},
    };
    Band header = prtBand(BandKind::PageHeader, QStringLiteral("prHPageHeaderBand1"), 26);
    header.printOnFirstPage = true;
    addCells(header, QStringLiteral("prMemoObj"), n, 0, 24, columns, true, arial(8, true), LightGrey);

    const Band carHeader = carGroupHeader(n, QStringLiteral("dm.adoTermenePerioada"));

    Band rows = prtBand(BandKind::MasterData, QStringLiteral("prHDetailBand1"), 18, QStringLiteral("dm.adoTermenePerioada"));
    addCells(rows, QStringLiteral("prMemoObj"), n, -1, 18, columns, false, arial(8));

    // Three cells that match the column layout: the label over Tip to Emitent (100 + 80 + 80 + 160
    // - 3 = 417), the cost under Cost, and an empty framed cell over Efectuat and Nota (60 + 152 -
    // 1 = 211). The count reads "1 termen" or, for example, "3 termene".
    const QList<Cell> carTotals = {
        {{}, QStringLiteral("Total [dm.adoTermenePerioada.SerialNumber]: [Count()] [IIF(Count() = 1, 'termen', 'termene')]"), 100 + 80 + 80 + 160 - 3, HAlign::Left},
        {{}, QStringLiteral("[:<#,##0.00>Sum(dm.adoTermenePerioada.Cost)]"), 86, HAlign::Right},
        {{}, QString(), 60 + 152 - 1, HAlign::Left},
    };
    Band carFooter = prtBand(BandKind::GroupFooter, QStringLiteral("prHGroupFooterBand1"), 26);
    carFooter.group = QStringLiteral("prGroup1");
    addCells(carFooter, QStringLiteral("prMemoObj"), n, -1, 20, carTotals, false, arial(8, true), LightGrey);

    // The same layout as the car totals; only the label and the band differ.
    const QList<Cell> fleetTotals = {
        {{}, QStringLiteral("Total parc: [Count()] [IIF(Count() = 1, 'termen', 'termene')]"), 100 + 80 + 80 + 160 - 3, HAlign::Left},
        {{}, QStringLiteral("[:<#,##0.00>Sum(dm.adoTermenePerioada.Cost)]"), 86, HAlign::Right},
        {{}, QString(), 60 + 152 - 1, HAlign::Left},
    };
    Band summary = prtBand(BandKind::ReportSummary, QStringLiteral("prHSummaryBand1"), 80);
    addCells(summary, QStringLiteral("prMemoObj"), n, 6, 22, fleetTotals, false, arial(9, true), LightGrey);
    // The signature line at 50 sits below the fleet totals at 6–28.
    addSignatures(summary, n, 50, QStringLiteral("______________________"));

    page.bands = {title, header, carHeader, rows, carFooter, summary,
                  pageFooter(n, QStringLiteral("Termene si scadente, perioada [operator]"))};
    r.pages = {page};
    return r;
}

// ---- FastReport ------------------------------------------------------------------------

// A .fr3 text object; place and size in millimetres.
Object frMemo(const QString& name, double l, double t, double w, double h, const QString& text, Font font = arial(8),
              const QString& dataSet = QString(), const QString& field = QString())
{
    // Unlike memo, this takes left, top, width and height in millimetres: (2, 7, 106, 5) becomes
    // about 7.6, 26.5, 400.6 and 18.9 px. A data set name also sets the component name to "frx" +
    // name, for example "Curse" becomes "frxCurse", the same names tripSheet registers in its data
    // set links.
    Object o;
    o.kind = ObjectKind::Text;
    o.className = QStringLiteral("TfrxMemoView");
    o.name = name;
    o.rect = QRectF(l * PxPerMm, t * PxPerMm, w * PxPerMm, h * PxPerMm);
    o.text = text;
    o.font = font;
    o.dataSet = dataSet;
    o.dataField = field;
    if (!dataSet.isEmpty())
        o.dataSetComponent = QStringLiteral("frx") + dataSet;
    return o;
}

// A two-page .fr3: an empty data page and an A4 report page with a title band, a band of column
// headings and a band of rows. The band tops are stacked with 5 mm gaps (18.89765 px): the title
// at 18.9 px and 56 mm tall, the headings at about 249.4 px, the rows at about 306.1 px.
Report tripSheet(const QImage& logo)
{
    Report r = Report::empty(TemplateFormat::Fr3);
    r.className = QStringLiteral("TfrxReport");
    r.script = QStringLiteral("begin\n\nend.");
    r.scriptLanguage = QStringLiteral("PascalScript");
    r.settings.previewButtons = 4095;
    r.settings.previewZoom = 1;
    // Links "frxCurse", "frxFirma" and "frxService" under the names the template expressions use.
    for (const char* name : {"Curse", "Firma", "Service"})
        r.dataSets << DataSetLink{QStringLiteral("frx") + QLatin1String(name), QLatin1String(name), {}};

    Page data;
    data.kind = PageKind::Data;
    data.className = QStringLiteral("TfrxDataPage");
    data.name = QStringLiteral("Data");
    data.width = 1000;
    data.height = 1000;

    Page page;
    page.kind = PageKind::Report;
    page.className = QStringLiteral("TfrxReportPage");
    page.name = QStringLiteral("Page1");
    page.paperSize = 9;
    page.width = 210 * PxPerMm;
    page.height = 297 * PxPerMm;
    const double m = 10 * PxPerMm;
    page.margins = Margins{m, m, m, m};
    // 190 mm, the page width less both 10 mm margins.
    const double bandWidth = 190 * PxPerMm;

    Band title;
    title.kind = BandKind::ReportTitle;
    title.className = QStringLiteral("TfrxReportTitle");
    title.name = QStringLiteral("ReportTitle1");
    title.top = 18.89765;
    title.width = bandWidth;
    title.height = 56 * PxPerMm;
    title.objects << frMemo(QStringLiteral("FirmaDenumire"), 2, 2, 106, 5, QStringLiteral("[Firma.\"Denumire\"]"), arial(8), QStringLiteral("Firma"), QStringLiteral("Denumire"))
                  << frMemo(QStringLiteral("FirmaAdresa"), 2, 7, 106, 5, QStringLiteral("[Firma.\"Adresa\"]"), arial(8), QStringLiteral("Firma"), QStringLiteral("Adresa"))
                  << frMemo(QStringLiteral("FirmaCUI"), 2, 13, 42, 5, QStringLiteral("[Firma.\"CUI\"]"), arial(8), QStringLiteral("Firma"), QStringLiteral("CUI"));
    Object heading = frMemo(QStringLiteral("Memo1"), 68, 18, 42, 6, QStringLiteral("Foaie de parcurs"), arial(12, true));
    heading.hAlign = HAlign::Center;
    title.objects << heading
                  << frMemo(QStringLiteral("Memo2"), 2, 19, 42, 5, QStringLiteral("[Firma.\"J\"]"), arial(8), QStringLiteral("Firma"), QStringLiteral("J"))
                  << frMemo(QStringLiteral("FirmaSediu"), 2, 25, 83, 5, QStringLiteral("[Firma.\"Sediu\"]"), arial(8), QStringLiteral("Firma"), QStringLiteral("Sediu"))
                  << frMemo(QStringLiteral("Memo4"), 2, 31, 12, 5, QStringLiteral("Nr auto:"))
                  << frMemo(QStringLiteral("Curseserialnumber"), 14, 32, 44, 5, QStringLiteral("[Curse.\"serialnumber\"]"), arial(8), QStringLiteral("Curse"), QStringLiteral("serialnumber"))
                  << frMemo(QStringLiteral("Memo3"), 2, 39, 9, 5, QStringLiteral("Luna:"));
    // The month cell formats the date through its display format instead of its text, and unlike
    // the Firma fields it is given no data set, so it has no dataSetComponent.
    Object month = frMemo(QStringLiteral("CurseData1"), 12, 39, 42, 5, QStringLiteral("[Curse.\"Data\"]"));
    month.displayFormat = DisplayFormat{QStringLiteral("fkDateTime"), QStringLiteral("mmmm yyyy")};
    month.vAlign = VAlign::Center;
    title.objects << month
                  << frMemo(QStringLiteral("Memo5"), 2, 46, 9, 5, QStringLiteral("Sofer:"))
                  << frMemo(QStringLiteral("Cursenume"), 12, 46, 72, 5, QStringLiteral("[Curse.\"nume\"]"));
    Object picture;
    picture.kind = ObjectKind::Picture;
    picture.className = QStringLiteral("TfrxPictureView");
    picture.name = QStringLiteral("Picture1");
    picture.rect = QRectF(143 * PxPerMm, 3 * PxPerMm, 39 * PxPerMm, 12 * PxPerMm);
    // The 168 × 41 logo is stored as JPEG at quality 90 and fitted into a 39 × 12 mm box.
    picture.image = encoded(logo, "JPEG", 90);
    picture.imageClass = QStringLiteral("TJPEGImage");
    picture.pictureMode = PictureMode::Fit;
    picture.transparent = false;
    title.objects << picture;

    struct Column {
        const char* head;
        const char* headText;
        const char* cell;
        const char* field;
        double left, width;
        HAlign align;
    };
    // The left edges in mm follow from the widths: 0 + 50 = 50, 50 + 20 = 70, and so on up to 130
    // + 21 = 151. The last column starts at 151.2 and ends at 187.2, inside the 190 mm band; it
    // has no field, so its row cell is left blank.
    const Column columns[] = {
        {"Memo7", "Destinatia", "CurseDestinatia", "Destinatia", 0, 50, HAlign::Left},
        {"Memo8", "Data", "CurseData", "Data", 50, 20, HAlign::Center},
        {"Memo9", "Inceputul activitatii\nora", "CurseInceputulactivitatii", "Inceputulactivitatii", 70, 15, HAlign::Center},
        {"Memo10", "Km bord", "CurseKmbordstart", "Kmbordstart", 85, 15, HAlign::Center},
        {"Memo11", "Sfarsitul activitatii\nora", "CurseSfarsitulactivitatii", "Sfarsitulactivitatii", 100, 16, HAlign::Center},
        {"Memo12", "Km bord", "CurseKmbordsfarsit", "Kmbordsfarsit", 116, 14, HAlign::Center},
        {"Memo13", "Km interes personal", "CurseKminterespersonal", "Kminterespersonal", 130, 21, HAlign::Center},
        {"Memo14", "Confirmare beneficiar\nNume/stampila/semnatura", "Memo6", "", 151.2, 36, HAlign::Left},
    };
    // Both bands read data set Curse: headings is a master data band, and rows is a detail band
    // made from a copy of it, so it keeps the width, data set, component and stretch mode.
    Band headings;
    headings.kind = BandKind::MasterData;
    headings.className = QStringLiteral("TfrxMasterData");
    headings.name = QStringLiteral("MasterData1");
    headings.top = title.top + title.height + 18.89765;
    headings.width = bandWidth;
    headings.height = 10 * PxPerMm;
    headings.dataSet = QStringLiteral("Curse");
    headings.dataSetComponent = QStringLiteral("frxCurse");
    headings.stretch = StretchMode::MaxHeight;
    Band rows = headings;
    rows.kind = BandKind::DetailData;
    rows.className = QStringLiteral("TfrxDetailData");
    rows.name = QStringLiteral("DetailData1");
    rows.top = headings.top + headings.height + 18.89765;
    // Row cells start 0.11 mm down and are 5 mm tall, filling the 5.11 mm band exactly.
    rows.height = 5.11 * PxPerMm;
    for (const Column& c : columns) {
        Object head = frMemo(QString::fromLatin1(c.head), c.left, 0, c.width, 10, QString::fromLatin1(c.headText));
        head.frame = frame(QStringLiteral("ltrb"));
        // Only the last heading, Memo14, is left-aligned; row cells take each column's own
        // alignment.
        head.hAlign = QLatin1String(c.head) == QLatin1String("Memo14") ? HAlign::Left : HAlign::Center;
        head.stretchMode = StretchMode::MaxHeight;
        head.wordWrap = true;
        headings.objects << head;
        const QString field = QString::fromLatin1(c.field);
        Object cell = field.isEmpty()
            ? frMemo(QString::fromLatin1(c.cell), c.left, 0.11, c.width, 5, QString())
            : frMemo(QString::fromLatin1(c.cell), c.left, 0.11, c.width, 5, QStringLiteral("[Curse.\"%1\"]").arg(field),
                     arial(8), QStringLiteral("Curse"), field);
        cell.frame = frame(QStringLiteral("ltrb"));
        cell.hAlign = c.align;
        cell.vAlign = VAlign::Center;
        cell.stretchMode = StretchMode::MaxHeight;
        cell.wordWrap = true;
        rows.objects << cell;
    }
    page.bands = {title, headings, rows};
    // The data page comes first in the list of pages.
    r.pages = {data, page};
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is built, so the tool runs without a display; the application
    // object is still needed for the image, painter and SVG classes.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exactly two arguments are required; otherwise the usage line is printed and the exit code is
    // 2.
    if (args.size() != 3) {
        err << "Folosire: odex_maketemplates <director art> <director sabloane>\n";
        return 2;
    }
    // Paths are joined with '/', which Qt accepts on every platform.
    const QString art = args[1] + u'/';
    const QString out = args[2] + u'/';
    // The templates are written one after another; the first failure stops the rest, while files
    // already written stay. Any failure ends with its message on stderr and exit code 1.
    try {
        // The picture sizes are fixed here: 75 × 75 px for the fleet list and 168 × 41 px for the
        // trip sheet logo.
        saveTemplate(fleetList(drawSvg(art + QStringLiteral("vehicle.svg"), 75, 75)), out + QStringLiteral("masini.prt"));
        saveTemplate(carHistory(), out + QStringLiteral("istoricmasini.prt"));
        saveTemplate(fleetConsumption(), out + QStringLiteral("istoricparcmasini.prt"));
        saveTemplate(deadlines(), out + QStringLiteral("termene.prt"));
        saveTemplate(tripSheet(drawSvg(art + QStringLiteral("logo.svg"), 168, 41)), out + QStringLiteral("cursa.fr3"));
    } catch (const TemplateError& e) {
        err << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}
