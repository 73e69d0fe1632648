/*
 * Reads and writes report templates stored in an XML dialect into the Report model, and writes
 * them back so that an unchanged file comes out the same. XmlParser turns the decoded file text
 * into an Element tree that also keeps each element's original text. Reader maps known elements
 * and attributes onto Report, Page, Band and Object, and keeps unknown attributes and children as
 * extras along with their positions. Writer rebuilds an Element tree from the model and puts those
 * extras back in place; writeElement then turns the tree into text. An inheriting template is
 * first merged onto its parent file, and Fr3Codec::read keeps the child's own bytes so that write
 * can return them when nothing changed.
 */
#include "report/fr3codec.h"

#include "report/delphicolor.h"
#include "report/encoding.h"
#include "report/enumnames.h"
#include "report/picturedata.h"
#include "report/sourceindent.h"
#include "report/statedproperties.h"
#include "report/units.h"
#include "report/wholenumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <cmath>
#include <functional>
#include <optional>

namespace rpt {

namespace {

// ---- a small element tree of the file --------------------------------------------

struct Attribute {
    QString name;
    QString value;
};

// One XML element with its attributes and children in file order. The reader fills line and
// source; the writer reads name, attributes, children and, for kept unknown children, verbatim
// with source.
struct Element {
    QString name;
    QList<Attribute> attributes;
    QList<Element> children;
    // The line of the start tag as the stream reader reports it, used for error positions and
    // carried over to merged elements.
    int line = 0;
    QString source;        // reader: the element as written, continuation lines without its indentation
    bool verbatim = false; // writer: write `source` as it is

    // Finds the first attribute whose name matches in any letter case, and returns null when there
    // is none. The pointer points into `attributes`, so it stays valid only while that list is not
    // changed.
    const QString* attribute(const QString& attributeName) const
    {
        for (const Attribute& a : attributes)
            if (a.name.compare(attributeName, Qt::CaseInsensitive) == 0)
                return &a.value;
        return nullptr;
    }
};

// Wraps a QXmlStreamReader over the very text it keeps a reference to, so the reader's character
// offsets index m_text directly; that is how each element's original source is cut out. The
// caller's string must outlive the parser.
class XmlParser {
public:
    XmlParser(const QString& text, const QString& fileName) : m_text(text), m_file(fileName), m_xml(text) {}

    // Skips everything before the first start element and reads that element whole. The text after
    // its end tag goes to `trailing`. The text up to and including the first "?>" becomes
    // `declaration`, but only when the trimmed file starts with "<?xml"; otherwise `declaration`
    // is left unchanged.
    Element parse(QString* declaration, QString* trailing)
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                Element root = readElement();
                // After the root's end element, the offset is just past its end tag, so `trailing`
                // starts with whatever follows it, including the newline that usually ends the
                // line.
                const qsizetype end = qsizetype(m_xml.characterOffset());
                *trailing = m_text.mid(end);
                // indexOf returns -1 when there is no "?>", and the declEnd > 0 test then skips
                // the declaration.
                const int declEnd = m_text.indexOf(QLatin1String("?>"));
                if (m_text.trimmed().startsWith(QLatin1String("<?xml")) && declEnd > 0)
                    *declaration = m_text.left(declEnd + 2).trimmed();
                return root;
            }
            // An Invalid token before any element means the text is not well-formed; fail reports
            // why.
            if (token == QXmlStreamReader::Invalid)
                fail();
        }
        // Reached when the text holds no start element at all, for example when it is empty or
        // holds only a declaration or comments.
        fail();
    }

private:
    [[noreturn]] void fail()
    {
        const bool notXml = !m_text.trimmed().startsWith(QLatin1Char('<'));
        if (notXml)
            throw TemplateError(TemplateError::Kind::NotATemplate, m_file, 1, 1,
                                QCoreApplication::translate("rpt::Fr3Codec", "Not a FastReport template: the file is not XML."));
        throw TemplateError(TemplateError::Kind::Syntax, m_file, int(m_xml.lineNumber()), int(m_xml.columnNumber()),
                            m_xml.hasError() ? m_xml.errorString() : QCoreApplication::translate("rpt::Fr3Codec", "The file ends before the report element."));
    }

    // Called on a StartElement token; returns after its EndElement.
    Element readElement()
    {
        // Deeper nesting than any template writes; the limit keeps the recursive reader and
        // writer well inside the stack.
        constexpr int MaxLevels = 256;
        // The depth counter goes up on entry and down only on a normal return. A throw leaves it
        // raised, but a throw also ends the whole parse.
        if (++m_depth > MaxLevels)
            throw TemplateError(TemplateError::Kind::Syntax, m_file, int(m_xml.lineNumber()), int(m_xml.columnNumber()),
                                QCoreApplication::translate("rpt::Fr3Codec", "too many levels"));
        Element e;
        e.name = m_xml.name().toString();
        e.line = int(m_xml.lineNumber());
        // The offset just after the start tag is known only once the tag has been read. The tag's
        // '<' is found by searching backwards from there, which works because a well-formed
        // attribute value cannot hold a raw '<'. Example: "  <a x=\"1\">" gives start 2.
        const qsizetype afterStartTag = qsizetype(m_xml.characterOffset());
        const qsizetype start = m_text.lastIndexOf(QLatin1Char('<'), afterStartTag - 1);
        // Attributes keep the order and the qualified names they have in the file, so the writer
        // can reproduce them in that order.
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            e.attributes.append(Attribute{a.qualifiedName().toString(), a.value().toString()});
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            // Recursion follows the nesting. Each child returns only after its own end element, so
            // this loop always resumes at the parent's level.
            if (token == QXmlStreamReader::StartElement) {
                e.children.append(readElement());
            } else if (token == QXmlStreamReader::EndElement) {
                // For a self-closing tag the stream reader reports the end element right after the
                // start, so `end` falls just past "/>" and the source is the single tag.
                const qsizetype end = qsizetype(m_xml.characterOffset());
                // The start of the line holding the '<'. When the element is on the first line,
                // lastIndexOf gives -1 and lineStart becomes 0. The difference start - lineStart
                // is the element's column, which dedent removes from its continuation lines.
                // Example: a tag at column 4 spanning three lines has 4 leading characters taken
                // off lines two and three.
                const qsizetype lineStart = m_text.lastIndexOf(QLatin1Char('\n'), start) + 1;
                e.source = dedent(m_text.mid(start, end - start), int(start - lineStart));
                --m_depth;
                return e;
            } else if (token == QXmlStreamReader::Invalid) {
                fail();
            }
        }
        // The text ended while this element was still open.
        fail();
    }

    // A reference, not a copy; offsets from m_xml index this string.
    const QString& m_text;
    QString m_file;
    QXmlStreamReader m_xml;
    int m_depth = 0;
};

// Escapes an attribute value as FastReport does; a file written in a code page
// also escapes the characters the code page cannot hold.
QString escape(const QString& value, int codePage)
{
    QString out;
    // The output is at least as long as the input, because each character is either copied or
    // replaced by a longer reference.
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        // The four markup characters are written as decimal references rather than named entities,
        // e.g. '&' becomes "&#38;".
        case '&': out += QLatin1String("&#38;"); break;
        case '<': out += QLatin1String("&#60;"); break;
        case '>': out += QLatin1String("&#62;"); break;
        case '"': out += QLatin1String("&#34;"); break;
        default:
            // Control characters below 32, including tab, CR and LF, are written as references,
            // e.g. '\n' as "&#10;", so they survive in an attribute. When a code page is given
            // (non-zero), characters it cannot hold are referenced too; surrogate halves are
            // always copied unchanged. Code page 0 is the UTF-8 case, where only the control
            // characters are referenced.
            if (c.unicode() < 32 || (codePage && !c.isSurrogate() && !encoding::representable(c, codePage)))
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else
                out += c;
        }
    }
    return out;
}

// Serialises an element at `indent` spaces, with children two spaces deeper. Every element ends in
// '\n', which refreshSource removes again.
QString writeElement(const Element& e, int indent, int codePage)
{
    const QString pad(indent, QLatin1Char(' '));
    // A kept unknown element is written from its original text, shifted by reindent to this
    // indentation, instead of being rebuilt from its parts.
    if (e.verbatim)
        return pad + reindent(e.source, indent) + QLatin1Char('\n');
    QString out = pad + QLatin1Char('<') + e.name;
    for (const Attribute& a : e.attributes)
        out += QLatin1Char(' ') + a.name + QStringLiteral("=\"") + escape(a.value, codePage) + QLatin1Char('"');
    // An element without children is written self-closing, whatever form it had in the file.
    if (e.children.isEmpty())
        return out + QStringLiteral("/>\n");
    out += QStringLiteral(">\n");
    for (const Element& child : e.children)
        out += writeElement(child, indent + 2, codePage);
    return out + pad + QStringLiteral("</") + e.name + QStringLiteral(">\n");
}

// ---- decoding attribute values ------------------------------------------------------

