#pragma once

// The template model of the report engine: one report with its pages, bands and
// objects, independent of the file format it came from. All lengths are 96-dpi
// pixels (doubles); the codecs convert to and from each format's own units.
//
// Tolerance: every element keeps, in `extras`, what its file stated for it and
// what the codec did not map, so that a save writes unknown properties and child
// elements back in their original place and syntax.

#include "report/units.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace rpt {

enum class TemplateFormat { Prt, Fr3 };

// One property as the file stated it. `text` is the value in the file's own
// syntax: for .prt the Delphi source of the value (continuation lines without
// the property's own indentation), for .fr3 the attribute text with its XML
// entities decoded. `known` marks properties that the codec maps to model
// fields; their text is reused on save while it still means the model's value,
// otherwise the codec writes the model's value in its own form. A known
// collection read into model lists (.prt Variables, Values, dRec.Versions)
// keeps only its name and place here, with an empty text.
struct RawProperty {
    QString name;
    QString text;
    bool known = false;
    bool operator==(const RawProperty&) const = default;
};

// A child element the codec did not map, kept whole in the file's own syntax
// (.prt: "object X: TClass ... end" with its indentation removed; .fr3: the XML
// element). `position` is its index among all children of its parent as read,
// so a save puts it back where it was.
struct RawChild {
    QString className;
    QString name;
    QString text;
    int position = -1;
    bool operator==(const RawChild&) const = default;
};

// What an element's file said beyond its mapped fields, in file order.
struct Extras {
    QList<RawProperty> properties; // every stated property, known and unknown
    QList<RawChild> children;      // unknown children

    QList<RawProperty> unknownProperties() const;
    const RawProperty* find(const QString& name) const; // case-insensitive
    bool statesTrue(const QString& name) const;         // a stated property that reads "True"
    bool isEmpty() const { return properties.isEmpty() && children.isEmpty(); }
    bool operator==(const Extras&) const = default;
};

// ---- values shared by objects ------------------------------------------------

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

enum class FontUnit { Point, Pixel };

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 10;             // in `unit`
    FontUnit unit = FontUnit::Point;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(Qt::black);

    double pointSize() const;     // size converted to points (96 px per inch)
    double pixelSize() const;     // size converted to 96-dpi pixels
    bool operator==(const Font&) const = default;
};

// One side of a text object's frame, or the pen of a line or shape.
struct LineStyle {
    bool show = false;
    double width = 1;             // pixels
    QColor color = QColor(Qt::black);
    QString style;                // dash style as the format names it ("psSolid", "fsDot"); empty = solid
    bool operator==(const LineStyle&) const = default;
};

struct Frame {
    LineStyle left, top, right, bottom;
    bool operator==(const Frame&) const = default;
};

// How a value is turned into text: kind as .fr3 names it ("fkText", "fkNumeric",
// "fkDateTime", "fkBoolean"), empty = no format; `format` is the format string.
struct DisplayFormat {
    QString kind;
    QString format;
    bool operator==(const DisplayFormat&) const = default;
};

enum class PictureMode {
    OwnSize,    // drawn at its own size (at the top-left corner, or centred when `centered`)
    Stretch,    // stretched to fill the rectangle
    Fit         // scaled to fit the rectangle keeping its proportions
};

enum class ShapeType { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, HorizontalLine, VerticalLine, Other };

// When the height of a text object follows its content while preparing.
enum class StretchMode { None, ActualHeight, MaxHeight };

// ---- objects -----------------------------------------------------------------

enum class ObjectKind { Text, Picture, Line, Shape, Barcode, CheckBox, Unknown };

struct Object {
    ObjectKind kind = ObjectKind::Text;
    QString className;            // class in the file (TprMemoObj, TfrxMemoView, TfrxBarCodeView...)
    QString name;
    QRectF rect;                  // relative to the band's top-left corner
    bool visible = true;          // printed (.prt: the default version's Visible)

    // Text
    QString text;                 // lines joined with '\n'
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Frame frame;
    QColor fill;                  // invalid = no fill (transparent)
    bool wordWrap = false;
    bool allowHtml = false;       // <b>, <i>, <u>, <font color=...>, <sub>, <sup> in the text are drawn
    bool autoWidth = false;       // the rectangle widens to fit the text
    bool canGrow = false;         // the height may grow with the text
    StretchMode stretchMode = StretchMode::None;
    DisplayFormat displayFormat;
    QString dataSet;              // bound data set (user name, "Curse"), empty = none
    QString dataSetComponent;     // .fr3: the wrapper component ("frxDBCurse"), if stated
    QString dataField;            // bound field; for .prt pictures the "dataset.field" source