std::optional<bool> asBool(const QString& s)
{
    // Matches "True" and "False" in any letter case. Any other text gives no value, so a malformed
    // attribute is told apart from a false one.
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<double> asDouble(const QString& s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> asInt(const QString& s)
{
    // Exact integer text is tried first, e.g. " 42 " reads as 42.
    bool ok = false;
    const qint64 i = s.trimmed().toLongLong(&ok);
    if (ok)
        return i;
    // Otherwise a decimal text is accepted when asDouble reads it and fitsWhole accepts the
    // number; it is then rounded to the nearest integer with qRound64.
    if (auto d = asDouble(s); d && fitsWhole(*d))
        return qRound64(*d);
    return std::nullopt;
}

// Accepts any text, the empty one included, so a stated text attribute is always read.
std::optional<QString> asText(const QString& s) { return s; }

// A line's dash style; solid is the model's empty style.
std::optional<QString> asLineStyle(const QString& s)
{
    // "fsSolid" in any letter case becomes the empty string; every other name is kept as written.
    // The function always returns a value.
    return s.compare(QLatin1String("fsSolid"), Qt::CaseInsensitive) == 0 ? QString() : s;
}

std::optional<QColor> asColor(const QString& s)
{
    // A numeric colour goes through delphicolor::fromValue and a named one through
    // delphicolor::fromName. Text that is neither gives no value.
    if (auto i = asInt(s))
        return delphicolor::fromValue(*i);
    QColor c;
    if (delphicolor::fromName(s, &c))
        return c;
    return std::nullopt;
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
// Colours are always written in numeric form, even when the file named them.
QString colorText(const QColor& c) { return QString::number(delphicolor::toValue(c)); }

// ---- enumerations ----------------------------------------------------------------------


const EnumNames kHAlign{{{int(HAlign::Left), QStringLiteral("haLeft")},
                         {int(HAlign::Center), QStringLiteral("haCenter")},
                         {int(HAlign::Right), QStringLiteral("haRight")},
                         {int(HAlign::Justify), QStringLiteral("haBlock")}},
                        int(HAlign::Left)};
const EnumNames kVAlign{{{int(VAlign::Top), QStringLiteral("vaTop")},
                         {int(VAlign::Center), QStringLiteral("vaCenter")},
                         {int(VAlign::Bottom), QStringLiteral("vaBottom")}},
                        int(VAlign::Top)};
const EnumNames kOrientation{{{int(Orientation::Portrait), QStringLiteral("poPortrait")},
                              {int(Orientation::Landscape), QStringLiteral("poLandscape")}},
                             int(Orientation::Portrait)};
const EnumNames kStretch{{{int(StretchMode::None), QStringLiteral("smDontStretch")},
                          {int(StretchMode::ActualHeight), QStringLiteral("smActualHeight")},
                          {int(StretchMode::MaxHeight), QStringLiteral("smMaxHeight")}},
                         int(StretchMode::None)};
// Unlike the other tables, its last argument is a value the table does not list: ShapeType::Other.
const EnumNames kShape{{{int(ShapeType::Rectangle), QStringLiteral("skRectangle")},
                        {int(ShapeType::RoundRectangle), QStringLiteral("skRoundRectangle")},
                        {int(ShapeType::Ellipse), QStringLiteral("skEllipse")},
                        {int(ShapeType::Triangle), QStringLiteral("skTriangle")},
                        {int(ShapeType::Diamond), QStringLiteral("skDiamond")}},
                       int(ShapeType::Other)};

// Band classes of the format; several classes may read as one kind, the first is written.
const EnumNames kBandClasses{{
    {int(BandKind::ReportTitle), QStringLiteral("TfrxReportTitle")},
    {int(BandKind::ReportSummary), QStringLiteral("TfrxReportSummary")},
    {int(BandKind::PageHeader), QStringLiteral("TfrxPageHeader")},
    {int(BandKind::PageFooter), QStringLiteral("TfrxPageFooter")},
    {int(BandKind::MasterData), QStringLiteral("TfrxMasterData")},
    {int(BandKind::DetailData), QStringLiteral("TfrxDetailData")},
    {int(BandKind::SubdetailData), QStringLiteral("TfrxSubdetailData")},
    {int(BandKind::Header), QStringLiteral("TfrxHeader")},
    {int(BandKind::Footer), QStringLiteral("TfrxFooter")},
    {int(BandKind::GroupHeader), QStringLiteral("TfrxGroupHeader")},
    {int(BandKind::GroupFooter), QStringLiteral("TfrxGroupFooter")},
    {int(BandKind::ColumnHeader), QStringLiteral("TfrxColumnHeader")},
    {int(BandKind::ColumnFooter), QStringLiteral("TfrxColumnFooter")},
    {int(BandKind::Child), QStringLiteral("TfrxChild")},
    {int(BandKind::Overlay), QStringLiteral("TfrxOverlay")},
    {int(BandKind::Unknown), QStringLiteral("TfrxDataBand4")},
    {int(BandKind::Unknown), QStringLiteral("TfrxDataBand5")},
    {int(BandKind::Unknown), QStringLiteral("TfrxDataBand6")}
}, int(BandKind::Unknown)};

// Gives the kind for any class name listed in kBandClasses; the three TfrxDataBand4–6 names read
// as BandKind::Unknown. An unlisted name gives nothing, so readPage then tries the object classes
// and otherwise keeps the child raw.
std::optional<BandKind> bandKindOf(const QString& className)
{
    if (const auto kind = kBandClasses.find(className))
        return BandKind(*kind);
    return std::nullopt;
}

QString bandClassOf(BandKind kind)
{
    // Used only for bands that carry no className of their own, with "TfrxMasterData" as the
    // fallback name.
    return kBandClasses.nameOf(int(kind), QStringLiteral("TfrxMasterData"));
}

ObjectKind objectKindOf(const QString& className)
{
    // Lower-casing makes the match ignore letter case. The memo, system memo, dot-matrix memo and
    // table cell classes all read as Text, which lets fr3TableCells read cells with readObject.
    const QString c = className.toLower();
    if (c == u"tfrxmemoview" || c == u"tfrxsysmemoview" || c == u"tfrxdmpmemoview" || c == u"tfrxtablecell")
        return ObjectKind::Text;
    if (c == u"tfrxpictureview")
        return ObjectKind::Picture;
    if (c == u"tfrxlineview")
        return ObjectKind::Line;
    if (c == u"tfrxshapeview")
        return ObjectKind::Shape;
    if (c == u"tfrxbarcodeview" || c == u"tfrxbarcode2dview")
        return ObjectKind::Barcode;
    if (c == u"tfrxcheckboxview")
        return ObjectKind::CheckBox;
    return ObjectKind::Unknown;
}

// Names the class for objects created without a className. Several read classes share one kind,
// and this picks one of them; Unknown falls back to the memo class.
QString objectClassOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("TfrxMemoView");
    case ObjectKind::Picture: return QStringLiteral("TfrxPictureView");
    case ObjectKind::Line: return QStringLiteral("TfrxLineView");
    case ObjectKind::Shape: return QStringLiteral("TfrxShapeView");
    case ObjectKind::Barcode: return QStringLiteral("TfrxBarCodeView");
    case ObjectKind::CheckBox: return QStringLiteral("TfrxCheckBoxView");
    case ObjectKind::Unknown: break;
    }
    return QStringLiteral("TfrxMemoView");
}

// The text of a 2D barcode is stored as the hex digits of its UTF-16 (little-endian) code units.
std::optional<QString> asHexText(const QString& hex)
{
    // Hex digits become bytes, and each pair of bytes becomes one UTF-16 code unit, low byte
    // first. Example: "4100" gives the bytes 0x41 0x00, which is "A". An odd byte count gives no
    // value.
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() % 2)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
    return text;
}