    // Picture
    QByteArray image;             // encoded image file (BMP, JPEG, PNG...), empty = none
    QString imageClass;           // the picture's class as stored ("TBitmap", "TJPEGImage"...)
    PictureMode pictureMode = PictureMode::Stretch;
    bool centered = false;
    bool transparent = false;

    // Line and Shape (line pen in `pen`, shown for every line and shape read
    // from a file; shape fill in `fill`). .prt has no line object: a Line is
    // saved as a shape drawn as its rectangle's centre line and reads back as
    // a Shape (HorizontalLine / VerticalLine).
    LineStyle pen;
    bool diagonal = false;        // .fr3 lines: from corner to corner of the rectangle
    ShapeType shape = ShapeType::Rectangle;
    QString shapeStyle;           // the shape's style as the format names it ("prssBox", "skRectangle")

    // Barcode: the symbology as the format names it ("bcCode128C", "bcCodeQR"); what it
    // encodes comes from `expression`, else the bound field, else `text` (which may hold
    // bracketed expressions). The bars take `pen.color`; the human-readable text `font`.
    QString barcodeType;
    bool showText = true;
    int rotation = 0;             // degrees, counter-clockwise: 0, 90, 180, 270
    // Check box: checked from `expression`, else the bound field, else `checked`; the mark
    // drawn for each state as the format names it ("csCross", "csCheck", "csMinus", "csEmpty").
    bool checked = false;
    QString checkStyle;
    QString uncheckStyle;
    QColor checkColor = QColor(Qt::black);
    QString expression;           // .fr3 "Expression" of barcodes and check boxes, without brackets

    Extras extras;                // the object's own properties and unknown children
    Extras itemExtras;            // .prt: properties of the object's default version item

    bool operator==(const Object&) const = default;
};

// ---- bands -------------------------------------------------------------------

enum class BandKind {
    ReportTitle, ReportSummary, PageHeader, PageFooter,
    MasterData, DetailData, SubdetailData,
    Header, Footer,              // data headers/footers (.prt detail header/footer, .fr3 TfrxHeader/TfrxFooter)
    GroupHeader, GroupFooter,
    ColumnHeader, ColumnFooter, Child, Overlay,
    Unknown
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString className;            // class in the file (TprHDetailBand, TfrxMasterData...)
    QString name;
    double top = 0;               // .fr3: position on the design page; .prt bands are stacked, 0
    double left = 0;
    double width = 0;             // .fr3 only; .prt bands span the page
    double height = 0;
    bool visible = true;

    QString dataSet;              // data set the band runs over ("dm.adoCar", "Curse")
    QString dataSetComponent;     // .fr3: wrapper component name, if stated
    int rowCount = 0;             // .fr3 data band without data set: number of times printed

    bool printOnFirstPage = true; // page header / footer on the first page (.prt page headers default to false)
    bool printOnLastPage = true;
    bool reprintOnNewPage = false;// data / group headers repeated on every page
    bool startNewPage = false;
    bool keepTogether = false;
    StretchMode stretch = StretchMode::None; // .fr3 "Stretched": band grows with its objects

    QString parentBand;           // .prt: the detail band this one is nested under (ParentDetail)
    QString detailBand;           // .prt: detail band a header/footer belongs to (DetailBand)
    QStringList subBands;         // .prt: bands linked to this detail band, in order (Bands)
    QString group;                // .prt: name of the group a group header/footer belongs to
    QString condition;            // .fr3 group header: the group expression
    QString childBand;            // .fr3: name of the child band printed after this one

    int columnCount = 0;          // columns (0 or 1 = one column)
    double columnWidth = 0;
    double columnGap = 0;
    QString columnDirection;      // as the format names it ("prcdTopBottomLeftRight")

    QList<Object> objects;
    Extras extras;

    bool operator==(const Band&) const = default;
};

// ---- pages -------------------------------------------------------------------

enum class Orientation { Portrait, Landscape };
enum class PageKind { Report, Data, Dialog, Unknown };

struct Margins {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

struct Page {
    PageKind kind = PageKind::Report;
    QString className;            // TprPage, TfrxReportPage, TfrxDataPage...
    QString name;
    int paperSize = 9;            // Windows paper code (9 = A4)
    double width = units::mmToPx(210);
    double height = units::mmToPx(297);
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    int columns = 0;              // .fr3 page columns
    double columnWidth = 0;
    bool visible = true;
    QList<Band> bands;            // in file order
    QList<Object> objects;        // .fr3: objects lying on the page outside any band, drawn on every page
    QList<int> objectPositions;   // their places among the page's children as read, so a save keeps them
    Extras extras;