// Inverse of asHexText: the low then the high byte of each code unit, written as upper-case hex.
// Example: "A" becomes "4100".
QString hexText(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// ---- the attributes of one element -------------------------------------------------

struct Fr3Attributes {
    using Entry = Attribute;
    using Stored = QString;
    // The traits StatedReader and StatedWriter are instantiated with here. For this format the
    // stated form and the stored form are both the attribute's text, so every conversion passes
    // the text through unchanged and an entry is a plain Attribute.
    static QString statedText(const Attribute& a) { return a.value; }
    static QString parse(const QString& statedText) { return statedText; }
    static std::optional<QString> identifier(const QString& text) { return text; }
    static QString identifierValue(const QString& name) { return name; }
    static Attribute asStated(const QString& name, const QString& statedText) { return Attribute{name, statedText}; }
    static Attribute made(const QString& name, const QString& text) { return Attribute{name, text}; }
};

using AttrReader = StatedReader<Fr3Attributes>;

class AttrWriter : public StatedWriter<Fr3Attributes> {
public:
    // The decimal separator is the one noted when the file was read, so written numbers use the
    // same separator.
    AttrWriter(const Extras& stated, QChar decimal) : StatedWriter(stated), m_decimal(decimal) {}

    // Each method hands put a formatter together with the parser of the same kind, e.g. boolText
    // with asBool. `always` is passed through unchanged.
    void boolean(const QString& name, bool v, bool def, bool always = false) { put(name, v, def, boolText, asBool, always); }
    void integer(const QString& name, qint64 v, qint64 def, bool always = false)
    {
        put(name, v, def, [](qint64 i) { return QString::number(i); }, asInt, always);
    }
    void number(const QString& name, double v, double def, bool always = false)
    {
        // Numbers are formatted by templateNumberText with the file's decimal separator and
        // compared with sameNumber, not with ==.
        put(name, v, def, [this](double d) { return templateNumberText(d, 6, m_decimal); }, asDouble, always, sameNumber);
    }
    void text(const QString& name, const QString& v, const QString& def, bool always = false)
    {
        put(name, v, def, [](const QString& s) { return s; }, asText, always);
    }
    void color(const QString& name, const QColor& v, const QColor& def, bool always = false)
    {
        put(name, v, def, colorText, asColor, always);
    }
    // Text of several lines: '\n' in the model, CR LF in the file.
    void lines(const QString& name, const QString& v, bool always = false)
    {
        // The model keeps line breaks as '\n' and the attribute holds CR LF; the two lambdas
        // convert each way. Example: "a\nb" is written as "a\r\nb". The default is the empty text.
        put(name, v, QString(),
            [](const QString& t) {
                QString out = t;
                return out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            },
            [](const QString& t) -> std::optional<QString> {
                QString out = t;
                return out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            },
            always);
    }
    void lineStyle(const QString& name, const QString& v, const QString& def, bool always = false)
    {
        // An empty style in the model is written as "fsSolid", and asLineStyle turns it back into
        // empty on reading.
        put(name, v, def, [](const QString& s) { return s.isEmpty() ? QStringLiteral("fsSolid") : s; }, asLineStyle, always);
    }

private:
    QChar m_decimal;
};

// ---- unknown children ------------------------------------------------------------------

RawChild rawChild(const Element& e, int position)
{
    // Keeps a child whole: its tag, its Name attribute (or the empty text), its original source,
    // and `position`, its index among all children of its parent, which insertRaw uses to put it
    // back.
    const QString* name = e.attribute(QStringLiteral("Name"));
    return RawChild{e.name, name ? *name : QString(), e.source, position};
}

void insertRaw(QList<Element>& elements, const QList<RawChild>& raws)
{
    // The raws come in the order they were read, so their positions ascend. Inserting them one by
    // one therefore gives each one the index it had. Example: the file had A, a raw child, B;
    // after A and B are written back, inserting the raw at 1 gives A, raw, B.
    for (const RawChild& raw : raws) {
        Element e;
        e.name = raw.className;
        e.source = raw.text;
        e.verbatim = true;
        // A position beyond the current end, or below zero, is clamped to the nearest end rather
        // than failing.
        elements.insert(std::clamp<qsizetype>(raw.position, 0, elements.size()), e);
    }
}

// Frame.Typ bits.
constexpr int kFrameLeft = 1, kFrameRight = 2, kFrameTop = 4, kFrameBottom = 8;

// ---- reading ---------------------------------------------------------------------------

class Reader {
public:
    // Replaces the whole content of `report` with the file's. The root's attributes are read
    // first, then each child by its lower-cased tag: the dataset and variable lists, the three
    // kinds of page, and anything else kept raw with its index.
    void readReport(const Element& root, Report& report)
    {
        report.clear();
        report.format = TemplateFormat::Fr3;
        report.className = root.name;
        AttrReader r(root.attributes);
        ReportSettings& s = report.settings;
        r.get(QStringLiteral("Name"), report.name, asText);
        r.get(QStringLiteral("DotMatrixReport"), report.textMode, asBool);
        r.get(QStringLiteral("ParentReport"), report.parentReport, asText);
        r.get(QStringLiteral("ShowProgress"), s.showProgress, asBool);
        r.get(QStringLiteral("PreviewOptions.AllowEdit"), s.canUserEdit, asBool);
        r.get(QStringLiteral("PreviewOptions.Buttons"), s.previewButtons, asInt);
        r.get(QStringLiteral("PreviewOptions.Modal"), s.previewModal, asBool);
        r.get(QStringLiteral("PreviewOptions.Zoom"), s.previewZoom, asDouble);
        // "Default" in any letter case means no particular printer and is stored as empty; the
        // writer turns empty back into "Default".
        if (r.get(QStringLiteral("PrintOptions.Printer"), s.printerName, asText)
            && s.printerName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            s.printerName.clear();
        r.get(QStringLiteral("EngineOptions.DoublePass"), s.doublePass, asBool);
        r.get(QStringLiteral("ReportOptions.Name"), report.title, asText);
        r.get(QStringLiteral("ScriptLanguage"), report.scriptLanguage, asText);
        r.get(QStringLiteral("ScriptText.Text"), report.script, asText);
        // The script is kept with '\n' breaks; lines() restores CR LF when it is written.
        report.script.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Extras are collected after every attribute read above, and the child loop below then
        // appends raw children to them.
        report.extras = r.extras();

        // `i` counts all children of the root, the known ones included, so a raw child's position
        // matches its place in the file.
        for (int i = 0; i < root.children.size(); ++i) {
            const Element& child = root.children[i];
            const QString cls = child.name.toLower();
            if (cls == u"datasets") {
                for (const Element& item : child.children)
                    report.dataSets.append(readDataSet(item));
            } else if (cls == u"variables") {
                for (const Element& item : child.children)
                    report.variables.append(readVariable(item));
            } else if (cls == u"tfrxreportpage" || cls == u"tfrxdmppage") {
                report.pages.append(readPage(child, PageKind::Report));
            } else if (cls == u"tfrxdatapage") {
                report.pages.append(readPage(child, PageKind::Data));
            } else if (cls == u"tfrxdialogpage") {
                report.pages.append(readPage(child, PageKind::Dialog));
            } else {
                report.extras.children.append(rawChild(child, i));
            }
        }
    }

    // '.' unless noteNumber saw a comma first.
    QChar decimalSeparator() const { return m_decimal; }

private:
    // Notes which decimal separator the file's numbers use.
    void noteNumber(const QString* text)
    {
        // Only the first geometry number that holds a separator decides; numbers without one, such
        // as "20", leave the question open. Example: Left="10" then Top="5,5" makes ',' the
        // separator. Absent attributes arrive as null and are skipped.
        if (!text || m_decimalSeen)
            return;
        if (text->contains(QLatin1Char(','))) {
            m_decimal = QLatin1Char(',');
            m_decimalSeen = true;
        } else if (text->contains(QLatin1Char('.'))) {
            m_decimalSeen = true;
        }
    }

    void readGeometry(const Element& e, AttrReader& r, double& left, double& top, double& width, double& height)
    {
        // The separator is noted from the raw attribute text before get parses it, because
        // asDouble accepts both separators and would hide which one was used.
        for (const char* n : {"Left", "Top", "Width", "Height"})
            noteNumber(e.attribute(QLatin1String(n)));
        r.get(QStringLiteral("Left"), left, asDouble);
        r.get(QStringLiteral("Top"), top, asDouble);
        r.get(QStringLiteral("Width"), width, asDouble);
        r.get(QStringLiteral("Height"), height, asDouble);
    }

    // Static because a dataset item has no geometry. Every child of the item is kept raw with its
    // index.
    static DataSetLink readDataSet(const Element& item)
    {
        DataSetLink d;
        AttrReader r(item.attributes);
        r.get(QStringLiteral("DataSet"), d.component, asText);
        r.get(QStringLiteral("DataSetName"), d.name, asText);
        d.extras = r.extras();
        for (int i = 0; i < item.children.size(); ++i)
            d.extras.children.append(rawChild(item.children[i], i));
        return d;
    }

    static Variable readVariable(const Element& item)
    {
        Variable v;
        AttrReader r(item.attributes);
        r.get(QStringLiteral("Name"), v.name, asText);
        r.get(QStringLiteral("Value"), v.value, asText);
        v.extras = r.extras();
        for (int i = 0; i < item.children.size(); ++i)
            v.extras.children.append(rawChild(item.children[i], i));
        return v;
    }

    // Only report pages have their paper, margins, columns, bands and objects read. Data and
    // dialog pages keep every child raw. Sizes in the file are millimetres and are turned into
    // pixels with units::mmToPx. Objects lying directly on the page record their child index in
    // objectPositions, so pageElement can put them back between the raw children.
    Page readPage(const Element& e, PageKind kind)
    {
        Page page;
        page.kind = kind;
        page.className = e.name;
        AttrReader r(e.attributes);
        r.get(QStringLiteral("Name"), page.name, asText);
        if (kind == PageKind::Report) {
            // The sizes used when the file states no paper size.
            double width = 210, height = 297;
            r.get(QStringLiteral("PaperWidth"), width, asDouble);
            r.get(QStringLiteral("PaperHeight"), height, asDouble);
            page.width = units::mmToPx(width);
            page.height = units::mmToPx(height);
            r.get(QStringLiteral("PaperSize"), page.paperSize, asInt);
            r.getEnum(QStringLiteral("Orientation"), page.orientation, kOrientation);
            // In the order left, top, right, bottom, which is also the order handed to
            // page.margins.
            double m[4] = {0, 0, 0, 0};
            r.get(QStringLiteral("LeftMargin"), m[0], asDouble);
            r.get(QStringLiteral("TopMargin"), m[1], asDouble);
            r.get(QStringLiteral("RightMargin"), m[2], asDouble);
            r.get(QStringLiteral("BottomMargin"), m[3], asDouble);
            page.margins = {units::mmToPx(m[0]), units::mmToPx(m[1]), units::mmToPx(m[2]), units::mmToPx(m[3])};
            r.get(QStringLiteral("Columns"), page.columns, asInt);
            double columnWidth = 0;
            r.get(QStringLiteral("ColumnWidth"), columnWidth, asDouble);
            page.columnWidth = units::mmToPx(columnWidth);
            r.get(QStringLiteral("Visible"), page.visible, asBool);
        }
        page.extras = r.extras();
        for (int i = 0; i < e.children.size(); ++i) {
            const Element& child = e.children[i];
            if (kind == PageKind::Report) {
                // Band classes are tried before object classes. A child that is neither is kept
                // raw below.
                if (const auto bandKind = bandKindOf(child.name)) {
                    page.bands.append(readBand(child, *bandKind));
                    continue;
                }
                if (objectKindOf(child.name) != ObjectKind::Unknown) {
                    page.objects.append(readObject(child));
                    page.objectPositions.append(i);
                    continue;
                }
            }
            page.extras.children.append(rawChild(child, i));
        }
        return page;
    }

    // Reads a band's attributes. Every child is then read through readObject, whatever its class,
    // so an unknown class becomes an Object of kind Unknown rather than a raw child.
    Band readBand(const Element& e, BandKind kind)
    {
        Band band;
        band.kind = kind;
        band.className = e.name;
        AttrReader r(e.attributes);
        r.get(QStringLiteral("Name"), band.name, asText);
        readGeometry(e, r, band.left, band.top, band.width, band.height);
        r.get(QStringLiteral("Visible"), band.visible, asBool);
        r.get(QStringLiteral("DataSet"), band.dataSetComponent, asText);
        r.get(QStringLiteral("DataSetName"), band.dataSet, asText);
        r.get(QStringLiteral("RowCount"), band.rowCount, asInt);
        r.get(QStringLiteral("PrintOnFirstPage"), band.printOnFirstPage, asBool);
        r.get(QStringLiteral("PrintOnLastPage"), band.printOnLastPage, asBool);
        r.get(QStringLiteral("ReprintOnNewPage"), band.reprintOnNewPage, asBool);
        r.get(QStringLiteral("StartNewPage"), band.startNewPage, asBool);
        r.get(QStringLiteral("KeepTogether"), band.keepTogether, asBool);
        bool stretched = false;
        // Stretch changes only when get reports that it read "Stretched": true gives ActualHeight,
        // false gives None.
        if (r.get(QStringLiteral("Stretched"), stretched, asBool))
            band.stretch = stretched ? StretchMode::ActualHeight : StretchMode::None;
        r.get(QStringLiteral("Condition"), band.condition, asText);
        r.get(QStringLiteral("Child"), band.childBand, asText);
        r.get(QStringLiteral("Columns"), band.columnCount, asInt);
        r.get(QStringLiteral("ColumnWidth"), band.columnWidth, asDouble);
        r.get(QStringLiteral("ColumnGap"), band.columnGap, asDouble);
        band.extras = r.extras();
        for (const Element& child : e.children)
            band.objects.append(readObject(child));
        return band;
    }

    // Frame.Typ's bits choose the shown sides: 1 left, 2 right, 4 top, 8 bottom, so Typ=5 shows
    // left and top. The frame-wide colour, width and style (black, 1 and solid when absent) are
    // copied to each side first. A side's own Frame.<Side>Line.* attributes are then read over
    // them.
    static void readFrame(AttrReader& r, Frame& frame)
    {
        qint64 typ = 0;
        r.get(QStringLiteral("Frame.Typ"), typ, asInt);
        frame.left.show = typ & kFrameLeft;
        frame.right.show = typ & kFrameRight;
        frame.top.show = typ & kFrameTop;
        frame.bottom.show = typ & kFrameBottom;
        QColor color(Qt::black);
        double width = 1;
        QString style;
        r.get(QStringLiteral("Frame.Color"), color, asColor);
        r.get(QStringLiteral("Frame.Width"), width, asDouble);
        r.get(QStringLiteral("Frame.Style"), style, asLineStyle);
        const std::pair<const char*, LineStyle*> sides[] = {
            {"Left", &frame.left}, {"Top", &frame.top}, {"Right", &frame.right}, {"Bottom", &frame.bottom}};
        for (const auto& [side, line] : sides) {
            line->color = color;
            line->width = width;
            line->style = style;
            const QString prefix = QStringLiteral("Frame.%1Line.").arg(QLatin1String(side));
            r.get(prefix + QStringLiteral("Color"), line->color, asColor);
            r.get(prefix + QStringLiteral("Width"), line->width, asDouble);
            r.get(prefix + QStringLiteral("Style"), line->style, asLineStyle);
        }
    }

public:
    // Public because fr3TableCells reads table cells through it. The geometry is read for every
    // kind; each kind then reads its own attributes, and everything left over goes to extras.
    Object readObject(const Element& e)
    {
        Object o;
        o.kind = objectKindOf(e.name);
        o.className = e.name;
        AttrReader r(e.attributes);
        r.get(QStringLiteral("Name"), o.name, asText);
        double left = 0, top = 0, width = 0, height = 0;
        readGeometry(e, r, left, top, width, height);
        o.rect = QRectF(left, top, width, height);
        r.get(QStringLiteral("Visible"), o.visible, asBool);
        switch (o.kind) {
        case ObjectKind::Text: {
            // Word wrap on and a 13 px font are set before reading, so a memo that states neither
            // gets them. readFont replaces the size only when Font.Height is non-zero.
            o.wordWrap = true;
            o.font.unit = FontUnit::Pixel;
            o.font.size = 13;
            r.get(QStringLiteral("Text"), o.text, asText);
            // Memo text is kept with '\n' breaks, as the script is.
            o.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            readFont(r, o.font);
            r.getEnum(QStringLiteral("HAlign"), o.hAlign, kHAlign);
            r.getEnum(QStringLiteral("VAlign"), o.vAlign, kVAlign);
            readFrame(r, o.frame);
            r.get(QStringLiteral("Color"), o.fill, asColor);
            // Read after Color into the same field, so when a file states both, the later read is
            // the one that is kept.
            r.get(QStringLiteral("Fill.BackColor"), o.fill, asColor);
            r.get(QStringLiteral("WordWrap"), o.wordWrap, asBool);
            r.get(QStringLiteral("AllowHTMLTags"), o.allowHtml, asBool);
            r.get(QStringLiteral("AutoWidth"), o.autoWidth, asBool);
            r.getEnum(QStringLiteral("StretchMode"), o.stretchMode, kStretch);
            // Derived, not read: any stretch mode other than None lets the object grow.
            o.canGrow = o.stretchMode != StretchMode::None;
            r.get(QStringLiteral("DisplayFormat.Kind"), o.displayFormat.kind, asText);
            r.get(QStringLiteral("DisplayFormat.FormatStr"), o.displayFormat.format, asText);
            readBinding(r, o);
            break;
        }
        case ObjectKind::Picture: {
            o.pictureMode = PictureMode::Fit;
            QString hex;
            // The hex text is turned into bytes and split by picturedata::decode into the image
            // class and the image data.
            if (r.get(QStringLiteral("Picture.PropData"), hex, asText))
                picturedata::decode(QByteArray::fromHex(hex.toLatin1()), &o.imageClass, &o.image);
            bool stretched = true, keepAspect = true;
            r.get(QStringLiteral("Stretched"), stretched, asBool);
            r.get(QStringLiteral("KeepAspectRatio"), keepAspect, asBool);
            // Stretched false gives OwnSize whatever KeepAspectRatio says; stretched with aspect
            // kept gives Fit; stretched without it gives Stretch. Both flags default to true, so a
            // file that states neither gives Fit. objectElement writes the two flags back from the
            // mode.
            o.pictureMode = !stretched ? PictureMode::OwnSize : keepAspect ? PictureMode::Fit : PictureMode::Stretch;
            r.get(QStringLiteral("Center"), o.centered, asBool);
            r.get(QStringLiteral("Transparent"), o.transparent, asBool);
            r.get(QStringLiteral("Color"), o.fill, asColor);
            readBinding(r, o);
            break;
        }
        case ObjectKind::Line:
        case ObjectKind::Shape: {
            o.pen.show = true;
            r.get(QStringLiteral("Frame.Color"), o.pen.color, asColor);
            r.get(QStringLiteral("Frame.Width"), o.pen.width, asDouble);
            r.get(QStringLiteral("Frame.Style"), o.pen.style, asLineStyle);
            r.get(QStringLiteral("Color"), o.fill, asColor);
            r.get(QStringLiteral("Fill.BackColor"), o.fill, asColor);
            if (o.kind == ObjectKind::Line) {
                r.get(QStringLiteral("Diagonal"), o.diagonal, asBool);
            } else {
                r.get(QStringLiteral("Shape"), o.shapeStyle, asText);
                // An absent or empty Shape means a rectangle; otherwise kShape.decode maps the
                // name. The text itself stays in shapeStyle so objectElement can write it back as
                // it was.
                o.shape = o.shapeStyle.isEmpty() ? ShapeType::Rectangle : ShapeType(kShape.decode(o.shapeStyle));
            }
            break;
        }
        case ObjectKind::Barcode: {
            o.font.unit = FontUnit::Pixel;
            o.font.size = 13;
            r.get(QStringLiteral("BarType"), o.barcodeType, asText);
            r.get(QStringLiteral("Expression"), o.expression, asText);
            r.get(QStringLiteral("Text"), o.text, asText);
            // Read after Text into the same field, so a 2D barcode's HexData, when stated, decides
            // the text.
            r.get(QStringLiteral("HexData"), o.text, asHexText);
            r.get(QStringLiteral("ShowText"), o.showText, asBool);
            r.get(QStringLiteral("Rotation"), o.rotation, asInt);
            r.get(QStringLiteral("ColorBar"), o.pen.color, asColor);
            readFont(r, o.font);
            readFrame(r, o.frame);
            r.get(QStringLiteral("Color"), o.fill, asColor);
            readBinding(r, o);
            break;
        }
        case ObjectKind::CheckBox: {
            r.get(QStringLiteral("Checked"), o.checked, asBool);
            r.get(QStringLiteral("CheckStyle"), o.checkStyle, asText);
            r.get(QStringLiteral("UncheckStyle"), o.uncheckStyle, asText);
            r.get(QStringLiteral("CheckColor"), o.checkColor, asColor);
            r.get(QStringLiteral("Expression"), o.expression, asText);
            readFrame(r, o.frame);
            r.get(QStringLiteral("Color"), o.fill, asColor);
            readBinding(r, o);
            break;
        }
        case ObjectKind::Unknown:
            break;
        }
        // Extras come after all kind-specific reads. Every child element of an object is kept raw
        // with its index.
        o.extras = r.extras();
        for (int i = 0; i < e.children.size(); ++i)
            o.extras.children.append(rawChild(e.children[i], i));
        return o;
    }

private:
    // Font.Height is stored negative in files, e.g. -13; its absolute value becomes the pixel
    // size. An absent or zero height keeps the size set before the call. Font.Style's bits are 1
    // bold, 2 italic, 4 underline and 8 strike-out, the same bits writeFont builds.
    static void readFont(AttrReader& r, Font& font)
    {
        r.get(QStringLiteral("Font.Name"), font.family, asText);
        r.get(QStringLiteral("Font.Color"), font.color, asColor);
        qint64 height = 0;
        if (r.get(QStringLiteral("Font.Height"), height, asInt) && height != 0) {
            font.size = double(std::abs(height));
            font.unit = FontUnit::Pixel;
        }
        qint64 style = 0;
        r.get(QStringLiteral("Font.Style"), style, asInt);
        font.bold = style & 1;
        font.italic = style & 2;
        font.underline = style & 4;
        font.strikeOut = style & 8;
    }

    static void readBinding(AttrReader& r, Object& o)
    {
        r.get(QStringLiteral("DataSet"), o.dataSetComponent, asText);
        r.get(QStringLiteral("DataSetName"), o.dataSet, asText);
        r.get(QStringLiteral("DataField"), o.dataField, asText);
    }

    QChar m_decimal = QLatin1Char('.');
    bool m_decimalSeen = false;
};

// ---- table objects ---------------------------------------------------------------------

double attributeNumber(const Element& e, const char* name, double fallback)
{
    // A missing attribute, or one asDouble cannot read, gives `fallback`.
    const QString* text = e.attribute(QLatin1String(name));
    const std::optional<double> d = text ? asDouble(*text) : std::nullopt;
    return d ? *d : fallback;
}

} // namespace

// Lays out the cells of a table object, which is kept as an Object whose columns and rows are raw
// children. Any other class gives no cells. Each raw child is parsed again on its own. Column
// widths come from TfrxTableColumn and row heights from TfrxTableRow; the cells are placed row by
// row from the table's top-left corner, each spanning ColSpan columns and RowSpan rows.
QList<Object> fr3TableCells(const Object& table)
{
    QList<Object> cells;
    if (table.className.compare(QLatin1String("TfrxTableObject"), Qt::CaseInsensitive) != 0)
        return cells;
    QList<double> widths;
    QList<const Element*> rows;
    QList<Element> elements;
    try {
        for (const RawChild& raw : table.extras.children) {
            QString declaration, trailing;
            // The declaration and trailing text of each piece are not needed. The file name is
            // empty because any error here is swallowed below.
            elements.append(XmlParser(raw.text, QString()).parse(&declaration, &trailing));
        }
    } catch (const TemplateError&) {
        return cells; // a damaged table draws nothing
    }
    for (const Element& e : elements) {
        if (e.name.compare(QLatin1String("TfrxTableColumn"), Qt::CaseInsensitive) == 0)
            widths.append(attributeNumber(e, "Width", 0));
        else if (e.name.compare(QLatin1String("TfrxTableRow"), Qt::CaseInsensitive) == 0)
            rows.append(&e);
    }
    QList<double> heights;
    for (const Element* row : rows)
        heights.append(attributeNumber(*row, "Height", 0));
    // Sums `count` sizes starting at `from`, taking at least one and stopping at the end of the
    // list. Example: widths 50, 30, 20 with from 1 and count 3 give 30 + 20 = 50; a count of 0 is
    // taken as 1.
    auto spanned = [](const QList<double>& sizes, qsizetype from, qsizetype count) {
        double total = 0;
        for (qsizetype i = from; i < from + std::max<qsizetype>(1, count) && i < sizes.size(); ++i)
            total += sizes[i];
        return total;
    };
    // One Reader serves all cells; its noted decimal separator is not used here.
    Reader reader;
    double y = table.rect.top();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        double x = table.rect.left();
        qsizetype column = 0;
        for (const Element& cellElement : rows[r]->children) {
            // Cells beyond the number of columns are left out.
            if (column >= widths.size())
                break;
            Object cell = reader.readObject(cellElement);
            // Spans are read as numbers with 1 as the default and truncated to whole counts.
            const auto colSpan = qsizetype(attributeNumber(cellElement, "ColSpan", 1));
            const auto rowSpan = qsizetype(attributeNumber(cellElement, "RowSpan", 1));
            cell.rect = QRectF(x, y, spanned(widths, column, colSpan), spanned(heights, r, rowSpan));
            cells.append(cell);
            x += widths[column];
            ++column;
        }
        // heights has one entry per row, so the index is always in range.
        y += heights[r];
    }
    return cells;
}

namespace {

// ---- writing ---------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(QChar decimal) : m_decimal(decimal) {}

    // Builds the root element: its attributes, then the Datasets and Variables lists (only when
    // they are non-empty), then the pages, and finally the raw children at their recorded
    // positions. Defaults for the settings come from an empty report of this format.
    Element reportElement(const Report& report) const
    {
        Element root;
        root.name = report.className.isEmpty() ? QStringLiteral("TfrxReport") : report.className;
        const ReportSettings& s = report.settings;
        const ReportSettings def = Report::empty(TemplateFormat::Fr3).settings;
        AttrWriter w(report.extras, m_decimal);
        // Sampled once before any property is written and passed as the `always` argument of
        // several properties below.
        const bool all = w.fresh();
        w.text(QStringLiteral("Name"), report.name, QString());
        w.text(QStringLiteral("ParentReport"), report.parentReport, QString());
        w.boolean(QStringLiteral("DotMatrixReport"), report.textMode, false, all);
        w.boolean(QStringLiteral("EngineOptions.DoublePass"), s.doublePass, false);
        w.boolean(QStringLiteral("PreviewOptions.AllowEdit"), s.canUserEdit, def.canUserEdit);
        w.integer(QStringLiteral("PreviewOptions.Buttons"), s.previewButtons, def.previewButtons, all);
        w.boolean(QStringLiteral("PreviewOptions.Modal"), s.previewModal, def.previewModal);
        w.number(QStringLiteral("PreviewOptions.Zoom"), s.previewZoom, def.previewZoom, all);
        // Inverse of the reading rule: an empty printer name is written as "Default", and
        // "Default" in any letter case parses back to empty.
        w.put(QStringLiteral("PrintOptions.Printer"), s.printerName, QString(),
              [](const QString& p) { return p.isEmpty() ? QStringLiteral("Default") : p; },
              [](const QString& p) -> std::optional<QString> {
                  return p.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ? QString() : p;
              },
              all);
        w.text(QStringLiteral("ReportOptions.Name"), report.title, QString());
        w.boolean(QStringLiteral("ShowProgress"), s.showProgress, def.showProgress);
        // The language is forced only when there is one; an empty language is never forced.
        w.text(QStringLiteral("ScriptLanguage"), report.scriptLanguage, QString(), all && !report.scriptLanguage.isEmpty());
        w.lines(QStringLiteral("ScriptText.Text"), report.script, all);
        root.attributes = w.result();

        if (!report.dataSets.isEmpty()) {
            Element list;
            list.name = QStringLiteral("Datasets");
            for (const DataSetLink& d : report.dataSets)
                list.children.append(dataSetElement(d));
            root.children.append(list);
        }
        if (!report.variables.isEmpty()) {
            Element list;
            list.name = QStringLiteral("Variables");
            for (const Variable& v : report.variables)
                list.children.append(variableElement(v));
            root.children.append(list);
        }
        for (const Page& page : report.pages)
            root.children.append(pageElement(page));
        // The raw children go in last. Their positions count the file's children, the lists and
        // pages included, so they land between them as they were read.
        insertRaw(root.children, report.extras.children);
        return root;
    }

private:
    Element dataSetElement(const DataSetLink& d) const
    {
        Element e;
        e.name = QStringLiteral("item");
        AttrWriter w(d.extras, m_decimal);
        w.text(QStringLiteral("DataSet"), d.component, QString(), w.fresh());
        w.text(QStringLiteral("DataSetName"), d.name, QString(), w.fresh());
        e.attributes = w.result();
        insertRaw(e.children, d.extras.children);
        return e;
    }