    bool operator==(const Page&) const = default;
};

// ---- report-level lists ------------------------------------------------------

// A report variable. `value` is the text the template holds: for .prt the value
// in its plain form, for .fr3 an expression (a string literal is quoted, "'x'").
// `type` is .prt's ValueType ("prvvtString", "prvvtInteger", "prvvtDouble",
// "prvvtDateTime"), empty where the format gives none. A .fr3 category heading
// is a variable whose name begins with a blank.
struct Variable {
    QString name;
    QString value;
    QString type;
    Extras extras;

    bool isCategory() const { return name.startsWith(QLatin1Char(' ')); }
    bool operator==(const Variable&) const = default;
};

// A .prt aggregate value ("Values"): a named function over a formula.
struct AggregateValue {
    QString name;
    QString function;             // "prafSum", "prafCount", "prafAvg", "prafMin", "prafMax"
    QString formula;
    QString dataSet;
    QString resetOn;              // "rvtReport", "rvtPage", "rvtGroup"...
    QString calcOn;               // "cvtDataSetNext"...
    QString group;                // group that resets it, if any
    Extras extras;
    bool operator==(const AggregateValue&) const = default;
};

// A .prt group: breaks the rows of a detail band where `expression` changes.
struct Group {
    QString name;
    QString expression;           // .prt "Valid"
    QString detailBand;
    Extras extras;
    bool operator==(const Group&) const = default;
};

// A .fr3 data set enabled in the report: wrapper component and user name.
struct DataSetLink {
    QString component;            // "frxDBCurse"
    QString name;                 // "Curse"
    Extras extras;
    bool operator==(const DataSetLink&) const = default;
};

struct ReportSettings {
    bool showProgress = false;
    bool canUserEdit = false;                 // the preview may edit prepared pages
    QStringList previewOptions;               // .prt PreviewParams.Options, set members
    QStringList previewToolbars{QStringLiteral("prptPreviewCommon")}; // .prt PreviewParams.ShowToolbars
    QString printPagesMode = QStringLiteral("ppmAll");
    QString printerName;                      // empty = default printer
    bool previewModal = true;                 // .fr3 PreviewOptions.Modal
    qint64 previewButtons = 4095;             // .fr3 PreviewOptions.Buttons bit set
    double previewZoom = 1;                   // .fr3 PreviewOptions.Zoom
    bool doublePass = false;                  // .fr3 EngineOptions.DoublePass
    bool operator==(const ReportSettings&) const = default;
};

// How the file was written, so that a save writes it the same way.
struct SourceStyle {
    bool crlf = false;                        // CR LF line ends
    QChar decimalSeparator = QLatin1Char('.');
    QString xmlDeclaration;                   // .fr3: the "<?xml ...?>" line as found
    QByteArray trailer;                       // bytes after the end of the template (kept, not read)
    int baseIndent = 0;                       // .prt: indentation of the outermost object line
    QString inheritedFrom;                    // .fr3: the parent template the file inherits from, merged in on reading
    QByteArray inheritingText;                // .fr3: the inheriting file as read, written back while nothing changed
    QByteArray mergedText;                    // .fr3: the merged template as first written, to tell whether it changed
    std::optional<QString> missingParent;     // .fr3: a parent not found beside its child: read without it
    int codePage = 0;                         // 0: UTF-8; else the Windows code page the bytes were in, kept on save
    bool operator==(const SourceStyle&) const = default;
};

struct Report {
    TemplateFormat format = TemplateFormat::Prt;
    QString className;            // TprReport, TprTxReport, TfrxReport
    QString name;                 // component name, if the file gives one
    QString title;
    bool textMode = false;        // text-mode / dot-matrix report: drawn as a grid of characters
    QString parentReport;         // template this one inherits from, if any
    QString script;               // kept, never run; lines joined with '\n'
    QString scriptLanguage;
    ReportSettings settings;
    QList<Variable> variables;
    QList<AggregateValue> values; // .prt
    QList<Group> groups;          // .prt
    QList<DataSetLink> dataSets;  // .fr3
    QList<Page> pages;
    Extras extras;
    SourceStyle source;

    // An empty report with the pack's own defaults for `format`.
    static Report empty(TemplateFormat format);

    // Empties the report as FastReport does before a load: pages, data sets,
    // variables, groups, values, script, print options and the report's own
    // properties go; the name and the preview settings (modal, buttons, zoom,
    // editing, options, tool bars) and showProgress stay.
    void clear();

    // The group expression of a group header/footer band, for either format.
    QString groupExpression(const Band& band) const;
    // A .fr3 band stated vertical: a column of its page, printed side by side with the others
    // inside the bands whose objects lie within it.
    bool isVertical(const Band& band) const;

    const Band* findBand(const QString& name) const;
    const Object* findObject(const QString& name) const;
    Variable* findVariable(const QString& name);  // case-insensitive

    bool operator==(const Report&) const = default;
};

} // namespace rpt