    Element variableElement(const Variable& v) const
    {
        Element e;
        e.name = QStringLiteral("item");
        AttrWriter w(v.extras, m_decimal);
        w.text(QStringLiteral("Name"), v.name, QString(), w.fresh());
        // The value is not forced for a variable that isCategory reports as a category.
        w.text(QStringLiteral("Value"), v.value, QString(), w.fresh() && !v.isCategory());
        e.attributes = w.result();
        insertRaw(e.children, v.extras.children);
        return e;
    }

    // Writes the page attributes, converting pixels back to millimetres with the same defaults the
    // reader uses (210 by 297, zero margins). The bands come first, in order; raw children and
    // free objects are then placed by their recorded indices.
    Element pageElement(const Page& page) const
    {
        Element e;
        e.name = page.className.isEmpty() ? QStringLiteral("TfrxReportPage") : page.className;
        AttrWriter w(page.extras, m_decimal);
        w.text(QStringLiteral("Name"), page.name, QString(), w.fresh());
        if (page.kind == PageKind::Report) {
            const bool all = w.fresh();
            w.boolean(QStringLiteral("Visible"), page.visible, true);
            w.number(QStringLiteral("PaperWidth"), units::pxToMm(page.width), 210, all);
            w.number(QStringLiteral("PaperHeight"), units::pxToMm(page.height), 297, all);
            w.integer(QStringLiteral("PaperSize"), page.paperSize, 9, all);
            w.enumeration(QStringLiteral("Orientation"), int(page.orientation), int(Orientation::Portrait), kOrientation);
            w.number(QStringLiteral("LeftMargin"), units::pxToMm(page.margins.left), 0, all);
            w.number(QStringLiteral("RightMargin"), units::pxToMm(page.margins.right), 0, all);
            w.number(QStringLiteral("TopMargin"), units::pxToMm(page.margins.top), 0, all);
            w.number(QStringLiteral("BottomMargin"), units::pxToMm(page.margins.bottom), 0, all);
            w.integer(QStringLiteral("Columns"), page.columns, 0);
            w.number(QStringLiteral("ColumnWidth"), units::pxToMm(page.columnWidth), 0);
        }
        e.attributes = w.result();
        for (const Band& band : page.bands)
            e.children.append(bandElement(band));
        // Objects outside the bands go back to their places among the unknown children.
        QList<std::pair<int, Element>> placed;
        // Raw children keep the index they had in the file.
        for (const RawChild& raw : page.extras.children) {
            Element r;
            r.name = raw.className;
            r.source = raw.text;
            r.verbatim = true;
            placed.append({raw.position, r});
        }
        for (qsizetype i = 0; i < page.objects.size(); ++i)
            placed.append({i < page.objectPositions.size() ? page.objectPositions[i] : std::numeric_limits<int>::max(), objectElement(page.objects[i])});
        // A stable sort keeps raws ahead of objects that share their index, and keeps each group
        // in its own order. Inserting in ascending order then matches insertRaw's rule, with each
        // index counted among the elements already placed.
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [position, element] : placed)
            e.children.insert(std::clamp<qsizetype>(position, 0, e.children.size()), element);
        return e;
    }

    Element bandElement(const Band& band) const
    {
        Element e;
        // The band's own class when it has one, so a band read from TfrxDataBand4 keeps that name.
        e.name = band.className.isEmpty() ? bandClassOf(band.kind) : band.className;
        AttrWriter w(band.extras, m_decimal);
        w.text(QStringLiteral("Name"), band.name, QString(), w.fresh());
        w.boolean(QStringLiteral("Visible"), band.visible, true);
        w.number(QStringLiteral("Height"), band.height, 0, w.fresh());
        w.number(QStringLiteral("Left"), band.left, 0, w.fresh());
        w.number(QStringLiteral("Top"), band.top, 0, w.fresh());
        w.number(QStringLiteral("Width"), band.width, 0, w.fresh());
        w.text(QStringLiteral("Child"), band.childBand, QString());
        w.integer(QStringLiteral("Columns"), band.columnCount, 0);
        w.number(QStringLiteral("ColumnWidth"), band.columnWidth, 0);
        w.number(QStringLiteral("ColumnGap"), band.columnGap, 0);
        // A group header always writes its condition, even an empty one.
        w.text(QStringLiteral("Condition"), band.condition, QString(), band.kind == BandKind::GroupHeader);
        w.text(QStringLiteral("DataSet"), band.dataSetComponent, QString());
        w.text(QStringLiteral("DataSetName"), band.dataSet, QString());
        w.boolean(QStringLiteral("KeepTogether"), band.keepTogether, false);
        w.boolean(QStringLiteral("PrintOnFirstPage"), band.printOnFirstPage, true);
        w.boolean(QStringLiteral("PrintOnLastPage"), band.printOnLastPage, true);
        w.boolean(QStringLiteral("ReprintOnNewPage"), band.reprintOnNewPage, false);
        // The row count is forced only for a master data band that has no dataset.
        w.integer(QStringLiteral("RowCount"), band.rowCount, 0, w.fresh() && band.kind == BandKind::MasterData && band.dataSet.isEmpty());
        w.boolean(QStringLiteral("StartNewPage"), band.startNewPage, false);
        // The file has only a flag, so every stretch mode other than None is written as true and
        // reads back as ActualHeight.
        w.boolean(QStringLiteral("Stretched"), band.stretch != StretchMode::None, false);
        e.attributes = w.result();
        for (const Object& object : band.objects)
            e.children.append(objectElement(object));
        insertRaw(e.children, band.extras.children);
        return e;
    }

    void writeFrame(AttrWriter& w, const Frame& frame, const Extras& stated) const
    {
        // The inverse of readFrame's bits: left 1, right 2, top 4, bottom 8, so left and top shown
        // give 5.
        int typ = 0;
        if (frame.left.show)
            typ |= kFrameLeft;
        if (frame.right.show)
            typ |= kFrameRight;
        if (frame.top.show)
            typ |= kFrameTop;
        if (frame.bottom.show)
            typ |= kFrameBottom;
        // The frame's common colour, width and style: as the file stated them
        // (the pack's defaults where it stated none), or for a new object those
        // of its left line; a side that differs gets its own.
        LineStyle common = stated.properties.isEmpty() ? frame.left : LineStyle();
        auto statedValue = [&stated](const char* name) -> const QString* {
            const RawProperty* p = stated.find(QLatin1String(name));
            return p ? &p->text : nullptr;
        };
        if (const QString* t = statedValue("Frame.Color"))
            common.color = asColor(*t).value_or(common.color);
        if (const QString* t = statedValue("Frame.Width"))
            common.width = asDouble(*t).value_or(common.width);
        // asLineStyle always returns a value, so a stated style always replaces the base style.
        if (const QString* t = statedValue("Frame.Style"))
            common.style = asLineStyle(*t).value_or(QString());
        w.color(QStringLiteral("Frame.Color"), common.color, QColor(Qt::black));
        w.lineStyle(QStringLiteral("Frame.Style"), common.style, QString());
        w.integer(QStringLiteral("Frame.Typ"), typ, 0, w.fresh());
        w.number(QStringLiteral("Frame.Width"), common.width, 1);
        const std::pair<const char*, const LineStyle*> sides[] = {
            {"Left", &frame.left}, {"Top", &frame.top}, {"Right", &frame.right}, {"Bottom", &frame.bottom}};
        for (const auto& [side, line] : sides) {
            const QString prefix = QStringLiteral("Frame.%1Line.").arg(QLatin1String(side));
            // Each side gets the base values as its defaults.
            w.color(prefix + QStringLiteral("Color"), line->color, common.color);
            w.lineStyle(prefix + QStringLiteral("Style"), line->style, common.style);
            w.number(prefix + QStringLiteral("Width"), line->width, common.width);
        }
    }

    static void writeFont(AttrWriter& w, const Font& font, bool all)
    {
        w.color(QStringLiteral("Font.Color"), font.color, QColor(Qt::black), w.fresh());
        // The pixel size is rounded and negated, the form readFont reads back. Example: 13 px
        // gives -13, which is also the default.
        w.integer(QStringLiteral("Font.Height"), -roundedWhole(font.pixelSize()), -13, w.fresh());
        w.text(QStringLiteral("Font.Name"), font.family, QStringLiteral("Arial"), w.fresh());
        // The same style bits that readFont decodes.
        w.integer(QStringLiteral("Font.Style"),
                  (font.bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0) | (font.strikeOut ? 8 : 0),
                  0, all);
    }

    // Writes an object's name, visibility and geometry, then the attributes of its kind, then its
    // raw children at their recorded indices. The attribute order within each kind follows the
    // calls below.
    Element objectElement(const Object& o) const
    {
        Element e;
        e.name = o.className.isEmpty() ? objectClassOf(o.kind) : o.className;
        AttrWriter w(o.extras, m_decimal);
        const bool all = w.fresh();
        w.text(QStringLiteral("Name"), o.name, QString(), w.fresh());
        w.boolean(QStringLiteral("Visible"), o.visible, true);
        w.number(QStringLiteral("Left"), o.rect.left(), 0, w.fresh());
        w.number(QStringLiteral("Top"), o.rect.top(), 0, w.fresh());
        w.number(QStringLiteral("Width"), o.rect.width(), 0, w.fresh());
        w.number(QStringLiteral("Height"), o.rect.height(), 0, w.fresh());
        switch (o.kind) {
        case ObjectKind::Text: {
            w.boolean(QStringLiteral("AllowHTMLTags"), o.allowHtml, false);
            w.boolean(QStringLiteral("AutoWidth"), o.autoWidth, false);
            w.text(QStringLiteral("DataField"), o.dataField, QString());
            w.text(QStringLiteral("DataSet"), o.dataSetComponent, QString());
            w.text(QStringLiteral("DataSetName"), o.dataSet, QString());
            w.text(QStringLiteral("DisplayFormat.FormatStr"), o.displayFormat.format, QString());
            w.text(QStringLiteral("DisplayFormat.Kind"), o.displayFormat.kind, QString());
            writeFont(w, o.font, all);
            writeFrame(w, o.frame, o.extras);
            // The fill goes back under the name the file used: Fill.BackColor when it was stated,
            // Color otherwise.
            if (o.extras.find(QStringLiteral("Fill.BackColor")))
                w.color(QStringLiteral("Fill.BackColor"), o.fill, QColor());
            else
                w.color(QStringLiteral("Color"), o.fill, QColor());
            w.enumeration(QStringLiteral("HAlign"), int(o.hAlign), int(HAlign::Left), kHAlign);
            w.enumeration(QStringLiteral("StretchMode"), int(o.stretchMode), int(StretchMode::None), kStretch);
            w.enumeration(QStringLiteral("VAlign"), int(o.vAlign), int(VAlign::Top), kVAlign);
            w.boolean(QStringLiteral("WordWrap"), o.wordWrap, true);
            w.lines(QStringLiteral("Text"), o.text, w.fresh());
            break;
        }
        case ObjectKind::Picture: {
            w.boolean(QStringLiteral("Center"), o.centered, false);
            w.text(QStringLiteral("DataField"), o.dataField, QString());
            w.text(QStringLiteral("DataSet"), o.dataSetComponent, QString());
            w.text(QStringLiteral("DataSetName"), o.dataSet, QString());
            // Inverse of readObject's mode rule: Fit writes both flags true, Stretch writes
            // KeepAspectRatio false, and OwnSize writes Stretched false.
            w.boolean(QStringLiteral("KeepAspectRatio"), o.pictureMode != PictureMode::Stretch, true);
            w.boolean(QStringLiteral("Stretched"), o.pictureMode != PictureMode::OwnSize, true);
            w.color(QStringLiteral("Color"), o.fill, QColor());
            w.put(QStringLiteral("Picture.PropData"), o.image, QByteArray(),
                  [&o](const QByteArray& image) {
                      // The image is wrapped by picturedata::encode together with its class and
                      // written as upper-case hex. The parser below decodes it back to the image
                      // alone.
                      return QString::fromLatin1(picturedata::encode(o.imageClass, image).toHex().toUpper());
                  },
                  [](const QString& hex) -> std::optional<QByteArray> {
                      QString cls;
                      QByteArray image;
                      picturedata::decode(QByteArray::fromHex(hex.toLatin1()), &cls, &image);
                      return image;
                  });
            w.boolean(QStringLiteral("Transparent"), o.transparent, false);
            break;
        }
        case ObjectKind::Line:
        case ObjectKind::Shape: {
            w.color(QStringLiteral("Color"), o.fill, QColor());
            w.color(QStringLiteral("Frame.Color"), o.pen.color, QColor(Qt::black));
            w.lineStyle(QStringLiteral("Frame.Style"), o.pen.style, QString());
            w.number(QStringLiteral("Frame.Width"), o.pen.width, 1);
            if (o.kind == ObjectKind::Line) {
                w.boolean(QStringLiteral("Diagonal"), o.diagonal, false, all);
            } else {
                // Keeps the shape name as the file wrote it while that name still decodes to the
                // current shape. When the shape has changed, or the object is new, kShape gives
                // the name.
                const QString style = !o.shapeStyle.isEmpty() && kShape.decode(o.shapeStyle) == int(o.shape)
                    ? o.shapeStyle
                    : kShape.encode(int(o.shape));
                w.text(QStringLiteral("Shape"), style, QStringLiteral("skRectangle"));
            }
            break;
        }
        case ObjectKind::Barcode: {
            w.text(QStringLiteral("BarType"), o.barcodeType, QString(), all);
            w.text(QStringLiteral("DataField"), o.dataField, QString());
            w.text(QStringLiteral("DataSet"), o.dataSetComponent, QString());
            w.text(QStringLiteral("DataSetName"), o.dataSet, QString());
            w.text(QStringLiteral("Expression"), o.expression, QString());
            w.integer(QStringLiteral("Rotation"), o.rotation, 0);
            w.boolean(QStringLiteral("ShowText"), o.showText, true);
            // Barcode text goes to HexData when the file stated HexData or the class is the 2D
            // barcode in any letter case, and to Text otherwise; this matches the order in which
            // readObject reads them.
            if (o.extras.find(QStringLiteral("HexData")) || o.className.compare(QLatin1String("TfrxBarcode2DView"), Qt::CaseInsensitive) == 0)
                w.put(QStringLiteral("HexData"), o.text, QString(), hexText, asHexText);
            else
                w.text(QStringLiteral("Text"), o.text, QString());
            w.color(QStringLiteral("ColorBar"), o.pen.color, QColor(Qt::black));
            w.color(QStringLiteral("Color"), o.fill, QColor());
            writeFont(w, o.font, all);
            writeFrame(w, o.frame, o.extras);
            break;
        }
        case ObjectKind::CheckBox: {
            w.boolean(QStringLiteral("Checked"), o.checked, false);
            w.color(QStringLiteral("CheckColor"), o.checkColor, QColor(Qt::black));
            w.text(QStringLiteral("CheckStyle"), o.checkStyle, QString());
            w.text(QStringLiteral("UncheckStyle"), o.uncheckStyle, QString());
            w.text(QStringLiteral("DataField"), o.dataField, QString());
            w.text(QStringLiteral("DataSet"), o.dataSetComponent, QString());
            w.text(QStringLiteral("DataSetName"), o.dataSet, QString());
            w.text(QStringLiteral("Expression"), o.expression, QString());
            w.color(QStringLiteral("Color"), o.fill, QColor());
            writeFrame(w, o.frame, o.extras);
            break;
        }
        case ObjectKind::Unknown:
            break;
        }
        e.attributes = w.result();
        insertRaw(e.children, o.extras.children);
        return e;
    }

    QChar m_decimal;
};

} // namespace

bool Fr3Codec::recognizes(const QByteArray& data) const
{
    // Only the first 1024 bytes are searched, as raw bytes. A file matches when it has the report
    // root tag, or when it has an inheriting root that mentions ParentReport.
    const QByteArray head = data.left(1024);
    return head.contains("<TfrxReport") || (head.contains("<inherited") && head.contains("ParentReport"));
}

namespace {

// The text of a template file: its code page decided, CR LF made LF.
struct FileText {
    // The decoded text with LF line breaks only.
    QString text;
    // 0 means the bytes were taken as UTF-8; otherwise the code page that was detected.
    int codePage = 0;
    // Whether the file had any CR LF. write puts CR LF back on every line when it did.
    bool crlf = false;
};

FileText decodeFile(const QByteArray& data)
{
    QByteArray bytes = data;
    // A leading UTF-8 byte-order mark is dropped before detection, so it is not carried into the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    FileText f;
    // UTF-8 is tried first; only bytes that are not valid UTF-8 go to code page detection.
    f.codePage = encoding::isUtf8(bytes) ? 0 : encoding::detectCodePage(bytes);
    f.text = encoding::decode(bytes, f.codePage);
    f.crlf = f.text.contains(QLatin1String("\r\n"));
    f.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return f;
}

// The element as a file writes it, for elements the reader keeps whole.
void refreshSource(Element& e)
{
    for (Element& child : e.children)
        child.verbatim = false;
    e.verbatim = false;
    e.source = writeElement(e, 0, 0);
    e.source.chop(1);
}

Element* namedChild(Element& parent, const QString& name)
{
    // Only direct children are searched; names match in any letter case, and the first match wins.
    for (Element& child : parent.children)
        if (const QString* n = child.attribute(QStringLiteral("Name")); n && n->compare(name, Qt::CaseInsensitive) == 0)
            return &child;
    return nullptr;
}

void overlayAttributes(Element& target, const Element& source)
{
    // Each attribute of `source` replaces the value of a same-named attribute of `target`
    // (compared ignoring case), or is appended at the end. ParentReport is never copied, so a
    // merged report does not point to a parent.
    for (const Attribute& a : source.attributes) {
        if (a.name.compare(QLatin1String("ParentReport"), Qt::CaseInsensitive) == 0)
            continue;
        bool replaced = false;
        for (Attribute& t : target.attributes)
            if (t.name.compare(a.name, Qt::CaseInsensitive) == 0) {
                t.value = a.value;
                replaced = true;
                break;
            }
        if (!replaced)
            target.attributes.append(a);
    }
}

bool statesElementsOfItsOwn(const Element& changes)
{
    // True when some descendant, reached through any chain of <inherited> elements, is an element
    // of another tag. An element with no children gives false.
    return std::any_of(changes.children.cbegin(), changes.children.cend(),
                       [](const Element& c) { return c.name != u"inherited" || statesElementsOfItsOwn(c); });
}

// The class that an element of a parent which cannot be read most likely has: a page under the
// report; under a page, the band class its designer-given name starts with ("MasterData1" is a
// TfrxMasterData), or else a data band when the child gives it a data set and a group header when
// it gives it a condition. Objects are not guessed: the child states too little of them to draw.
std::optional<QString> standInClass(const Element& changes, const Element& target)
{
    // Pages of the report are taken to be report pages.
    if (target.name == u"TfrxReport")
        return QStringLiteral("TfrxReportPage");
    if (target.name != u"TfrxReportPage")
        return std::nullopt;
    // Trailing digits are cut from the name: "MasterData1" gives "MasterData" and so
    // "TfrxMasterData". A name that is only digits leaves an empty stem and goes on to the dataset
    // and condition checks. A stem that is not a band class, such as "Memo", is not used either.
    QString stem = changes.attribute(QStringLiteral("Name")) ? *changes.attribute(QStringLiteral("Name")) : QString();
    while (!stem.isEmpty() && stem.back().isDigit())
        stem.chop(1);
    const QString byName = QStringLiteral("Tfrx") + stem;
    if (!stem.isEmpty() && bandKindOf(byName))
        return byName;
    if (changes.attribute(QStringLiteral("DataSet")) || changes.attribute(QStringLiteral("DataSetName")))
        return QStringLiteral("TfrxMasterData");
    if (changes.attribute(QStringLiteral("Condition")))
        return QStringLiteral("TfrxGroupHeader");
    return std::nullopt;
}

enum class Parent { Read, Missing };

// An inheriting template states what it changes: <inherited Name="X" ...> changes the
// parent's element named X (its attributes, then its children in the same way); any other
// element is added, or replaces the parent's element of the same name (a list such as
// <Datasets>: of the same tag). Without the parent, a changed page or band that holds elements
// of the child's own stands in for the parent's, with what the child states of it, so that
// those elements print.
void mergeInto(Element& target, const Element& changes, Parent parent)
{
    overlayAttributes(target, changes);
    for (const Element& c : changes.children) {
        // Name-less <inherited> elements and those whose name has no match are dropped, except for
        // the one case handled below.
        const QString* name = c.attribute(QStringLiteral("Name"));
        if (c.name == u"inherited") {
            if (Element* t = name ? namedChild(target, *name) : nullptr) {
                mergeInto(*t, c, parent);
            } else if (parent == Parent::Missing && statesElementsOfItsOwn(c)) {
                if (const std::optional<QString> cls = standInClass(c, target)) {
                    Element standIn;
                    standIn.name = *cls;
                    standIn.line = c.line;
                    mergeInto(standIn, c, parent);
                    target.children.append(standIn);
                }
            }
            continue;
        }
        // An added element replaces the parent's child of the same Name.
        Element* same = name ? namedChild(target, *name) : nullptr;
        // Without a Name, the parent's child with the same tag and no Name is replaced; the loop
        // does not stop, so the last such child wins.
        if (!name)
            for (Element& t : target.children)
                if (t.name == c.name && !t.attribute(QStringLiteral("Name")))
                    same = &t;
        if (same)
            *same = c;
        else
            target.children.append(c);
    }
    // Runs after every change, so the kept source of each merged level matches its tree.
    refreshSource(target);
}

// Counts parent files read above the starting template, which has depth 0.
constexpr int MaxInheritance = 8;

Element parseTemplate(const QByteArray& data, const QString& fileName, int depth, FileText* text, QString* declaration,
                      QString* trailing, std::optional<QString>* missingParent);

// The parent of an inheriting template, read from beside it, with the child's changes on it. A
// parent that is not there leaves what the child holds of its own on an empty report, its name in
// `missingParent`.
Element mergeWithParent(const Element& child, const QString& fileName, int depth, std::optional<QString>* missingParent)
{
    // The parent's file name is taken relative to the child's folder. When there is no name, the
    // path is not a file, or it cannot be opened, the child is merged onto an empty TfrxReport
    // with Parent::Missing and the name is recorded; a missing name is recorded as empty text.
    const QString* parent = child.attribute(QStringLiteral("ParentReport"));
    const QString parentName = parent ? *parent : QString();
    const QString parentPath = QDir(QFileInfo(fileName).absolutePath()).filePath(parentName);
    QFile file(parentPath);
    if (parentName.isEmpty() || !QFileInfo(parentPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        *missingParent = parentName;
        Element alone;
        alone.name = QStringLiteral("TfrxReport");
        alone.line = child.line;
        mergeInto(alone, child, Parent::Missing);
        return alone;
    }
    // The limit applies only once a parent file has been found, so a missing parent at any depth
    // never throws here.
    if (depth >= MaxInheritance)
        throw TemplateError(TemplateError::Kind::Syntax, fileName, child.line, 0,
                            QCoreApplication::translate("rpt::Fr3Codec", "The template inherits from \"%1\" through more than %2 parents.")
                                .arg(parentName)
                                .arg(MaxInheritance));
    FileText text;
    QString declaration, trailing;
    // The parent may inherit in turn, and a missing grandparent reaches the caller through
    // `missingParent`. The parent's text, declaration and trailing text are not used; the child's
    // own are.
    Element merged = parseTemplate(file.readAll(), parentPath, depth + 1, &text, &declaration, &trailing, missingParent);
    mergeInto(merged, child, Parent::Read);
    return merged;
}

Element parseTemplate(const QByteArray& data, const QString& fileName, int depth, FileText* text, QString* declaration,
                      QString* trailing, std::optional<QString>* missingParent)
{
    *text = decodeFile(data);
    // Decoding happens before parsing, so all offsets and the declaration refer to the decoded,
    // LF-only text.
    Element root = XmlParser(text->text, fileName).parse(declaration, trailing);
    if (root.name == u"inherited")
        return mergeWithParent(root, fileName, depth, missingParent);
    // Any root other than the report or an inheriting element is not a template of this format.
    if (root.name != u"TfrxReport")
        throw TemplateError(TemplateError::Kind::NotATemplate, fileName, root.line, 0,
                            QCoreApplication::translate("rpt::Fr3Codec", "Not a FastReport template: the outer element is <%1>, not <TfrxReport>.").arg(root.name));
    return root;
}

} // namespace

void Fr3Codec::read(const QByteArray& data, const QString& fileName, Report& report) const
{
    FileText file;
    QString declaration, trailing;
    std::optional<QString> missingParent;
    // `root` is the merged tree when the file inherits, and it no longer says so because
    // overlayAttributes skips ParentReport.
    const Element root = parseTemplate(data, fileName, 0, &file, &declaration, &trailing, &missingParent);
    const int codePage = file.codePage;
    const bool crlf = file.crlf;
    bool inherits = false;
    QString parentName;
    {
        QString d, t;
        // The child's own text is therefore parsed again to learn whether it inherits and from
        // which parent.
        const Element own = XmlParser(file.text, fileName).parse(&d, &t);
        if (own.name == u"inherited") {
            inherits = true;
            if (const QString* p = own.attribute(QStringLiteral("ParentReport")))
                parentName = *p;
        }
    }

    Reader reader;
    reader.readReport(root, report);
    // A missing parent is an error only when no report page holds a band or an object; otherwise
    // the report opens with what the child itself states.
    if (missingParent && std::none_of(report.pages.cbegin(), report.pages.cend(), [](const Page& p) {
            return p.kind == PageKind::Report && (!p.bands.isEmpty() || !p.objects.isEmpty());
        }))
        throw TemplateError(TemplateError::Kind::MissingParent, fileName, root.line, 0,
                            QCoreApplication::translate("rpt::Fr3Codec", "The template inherits from \"%1\", which is not beside it, and holds nothing of its own to print.")
                                .arg(*missingParent));
    // The source style is reset and then filled from this file, so nothing is left over from the
    // report's previous content.
    report.source = SourceStyle();
    report.source.crlf = crlf;
    report.source.codePage = codePage;
    report.source.decimalSeparator = reader.decimalSeparator();
    report.source.xmlDeclaration = declaration;
    // The newline that ended the root's closing line is dropped; writeElement writes its own. A
    // trailer that is only blanks is not kept at all. A kept trailer is stored encoded in the
    // file's code page.
    if (trailing.startsWith(QLatin1Char('\n')))
        trailing.remove(0, 1);
    if (!trailing.trimmed().isEmpty())
        report.source.trailer = encoding::encode(trailing, codePage);
    if (inherits) {
        // Saved unchanged, an inheriting template keeps its own text; changed, it is written
        // whole, without its parent (refused while the parent is missing: what it inherits
        // would be lost).
        report.parentReport.clear();
        report.source.inheritedFrom = parentName;
        report.source.inheritingText = data;
        // mergedText is the report written whole right after reading; write compares against it to
        // tell whether anything changed. This call takes write's inheriting branch, and
        // missingParent is set only afterwards, so that branch cannot throw here even when the
        // parent is missing.
        report.source.mergedText = write(report);
        report.source.missingParent = missingParent;
    }
}

QByteArray Fr3Codec::write(const Report& report) const
{
    // An inheriting file is written whole first. When that gives exactly the bytes it gave at read
    // time, the model is unchanged and the child's original bytes are returned. When it differs
    // and the parent was missing, saving is refused; otherwise the whole merged file is returned.
    if (!report.source.inheritingText.isEmpty()) {
        Report whole = report;
        whole.source.inheritingText.clear();
        whole.source.mergedText.clear();
        const QByteArray written = write(whole);
        if (written == report.source.mergedText)
            return report.source.inheritingText;
        if (report.source.missingParent)
            throw TemplateError(TemplateError::Kind::CannotSave, QString(), 0, 0,
                                QCoreApplication::translate("rpt::Fr3Codec", "The template inherits from \"%1\", which cannot be found: "
                                                                             "saved with changes it would lose what it inherits. Put \"%1\" beside it first.")
                                    .arg(*report.source.missingParent));
        return written;
    }
    // Files without a declaration of their own get a UTF-8 one.
    QString text = report.source.xmlDeclaration.isEmpty()
        ? QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>")
        : report.source.xmlDeclaration;
    text += QLatin1Char('\n');
    const Element root = Writer(report.source.decimalSeparator).reportElement(report);
    // A file read in a single-byte code page is written so again only while it holds characters
    // that the code page writes as bytes above 127: otherwise its bytes would read back as UTF-8
    // and the next save would differ.
    int codePage = report.source.codePage;
    // The trailer was stored encoded in the code page read, so it is decoded with that code page
    // before being added to the body.
    const QString trailer = encoding::decode(report.source.trailer, report.source.codePage);
    QString body = writeElement(root, 0, codePage) + trailer;
    // Example: a file read in a code page whose text now holds only ASCII is written as UTF-8.
    // Escaping is redone with code page 0 because the rules for referencing characters differ.
    if (codePage != 0 && std::none_of(body.cbegin(), body.cend(), [codePage](QChar c) {
            return c.unicode() >= 0x80 && encoding::representable(c, codePage);
        })) {
        codePage = 0;
        body = writeElement(root, 0, 0) + trailer;
    }
    // The declaration alone is saved so that the UTF-8 fallback below can reuse it.
    const QString head = text;
    text += body;
    // Line breaks are made CR LF only after the whole text is built, the declaration included,
    // when the file had them.
    if (report.source.crlf)
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray bytes = encoding::encode(text, codePage);
    // The code page of a file is told from its bytes when it is read again: where the bytes
    // written would be taken for another code page, the text goes out as UTF-8 instead.
    if (codePage == 0 || (!encoding::isUtf8(bytes) && encoding::detectCodePage(bytes) == codePage))
        return bytes;
    QString utf8Text = head + writeElement(root, 0, 0) + trailer;
    if (report.source.crlf)
        utf8Text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return utf8Text.toUtf8();
}

} // namespace rpt
