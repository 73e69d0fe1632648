/*
 * Reads PReport templates, the Delphi-style object text whose classes begin with Tpr, into the
 * report model, and writes the model back as that text. read decodes the bytes, turns CRLF into
 * LF, parses the text into a Node tree and checks the outer class. Reader then goes from the
 * report to its pages, bands and objects; an object's own properties come from one item of its
 * dRec.Versions. Properties the model does not hold stay in extras, and unknown children stay as
 * RawChild with their index. Writer builds the Node tree back from the model through PropWriter,
 * insertRaw puts the kept children back in place, and write applies the line ends, indent, code
 * page and trailer that read recorded.
 */
#include "report/prtcodec.h"

#include "report/delphicolor.h"
#include "report/delphistream.h"
#include "report/encoding.h"
#include "report/enumnames.h"
#include "report/picturedata.h"
#include "report/statedproperties.h"
#include "report/units.h"
#include "report/wholenumber.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace rpt {

namespace {

using delphi::CollectionItem;
using delphi::Node;
using delphi::Property;
using delphi::Value;

// ---- decoding values -----------------------------------------------------------

std::optional<bool> asBool(const Value& v)
{
    // Only an identifier spelled True or False, in any letter case, reads as a flag, so a number
    // such as 1 or a string gives nullopt.
    if (v.type != Value::Type::Identifier)
        return std::nullopt;
    if (v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Leaves the conversion to Value::toInteger and gives nullopt whenever that reports failure.
std::optional<qint64> asInt(const Value& v)
{
    bool ok = false;
    const qint64 i = v.toInteger(&ok);
    return ok ? std::optional<qint64>(i) : std::nullopt;
}

std::optional<double> asDouble(const Value& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A length the format writes back as a whole number (a place, a height, a line width): held to
// the whole numbers a double holds exactly, so that a save and a new reading give it back.
std::optional<double> asLength(const Value& v)
{
    // NaN is refused. Infinities and huge values are clamped to plus or minus 2^53, so 1e20 reads
    // as 9007199254740992.
    const auto d = asDouble(v);
    if (!d || std::isnan(*d))
        return std::nullopt;
    constexpr double limit = 9007199254740992.0; // 2^53
    return std::clamp(*d, -limit, limit);
}

// An empty value counts as a string here, so a property written with nothing after it still reads,
// giving the value's text.
std::optional<QString> asString(const Value& v)
{
    if (v.type == Value::Type::String || v.type == Value::Type::Empty)
        return v.text;
    return std::nullopt;
}

// Like asString, an empty value is accepted alongside an identifier.
std::optional<QString> asIdent(const Value& v)
{
    if (v.type == Value::Type::Identifier || v.type == Value::Type::Empty)
        return v.text;
    return std::nullopt;
}

std::optional<QStringList> asSet(const Value& v)
{
    if (v.type != Value::Type::Set)
        return std::nullopt;
    return v.setMembers();
}

std::optional<QStringList> asStrings(const Value& v)
{
    if (v.type != Value::Type::List)
        return std::nullopt;
    return v.stringItems();
}

std::optional<QColor> asColor(const Value& v)
{
    // A named colour goes through the delphicolor name table, and a name it does not know gives
    // nullopt rather than falling through to the integer reading.
    if (v.type == Value::Type::Identifier) {
        QColor c;
        if (delphicolor::fromName(v.text, &c))
            return c;
        return std::nullopt;
    }
    if (auto i = asInt(v))
        return delphicolor::fromValue(*i);
    return std::nullopt;
}

// The text of a variable's value: a string's text, anything else as written.
std::optional<QString> asValueText(const Value& v)
{
    // Never gives nullopt: whatever literal type a variable's value was written as, its text is
    // kept, and variableValue picks the form again when writing.
    return v.text;
}

Value colorValue(const QColor& c)
{
    // Uses a colour name when delphicolor has one for this colour, and otherwise its integer
    // value; asColor reads either form back.
    const QString name = delphicolor::nameOf(c);
    return name.isEmpty() ? Value::integer(delphicolor::toValue(c)) : Value::identifier(name);
}

// Writes the same spellings asBool reads back.
Value boolValue(bool b) { return Value::identifier(b ? QStringLiteral("True") : QStringLiteral("False")); }

// ---- enumerations --------------------------------------------------------------


const EnumNames kHAlign{{{int(HAlign::Left), QStringLiteral("prhLeft")},
                         {int(HAlign::Center), QStringLiteral("prhCenter")},
                         {int(HAlign::Right), QStringLiteral("prhRight")},
                         {int(HAlign::Justify), QStringLiteral("prhJustify")}},
                        int(HAlign::Left)};
// As the use of kDrawMode.fallback below shows, the last argument of each table is its fallback
// value.
const EnumNames kVAlign{{{int(VAlign::Top), QStringLiteral("prvTop")},
                         {int(VAlign::Center), QStringLiteral("prvCenter")},
                         {int(VAlign::Bottom), QStringLiteral("prvBottom")}},
                        int(VAlign::Top)};
const EnumNames kOrientation{{{int(Orientation::Portrait), QStringLiteral("poPortrait")},
                              {int(Orientation::Landscape), QStringLiteral("poLandscape")}},
                             int(Orientation::Portrait)};
// Picture placement: value = mode * 2 + centred.
int placement(PictureMode mode, bool centered) { return int(mode) * 2 + (centered ? 1 : 0); }
// Each placement, centred or not, has an entry, so all six placements can be written; the two
// placements of one mode share a name. The fallback is OwnSize centred.
const EnumNames kDrawMode{{{placement(PictureMode::OwnSize, true), QStringLiteral("prdmCenter")},
                           {placement(PictureMode::Stretch, false), QStringLiteral("prdmStretch")},
                           {placement(PictureMode::Fit, true), QStringLiteral("prdmStretchProp")},
                           {placement(PictureMode::OwnSize, false), QStringLiteral("prdmCenter")},
                           {placement(PictureMode::Stretch, true), QStringLiteral("prdmStretch")},
                           {placement(PictureMode::Fit, false), QStringLiteral("prdmStretchProp")}},
                          placement(PictureMode::OwnSize, true)};
// A style missing from this table decodes to ShapeType::Other, while readVersion still keeps the
// style text in shapeStyle.
const EnumNames kShape{{{int(ShapeType::HorizontalLine), QStringLiteral("prssCenterHorzLine")},
                        {int(ShapeType::VerticalLine), QStringLiteral("prssCenterVertLine")},
                        {int(ShapeType::Rectangle), QStringLiteral("prssBox")},
                        {int(ShapeType::RoundRectangle), QStringLiteral("prssRoundBox")},
                        {int(ShapeType::Ellipse), QStringLiteral("prssEllipse")}},
                       int(ShapeType::Other)};

// ---- band and object classes -----------------------------------------------------

// Band classes of the format; several classes may read as one kind, the first is written.
const EnumNames kBandClasses{{
    {int(BandKind::ReportTitle), QStringLiteral("TprHTitleBand")},
    {int(BandKind::ReportSummary), QStringLiteral("TprHSummaryBand")},
    {int(BandKind::PageHeader), QStringLiteral("TprHPageHeaderBand")},
    {int(BandKind::PageFooter), QStringLiteral("TprHPageFooterBand")},
    {int(BandKind::MasterData), QStringLiteral("TprHDetailBand")},
    {int(BandKind::Header), QStringLiteral("TprHDetailHeaderBand")},
    {int(BandKind::Footer), QStringLiteral("TprHDetailFooterBand")},
    {int(BandKind::GroupHeader), QStringLiteral("TprHGroupHeaderBand")},
    {int(BandKind::GroupFooter), QStringLiteral("TprHGroupFooterBand")},
    {int(BandKind::ReportTitle), QStringLiteral("TprTxHTitleBand")},
    {int(BandKind::ReportSummary), QStringLiteral("TprTxHSummaryBand")},
    {int(BandKind::PageHeader), QStringLiteral("TprTxHPageHeaderBand")},
    {int(BandKind::PageFooter), QStringLiteral("TprTxHPageFooterBand")},
    {int(BandKind::MasterData), QStringLiteral("TprTxHDetailBand")},
    {int(BandKind::Header), QStringLiteral("TprTxHDetailHeaderBand")},
    {int(BandKind::Footer), QStringLiteral("TprTxHDetailFooterBand")},
    {int(BandKind::GroupHeader), QStringLiteral("TprTxHGroupHeaderBand")},
    {int(BandKind::GroupFooter), QStringLiteral("TprTxHGroupFooterBand")}
}, int(BandKind::Unknown)};

// A class missing from the table decodes to BandKind::Unknown, the fallback of kBandClasses.
BandKind bandKindOf(const QString& className)
{
    return BandKind(kBandClasses.decode(className));
}

QString bandClassOf(BandKind kind)
{
    // The format has a single detail band class. Detail and subdetail bands are written as it, and
    // the reader turns it back into DetailData when ParentDetail is set.
    if (kind == BandKind::DetailData || kind == BandKind::SubdetailData)
        kind = BandKind::MasterData;
    // Kinds with no class in the table, Unknown among them, are written under TprHDetailBand.
    return kBandClasses.nameOf(int(kind), QStringLiteral("TprHDetailBand"));
}

ObjectKind objectKindOf(const QString& className)
{
    // Matched in lower case, so any letter case of the class name is accepted; the text-mode memo
    // class reads as Text too.
    const QString c = className.toLower();
    if (c == u"tprmemoobj" || c == u"tprtxmemoobj")
        return ObjectKind::Text;
    if (c == u"tprimageobj")
        return ObjectKind::Picture;
    if (c == u"tprshapeobj")
        return ObjectKind::Shape;
    return ObjectKind::Unknown;
}

QString objectClassOf(ObjectKind kind)
{
    // Line shares the shape class, because versionItem writes a line as a shape. Barcode, CheckBox
    // and Unknown have no class here and fall through to the memo class.
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("TprMemoObj");
    case ObjectKind::Picture: return QStringLiteral("TprImageObj");
    case ObjectKind::Line:
    case ObjectKind::Shape: return QStringLiteral("TprShapeObj");
    case ObjectKind::Barcode:
    case ObjectKind::CheckBox:
    case ObjectKind::Unknown: break;
    }
    return QStringLiteral("TprMemoObj");
}

std::optional<QByteArray> asBinary(const Value& v)
{
    // Only a binary literal gives bytes; any other type gives nullopt.
    if (v.type != Value::Type::Binary)
        return std::nullopt;
    return v.bytes;
}

// ---- the properties of one element -------------------------------------------------

struct PrtProperties {
    using Entry = Property;
    using Stored = Value;
    // PrtProperties fits delphi::Property and Value to the stated reader and writer. The stated
    // text of a property is its source text as the file had it.
    static QString statedText(const Property& p) { return p.source; }
    static Value parse(const QString& statedText)
    {
        // Text that cannot be parsed gives an empty Value instead of letting the exception
        // through.
        try {
            return delphi::parseValue(statedText);
        } catch (...) {
            return Value();
        }
    }
    static std::optional<QString> identifier(const Value& v) { return asIdent(v); }
    static Value identifierValue(const QString& name) { return Value::identifier(name); }
    static Property asStated(const QString& name, const QString& statedText) { return Property::raw(name, statedText); }
    static Property made(const QString& name, const Value& v) { return Property::make(name, v); }
};

using PropReader = StatedReader<PrtProperties>;

// Each typed method hands put the value, its default, how to build a Value for it and the reader's
// decoder of the same type, and some also pass a comparison. always is passed on to put.
class PropWriter : public StatedWriter<PrtProperties> {
public:
    using StatedWriter::StatedWriter;

    void boolean(const QString& name, bool v, bool def, bool always = false)
    {
        put(name, v, def, boolValue, asBool, always);
    }
    void integer(const QString& name, qint64 v, qint64 def, bool always = false)
    {
        put(name, v, def, Value::integer, asInt, always);
    }
    void number(const QString& name, double v, double def, int decimals, bool always = false)
    {
        // Numbers are written with templateNumberText at the given number of decimals and compared
        // with sameNumber instead of exact equality.
        put(name, v, def, [decimals](double d) { return Value::number(templateNumberText(d, decimals)); }, asDouble, always, sameNumber);
    }
    void string(const QString& name, const QString& v, const QString& def, bool always = false)
    {
        put(name, v, def, Value::string, asString, always);
    }
    void ident(const QString& name, const QString& v, const QString& def, bool always = false)
    {
        // Identifiers that differ only in letter case count as equal here.
        put(name, v, def, Value::identifier, asIdent, always,
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
    }
    void set(const QString& name, const QStringList& v, const QStringList& def, bool always = false)
    {
        // Two sets are equal only when they hold the same members in the same order, ignoring
        // case, so {fsBold, fsItalic} and {fsItalic, fsBold} differ.
        put(name, v, def, Value::set, asSet, always, [](const QStringList& a, const QStringList& b) {
            if (a.size() != b.size())
                return false;
            for (int i = 0; i < a.size(); ++i)
                if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
                    return false;
            return true;
        });
    }
    void strings(const QString& name, const QStringList& v, bool always = false)
    {
        // The default for a string list is the empty list.
        put(name, v, QStringList(), Value::strings, asStrings, always);
    }
    void color(const QString& name, const QColor& v, const QColor& def, bool always = false)
    {
        put(name, v, def, colorValue, asColor, always);
    }
    void binary(const QString& name, const QByteArray& v, bool always = false)
    {
        // The default for binary data is an empty byte array.
        put(name, v, QByteArray(), Value::binary, asBinary, always);
    }
};

// ---- unknown children ------------------------------------------------------------------

RawChild rawChild(const Node& node, int position)
{
    // Keeps the child's class, name and source text together with its index among its siblings, so
    // insertRaw can put it back at the same index.
    return RawChild{node.className, node.name, node.source, position};
}

Node rawNode(const RawChild& raw)
{
    Node n;
    // Marked verbatim and given the child's kept source text.
    n.verbatim = true;
    n.source = raw.text;
    n.className = raw.className;
    n.name = raw.name;
    return n;
}

void insertRaw(QList<Node>& nodes, const QList<RawChild>& raws)
{
    // Raws go in one at a time, in list order, each at its position clamped to the list's current
    // size. For nodes [A, B] with raws at 1 and 5 the steps are [A, R1, B], then clamp(5, 0, 3) =
    // 3, giving [A, R1, B, R2].
    for (const RawChild& raw : raws)
        nodes.insert(std::clamp<qsizetype>(raw.position, 0, nodes.size()), rawNode(raw));
}

// ---- reading ---------------------------------------------------------------------------

class Reader {
public:
    void readReport(const Node& root, Report& report)
    {
        report.format = TemplateFormat::Prt;
        report.className = root.className;
        report.name = root.name;
        // Text-mode reports are known by a root class that begins with TprTx.
        report.textMode = root.className.startsWith(QLatin1String("TprTx"), Qt::CaseInsensitive);
        // Pages, groups and values are emptied first, so reading into a report that is already
        // filled does not add to what it held.
        report.pages.clear();
        report.groups.clear();
        report.values.clear();

        PropReader r(root.properties);
        ReportSettings& s = report.settings;
        r.get(QStringLiteral("ShowProgress"), s.showProgress, asBool);
        r.get(QStringLiteral("CanUserEdit"), s.canUserEdit, asBool);
        r.get(QStringLiteral("PreviewParams.Options"), s.previewOptions, asSet);
        r.get(QStringLiteral("PreviewParams.ShowToolbars"), s.previewToolbars, asSet);
        r.get(QStringLiteral("PrintPagesMode"), s.printPagesMode, asIdent);
        r.get(QStringLiteral("PrinterName"), s.printerName, asString);
        r.get(QStringLiteral("Title"), report.title, asString);
        // The variable list is replaced only when the file has a Variables property.
        if (const Value* v = r.takeStructured(QStringLiteral("Variables"))) {
            report.variables.clear();
            for (const CollectionItem& item : v->collection)
                report.variables.append(readVariable(item));
        }
        if (const Value* v = r.takeStructured(QStringLiteral("Values")))
            for (const CollectionItem& item : v->collection)
                report.values.append(readAggregate(item));
        // The extras are taken only after every known report property has been read.
        report.extras = r.extras();

        // Pages and groups are picked out by class in any letter case. Every other child is kept
        // raw with its index i, so the writer puts it back at that index among the root's
        // children.
        for (int i = 0; i < root.children.size(); ++i) {
            const Node& child = root.children[i];
            const QString cls = child.className.toLower();
            if (cls == u"tprpage" || cls == u"tprtxpage")
                report.pages.append(readPage(child));
            else if (cls == u"tprgroup")
                report.groups.append(readGroup(child));
            else
                report.extras.children.append(rawChild(child, i));
        }
    }

private:
    static Variable readVariable(const CollectionItem& item)
    {
        Variable v;
        PropReader r(item.properties);
        r.get(QStringLiteral("Name"), v.name, asString);
        r.get(QStringLiteral("ValueType"), v.type, asString);
        // asValueText takes the value in any literal form, so a variable's value is always read,
        // whatever its type.
        r.get(QStringLiteral("Value"), v.value, asValueText);
        v.extras = r.extras();
        return v;
    }

    static AggregateValue readAggregate(const CollectionItem& item)
    {
        AggregateValue a;
        PropReader r(item.properties);
        r.get(QStringLiteral("Name"), a.name, asString);
        r.get(QStringLiteral("AggFunction"), a.function, asIdent);
        r.get(QStringLiteral("Formula"), a.formula, asString);
        r.get(QStringLiteral("DataSetName"), a.dataSet, asString);
        r.get(QStringLiteral("ResetOn"), a.resetOn, asIdent);
        r.get(QStringLiteral("CalcOn"), a.calcOn, asIdent);
        r.get(QStringLiteral("Group"), a.group, asIdent);
        a.extras = r.extras();
        return a;
    }

    static Group readGroup(const Node& node)
    {
        Group g;
        g.name = node.name;
        PropReader r(node.properties);
        // The group's expression is the Valid property. All of the group's child objects are kept
        // raw.
        r.get(QStringLiteral("Valid"), g.expression, asString);
        r.get(QStringLiteral("DetailBand"), g.detailBand, asIdent);
        g.extras = r.extras();
        for (int i = 0; i < node.children.size(); ++i)
            g.extras.children.append(rawChild(node.children[i], i));
        return g;
    }

    Page readPage(const Node& node)
    {
        Page page;
        page.className = node.className;
        page.name = node.name;
        PropReader r(node.properties);
        // Width and height are in tenths of a millimetre, with these values used when the file
        // leaves them out, while the margins below are in whole millimetres. Both are turned into
        // pixels.
        double width = 2100, height = 2970;
        r.get(QStringLiteral("Width"), width, asDouble);
        r.get(QStringLiteral("Height"), height, asDouble);
        page.width = units::tenthMmToPx(width);
        page.height = units::tenthMmToPx(height);
        r.get(QStringLiteral("PaperSize"), page.paperSize, asInt);
        // The enum goes through an int so that getEnum can use the EnumNames table, which maps
        // names to ints.
        int orientation = int(page.orientation);
        r.getEnum(QStringLiteral("Orientation"), orientation, kOrientation);
        page.orientation = Orientation(orientation);
        double margin[4] = {0, 0, 0, 0};
        r.get(QStringLiteral("lMargin"), margin[0], asDouble);
        r.get(QStringLiteral("tMargin"), margin[1], asDouble);
        r.get(QStringLiteral("rMargin"), margin[2], asDouble);
        r.get(QStringLiteral("bMargin"), margin[3], asDouble);
        page.margins = {units::mmToPx(margin[0]), units::mmToPx(margin[1]), units::mmToPx(margin[2]), units::mmToPx(margin[3])};
        r.get(QStringLiteral("Visible"), page.visible, asBool);
        page.extras = r.extras();
        for (const Node& child : node.children)
            page.bands.append(readBand(child));
        return page;
    }

    Band readBand(const Node& node)
    {
        Band band;
        band.className = node.className;
        band.name = node.name;
        // A class missing from kBandClasses leaves the band Unknown, but its className is kept, so
        // the writer writes the same class again.
        band.kind = bandKindOf(node.className);
        // A page header prints on the first page only when asked to; other
        // bands (the page footer among them) print there unless told not to.
        band.printOnFirstPage = band.kind != BandKind::PageHeader;
        PropReader r(node.properties);
        // asLength clamps the height, so a huge value reads as 2^53 and NaN is refused.
        r.get(QStringLiteral("Height"), band.height, asLength);
        r.get(QStringLiteral("Visible"), band.visible, asBool);
        r.get(QStringLiteral("DataSetName"), band.dataSet, asString);
        r.get(QStringLiteral("PrintOnFirstPage"), band.printOnFirstPage, asBool);
        r.get(QStringLiteral("ReprintOnEachPage"), band.reprintOnNewPage, asBool);
        r.get(QStringLiteral("DetailBand"), band.detailBand, asIdent);
        r.get(QStringLiteral("ParentDetail"), band.parentBand, asIdent);
        r.get(QStringLiteral("Bands"), band.subBands, asStrings);
        r.get(QStringLiteral("Group"), band.group, asIdent);
        r.get(QStringLiteral("ColCount"), band.columnCount, asInt);
        r.get(QStringLiteral("ColDirection"), band.columnDirection, asIdent);
        // The format writes a detail band with the master class. A ParentDetail name is the only
        // sign that it is nested, so only then does it become DetailData.
        if (band.kind == BandKind::MasterData && !band.parentBand.isEmpty())
            band.kind = BandKind::DetailData;
        band.extras = r.extras();
        for (const Node& child : node.children)
            band.objects.append(readObject(child));
        return band;
    }

    Object readObject(const Node& node)
    {
        Object o;
        o.className = node.className;
        o.name = node.name;
        o.kind = objectKindOf(node.className);
        // A shape starts as a horizontal line, which matches prssCenterHorzLine, the default style
        // versionItem writes, when its version item gives no Style.
        if (o.kind == ObjectKind::Shape)
            o.shape = ShapeType::HorizontalLine;
        PropReader r(node.properties);
        double left = 0, top = 0, right = 0, bottom = 0;
        r.get(QStringLiteral("dRec.Left"), left, asLength);
        r.get(QStringLiteral("dRec.Top"), top, asLength);
        r.get(QStringLiteral("dRec.Right"), right, asLength);
        r.get(QStringLiteral("dRec.Bottom"), bottom, asLength);
        // The rectangle is built from its four corners, so dRec.Right and dRec.Bottom are edges,
        // not width and height.
        o.rect = QRectF(QPointF(left, top), QPointF(right, bottom));
        qint64 defVersion = 0;
        // DefVersion is looked at without being taken, so it stays in the extras, where objectNode
        // finds it again when placing the versions.
        if (const Value* v = r.peek(QStringLiteral("dRec.DefVersion")))
            defVersion = asInt(*v).value_or(0);
        QList<RawChild> otherVersions;
        if (const Value* v = r.takeStructured(QStringLiteral("dRec.Versions"))) {
            const QList<CollectionItem>& items = v->collection;
            // Falls back to item 0 when DefVersion is negative or too large. With three items and
            // DefVersion 5, item 0 is read.
            const qsizetype mapped = defVersion >= 0 && defVersion < items.size() ? defVersion : 0;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (i == mapped) {
                    readVersion(items[i], o);
                } else {
                    Value one;
                    one.type = Value::Type::Collection;
                    one.collection = {items[i]};
                    // Each version the model does not hold is kept as an unnamed child of class
                    // item: a one-item collection in text form, with its index as position.
                    // objectNode turns these back into versions.
                    otherVersions.append(RawChild{QStringLiteral("item"), QString(), delphi::formatValue(one, 0), int(i)});
                }
            }
        }
        o.extras = r.extras();
        // The kept versions come first, then the object's own raw children. The writer tells them
        // apart by the class item and the empty name, and each position counts within its own
        // list.
        o.extras.children = otherVersions;
        for (int i = 0; i < node.children.size(); ++i)
            o.extras.children.append(rawChild(node.children[i], i));
        return o;
    }

    static void readBorder(PropReader& r, const QString& prefix, LineStyle& line)
    {
        r.get(prefix + QStringLiteral(".Show"), line.show, asBool);
        r.get(prefix + QStringLiteral(".Width"), line.width, asLength);
        r.get(prefix + QStringLiteral(".Color"), line.color, asColor);
        r.get(prefix + QStringLiteral(".Style"), line.style, asIdent);
        // Solid is stored as the empty style, and writeBorder writes psSolid back for an empty
        // style.
        if (line.style.compare(QLatin1String("psSolid"), Qt::CaseInsensitive) == 0)
            line.style.clear(); // solid is the model's empty style
    }

    static void readVersion(const CollectionItem& item, Object& o)
    {
        PropReader r(item.properties);
        r.get(QStringLiteral("Visible"), o.visible, asBool);
        // The memo lines are joined with LF into a single text, which versionItem splits again on
        // LF.
        if (o.kind == ObjectKind::Text) {
            QStringList lines;
            r.get(QStringLiteral("Memo.Strings"), lines, asStrings);
            o.text = lines.join(QLatin1Char('\n'));
            readBorder(r, QStringLiteral("lBorder"), o.frame.left);
            readBorder(r, QStringLiteral("tBorder"), o.frame.top);
            readBorder(r, QStringLiteral("rBorder"), o.frame.right);
            readBorder(r, QStringLiteral("bBorder"), o.frame.bottom);
            r.get(QStringLiteral("FillColor"), o.fill, asColor);
            int h = int(o.hAlign), v = int(o.vAlign);
            r.getEnum(QStringLiteral("hAlign"), h, kHAlign);
            r.getEnum(QStringLiteral("vAlign"), v, kVAlign);
            o.hAlign = HAlign(h);
            o.vAlign = VAlign(v);
            r.get(QStringLiteral("Font.Color"), o.font.color, asColor);
            r.get(QStringLiteral("Font.Name"), o.font.family, asString);
            QStringList style;
            r.get(QStringLiteral("Font.Style"), style, asSet);
            // Each style flag is found in the set ignoring letter case; members not named here are
            // not kept in the font.
            o.font.bold = style.contains(QLatin1String("fsBold"), Qt::CaseInsensitive);
            o.font.italic = style.contains(QLatin1String("fsItalic"), Qt::CaseInsensitive);
            o.font.underline = style.contains(QLatin1String("fsUnderline"), Qt::CaseInsensitive);
            o.font.strikeOut = style.contains(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive);
            qint64 height = 0, size = 0;
            r.get(QStringLiteral("Font.Height"), height, asInt);
            r.get(QStringLiteral("FontSize"), size, asInt);
            // A positive FontSize wins, in points. Otherwise a nonzero Font.Height gives its
            // magnitude in pixels, so -13 reads as 13 px. When both are zero or missing, the font
            // keeps its size and unit.
            if (size > 0) {
                o.font.size = double(size);
                o.font.unit = FontUnit::Point;
            } else if (height != 0) {
                o.font.size = double(std::abs(height));
                o.font.unit = FontUnit::Pixel;
            }
            r.get(QStringLiteral("WordWrap"), o.wordWrap, asBool);
            r.get(QStringLiteral("CanResizeX"), o.autoWidth, asBool);
            r.get(QStringLiteral("CanResizeY"), o.canGrow, asBool);
        } else if (o.kind == ObjectKind::Picture) {
            QByteArray data;
            r.get(QStringLiteral("Picture.Data"), data, asBinary);
            picturedata::decode(data, &o.imageClass, &o.image);
            // mode starts at the table's fallback for a missing DrawMode. It holds mode * 2 +
            // centred, so dividing by 2 gives the PictureMode and the remainder gives the centred
            // flag.
            int mode = kDrawMode.fallback;
            r.getEnum(QStringLiteral("DrawMode"), mode, kDrawMode);
            o.pictureMode = PictureMode(mode / 2);
            o.centered = mode % 2;
            r.get(QStringLiteral("DBFieldName"), o.dataField, asString);
            // ImageSource is taken and dropped. versionItem works it out again from the image and
            // the data field.
            r.take(QStringLiteral("ImageSource"));
            r.get(QStringLiteral("FillColor"), o.fill, asColor);
        } else if (o.kind == ObjectKind::Shape) {
            QString style;
            r.get(QStringLiteral("Style"), style, asIdent);
            // An empty or missing style keeps the horizontal-line default. The exact text is kept
            // in shapeStyle so the writer can write the same spelling again.
            if (!style.isEmpty()) {
                o.shapeStyle = style;
                o.shape = ShapeType(kShape.decode(style));
            }
            // A shape's pen is always shown; only its width, colour and style come from the file.
            o.pen.show = true;
            r.get(QStringLiteral("PenWidth"), o.pen.width, asLength);
            r.get(QStringLiteral("PenColor"), o.pen.color, asColor);
            r.get(QStringLiteral("PenStyle"), o.pen.style, asIdent);
            r.get(QStringLiteral("FillColor"), o.fill, asColor);
        }
        // What is left of the version item is kept apart from the object's own extras, and
        // versionItem starts from it.
        o.itemExtras = r.extras();
    }
};

// ---- writing ---------------------------------------------------------------------------

class Writer {
public:
    Node reportNode(const Report& report) const
    {
        Node root;
        root.name = report.name;
        // A report with no stated class, such as one made in the model, is written as TprReport.
        root.className = report.className.isEmpty() ? QStringLiteral("TprReport") : report.className;
        const ReportSettings& s = report.settings;
        const ReportSettings def;
        PropWriter w(report.extras);
        w.boolean(QStringLiteral("ShowProgress"), s.showProgress, def.showProgress);
        w.boolean(QStringLiteral("CanUserEdit"), s.canUserEdit, def.canUserEdit);
        w.string(QStringLiteral("Title"), report.title, QString());
        w.whole(QStringLiteral("Values"), aggregatesValue(report.values), report.values.isEmpty(), w.fresh());
        w.whole(QStringLiteral("Variables"), variablesValue(report.variables), report.variables.isEmpty(), w.fresh());
        w.string(QStringLiteral("PrinterName"), s.printerName, QString());
        w.set(QStringLiteral("PreviewParams.Options"), s.previewOptions, def.previewOptions);
        w.set(QStringLiteral("PreviewParams.ShowToolbars"), s.previewToolbars, def.previewToolbars);
        w.ident(QStringLiteral("PrintPagesMode"), s.printPagesMode, def.printPagesMode);
        root.properties = w.result();

        // Pages come before groups, and then the raw children go back in at the indexes they had
        // when read.
        for (const Page& page : report.pages)
            root.children.append(pageNode(page));
        for (const Group& group : report.groups)
            root.children.append(groupNode(group));
        insertRaw(root.children, report.extras.children);
        return root;
    }

private:
    static Value variablesValue(const QList<Variable>& variables)
    {
        Value v;
        v.type = Value::Type::Collection;
        for (const Variable& var : variables) {
            PropWriter w(var.extras);
            // Name is written even when it equals its default, since always is true.
            w.string(QStringLiteral("Name"), var.name, QString(), true);
            w.string(QStringLiteral("ValueType"), var.type, QString(), w.fresh());
            // The value is written in the literal form its type asks for and is compared back as
            // plain text through asValueText.
            w.put(QStringLiteral("Value"), var.value, QString(),
                  [&var](const QString& text) { return variableValue(var.type, text); }, asValueText, w.fresh());
            CollectionItem item;
            item.properties = w.result();
            v.collection.append(item);
        }
        return v;
    }

    // A variable's value in the literal form its type asks for.
    static Value variableValue(const QString& type, const QString& text)
    {
        const QString t = type.toLower();
        bool ok = false;
        if (t == u"prvvtinteger") {
            text.toLongLong(&ok);
            if (ok)
                return Value::number(text);
        } else if (t == u"prvvtdouble" || t == u"prvvtdatetime") {
            QString n = text;
            if (t == u"prvvtdatetime" && n.endsWith(QLatin1Char('d')))
                n.chop(1);
            n.toDouble(&ok);
            if (ok)
                return Value::number(text);
        }
        return Value::string(text);
    }

    static Value aggregatesValue(const QList<AggregateValue>& values)
    {
        Value v;
        v.type = Value::Type::Collection;
        for (const AggregateValue& a : values) {
            PropWriter w(a.extras);
            w.string(QStringLiteral("Name"), a.name, QString(), true);
            w.ident(QStringLiteral("AggFunction"), a.function, QString());
            w.string(QStringLiteral("Formula"), a.formula, QString());
            w.ident(QStringLiteral("ResetOn"), a.resetOn, QString());
            w.ident(QStringLiteral("Group"), a.group, QString());
            w.ident(QStringLiteral("CalcOn"), a.calcOn, QString());
            w.string(QStringLiteral("DataSetName"), a.dataSet, QString());
            CollectionItem item;
            item.properties = w.result();
            v.collection.append(item);
        }
        return v;
    }

    static Node groupNode(const Group& group)
    {
        Node n;
        n.name = group.name;
        n.className = QStringLiteral("TprGroup");
        PropWriter w(group.extras);
        // Valid is always written, even when the expression is empty.
        w.string(QStringLiteral("Valid"), group.expression, QString(), true);
        w.ident(QStringLiteral("DetailBand"), group.detailBand, QString());
        n.properties = w.result();
        insertRaw(n.children, group.extras.children);
        return n;
    }

    static Node pageNode(const Page& page)
    {
        Node n;
        n.name = page.name;
        n.className = page.className.isEmpty() ? QStringLiteral("TprPage") : page.className;
        PropWriter w(page.extras);
        // The same fresh() result is the always flag for every property of the page.
        const bool all = w.fresh();
        w.boolean(QStringLiteral("Visible"), page.visible, true);
        // Pixels go back to tenths of a millimetre and are rounded to a whole number; 2100 and
        // 2970 are the same defaults the reader uses.
        w.integer(QStringLiteral("Width"), roundedWhole(units::pxToTenthMm(page.width)), 2100, all);
        w.integer(QStringLiteral("Height"), roundedWhole(units::pxToTenthMm(page.height)), 2970, all);
        w.integer(QStringLiteral("PaperSize"), page.paperSize, 9, all);
        w.enumeration(QStringLiteral("Orientation"), int(page.orientation), int(Orientation::Portrait), kOrientation, all);
        // Margins are written in millimetres with up to four decimals.
        w.number(QStringLiteral("lMargin"), units::pxToMm(page.margins.left), 0, 4, all);
        w.number(QStringLiteral("rMargin"), units::pxToMm(page.margins.right), 0, 4, all);
        w.number(QStringLiteral("tMargin"), units::pxToMm(page.margins.top), 0, 4, all);
        w.number(QStringLiteral("bMargin"), units::pxToMm(page.margins.bottom), 0, 4, all);
        n.properties = w.result();
        for (const Band& band : page.bands)
            n.children.append(bandNode(band));
        insertRaw(n.children, page.extras.children);
        return n;
    }

    static Node bandNode(const Band& band)
    {
        Node n;
        n.name = band.name;
        // A band keeps the class it was read with; a new band gets the class of its kind.
        n.className = band.className.isEmpty() ? bandClassOf(band.kind) : band.className;
        PropWriter w(band.extras);
        w.boolean(QStringLiteral("Visible"), band.visible, true);
        w.integer(QStringLiteral("Height"), roundedWhole(band.height), 0, w.fresh());
        w.string(QStringLiteral("DataSetName"), band.dataSet, QString());
        w.ident(QStringLiteral("DetailBand"), band.detailBand, QString());
        w.ident(QStringLiteral("Group"), band.group, QString());
        w.integer(QStringLiteral("ColCount"), band.columnCount, 0);
        w.ident(QStringLiteral("ColDirection"), band.columnDirection, QString());
        // PrintOnFirstPage is written only for page headers and footers, with the same default the
        // reader gives them: false for a header, true for a footer.
        if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter)
            w.boolean(QStringLiteral("PrintOnFirstPage"), band.printOnFirstPage, band.kind != BandKind::PageHeader);
        w.boolean(QStringLiteral("ReprintOnEachPage"), band.reprintOnNewPage, false);
        w.ident(QStringLiteral("ParentDetail"), band.parentBand, QString());
        w.strings(QStringLiteral("Bands"), band.subBands);
        n.properties = w.result();
        for (const Object& object : band.objects)
            n.children.append(objectNode(object));
        insertRaw(n.children, band.extras.children);
        return n;
    }

    static Node objectNode(const Object& o)
    {
        Node n;
        n.name = o.name;
        n.className = o.className.isEmpty() ? objectClassOf(o.kind) : o.className;
        PropWriter w(o.extras);
        Value versions;
        versions.type = Value::Type::Collection;
        QList<RawChild> nodeChildren;
        // Unnamed item children hold the versions the reader set aside. Each one is parsed and put
        // back at its kept index, clamped to the list so far. Text that will not parse, or that
        // holds no item, is kept as an ordinary child instead.
        for (const RawChild& raw : o.extras.children) {
            if (raw.className == u"item" && raw.name.isEmpty()) {
                try {
                    const Value one = delphi::parseValue(raw.text);
                    if (!one.collection.isEmpty()) {
                        versions.collection.insert(std::clamp<qsizetype>(raw.position, 0, versions.collection.size()), one.collection.first());
                        continue;
                    }
                } catch (...) {
                }
            }
            nodeChildren.append(raw);
        }
        // DefVersion is read from the extras, where the reader's peek left it, so that the model's
        // version goes back in the same slot.
        qint64 defVersion = 0;
        if (const RawProperty* st = o.extras.find(QStringLiteral("dRec.DefVersion"))) {
            try {
                defVersion = asInt(delphi::parseValue(st->text)).value_or(0);
            } catch (...) {
            }
        }
        // The version the model holds goes back where the reader took it from: the default
        // version, or the first when the default names none of them.
        const qsizetype count = versions.collection.size() + 1;
        // Trace: with three versions and DefVersion 1, the kept items at 0 and 2 give [v0, v2],
        // and the model's version is inserted at 1, giving [v0, M, v2].
        versions.collection.insert(defVersion >= 0 && defVersion < count ? defVersion : 0, versionItem(o));
        const bool all = w.fresh();
        // The versions collection is always written, even when the object holds only the model's
        // version.
        w.whole(QStringLiteral("dRec.Versions"), versions, false, true);
        // The rectangle is written as four rounded edges, the form readObject reads.
        w.integer(QStringLiteral("dRec.Left"), roundedWhole(o.rect.left()), 0, all);
        w.integer(QStringLiteral("dRec.Top"), roundedWhole(o.rect.top()), 0, all);
        w.integer(QStringLiteral("dRec.Right"), roundedWhole(o.rect.right()), 0, all);
        w.integer(QStringLiteral("dRec.Bottom"), roundedWhole(o.rect.bottom()), 0, all);
        n.properties = w.result();
        insertRaw(n.children, nodeChildren);
        return n;
    }

    static void writeBorder(PropWriter& w, const QString& prefix, const LineStyle& line, bool all)
    {
        // The defaults are a hidden line, psSolid, black and width 1.
        w.boolean(prefix + QStringLiteral(".Show"), line.show, false, all);
        w.ident(prefix + QStringLiteral(".Style"), line.style.isEmpty() ? QStringLiteral("psSolid") : line.style,
                QStringLiteral("psSolid"), all);
        w.color(prefix + QStringLiteral(".Color"), line.color, QColor(Qt::black), all);
        w.integer(prefix + QStringLiteral(".Width"), roundedWhole(line.width), 1, all);
    }

    // A whole number the file states, when it can be read as one.
    static std::optional<qint64> statedInteger(const Extras& extras, const QString& name)
    {
        const RawProperty* st = extras.find(name);
        if (!st)
            return std::nullopt;
        try {
            return asInt(delphi::parseValue(st->text));
        } catch (...) {
            return std::nullopt;
        }
    }

    // Font.Height: minus the size in pixels; a positive height as read (the cell height the
    // size was taken from) while it still gives the same size.
    static qint64 fontHeight(const Object& o)
    {
        // For a stated height of 16 where the font still measures 16 px, 16 is written back. After
        // a change to 18 px, -18 is written.
        const qint64 pixels = roundedWhole(o.font.pixelSize());
        if (o.font.unit == FontUnit::Pixel)
            if (const auto stated = statedInteger(o.itemExtras, QStringLiteral("Font.Height")); stated && *stated == pixels)
                return *stated;
        return -pixels;
    }

    static CollectionItem versionItem(const Object& o)
    {
        PropWriter w(o.itemExtras);
        const bool all = w.fresh();
        // Visible is written whenever the object is hidden, even if the extras do not state it.
        w.boolean(QStringLiteral("Visible"), o.visible, true, all || !o.visible);
        if (o.kind == ObjectKind::Text) {
            // Empty text writes an empty list, because splitting it would give one empty line.
            w.strings(QStringLiteral("Memo.Strings"), o.text.isEmpty() ? QStringList() : o.text.split(QLatin1Char('\n')), all);
            writeBorder(w, QStringLiteral("lBorder"), o.frame.left, all);
            writeBorder(w, QStringLiteral("rBorder"), o.frame.right, all);
            writeBorder(w, QStringLiteral("tBorder"), o.frame.top, all);
            writeBorder(w, QStringLiteral("bBorder"), o.frame.bottom, all);
            w.color(QStringLiteral("FillColor"), o.fill, QColor(), all);
            w.enumeration(QStringLiteral("hAlign"), int(o.hAlign), int(HAlign::Left), kHAlign, all);
            w.enumeration(QStringLiteral("vAlign"), int(o.vAlign), int(VAlign::Top), kVAlign, all);
            w.color(QStringLiteral("Font.Color"), o.font.color, QColor(Qt::black), all);
            w.integer(QStringLiteral("Font.Height"), fontHeight(o), -roundedWhole(Font().pixelSize()), all);
            w.string(QStringLiteral("Font.Name"), o.font.family, Font().family, all);
            QStringList style;
            if (o.font.bold)
                style << QStringLiteral("fsBold");
            if (o.font.italic)
                style << QStringLiteral("fsItalic");
            if (o.font.underline)
                style << QStringLiteral("fsUnderline");
            if (o.font.strikeOut)
                style << QStringLiteral("fsStrikeOut");
            w.set(QStringLiteral("Font.Style"), style, QStringList(), all);
            w.boolean(QStringLiteral("CanResizeX"), o.autoWidth, false, all);
            w.boolean(QStringLiteral("CanResizeY"), o.canGrow, false, all);
            w.boolean(QStringLiteral("WordWrap"), o.wordWrap, false, all);
            // A size given in pixels stays in Font.Height; a FontSize beside it stays zero or
            // below, as read, since a positive FontSize would win over the height.
            if (o.font.unit == FontUnit::Point)
                w.integer(QStringLiteral("FontSize"), roundedWhole(o.font.pointSize()), roundedWhole(Font().pointSize()), all);
            else if (const auto stated = statedInteger(o.itemExtras, QStringLiteral("FontSize")))
                w.integer(QStringLiteral("FontSize"), std::min<qint64>(*stated, 0), 0, all);
        } else if (o.kind == ObjectKind::Picture) {
            // An embedded image writes isPicture. Without an image, a data field writes
            // isDBFieldName; with neither, the source is empty.
            const QString source = !o.image.isEmpty() ? QStringLiteral("isPicture")
                : !o.dataField.isEmpty()               ? QStringLiteral("isDBFieldName")
                                                       : QString();
            w.ident(QStringLiteral("ImageSource"), source, QString());
            // The picture data is always written when there is an image, and its encoding is left
            // to picturedata.
            w.binary(QStringLiteral("Picture.Data"), picturedata::encode(o.imageClass, o.image), !o.image.isEmpty());
            // The packed mode * 2 + centred value is written through kDrawMode, and that table's
            // fallback is the default.
            w.enumeration(QStringLiteral("DrawMode"), placement(o.pictureMode, o.centered), kDrawMode.fallback, kDrawMode);
            w.string(QStringLiteral("DBFieldName"), o.dataField, QString());
            w.color(QStringLiteral("FillColor"), o.fill, QColor(), all);
        } else if (o.kind == ObjectKind::Shape || o.kind == ObjectKind::Line) {
            // The format has no line object: a line is a shape drawn as the
            // centre line of its rectangle, across its longer side.
            const ShapeType shape = o.kind == ObjectKind::Shape ? o.shape
                : o.rect.width() >= o.rect.height()             ? ShapeType::HorizontalLine
                                                                : ShapeType::VerticalLine;
            // The stated style text is kept only while it still decodes to the shape being
            // written. Otherwise the table's name for the shape is used, so a style spelled
            // prssbox stays as it is while the shape is still a rectangle.
            const QString style = !o.shapeStyle.isEmpty() && kShape.decode(o.shapeStyle) == int(shape)
                ? o.shapeStyle
                : kShape.encode(int(shape));
            // The default matches the reader's horizontal-line default for a shape without a
            // Style.
            w.ident(QStringLiteral("Style"), style, QStringLiteral("prssCenterHorzLine"));
            w.integer(QStringLiteral("PenWidth"), roundedWhole(o.pen.width), 1);
            w.color(QStringLiteral("PenColor"), o.pen.color, QColor(Qt::black));
            w.ident(QStringLiteral("PenStyle"), o.pen.style, QString());
            w.color(QStringLiteral("FillColor"), o.fill, QColor());
        }
        CollectionItem item;
        item.properties = w.result();
        return item;
    }
};

QString decodeText(const QByteArray& data, int* codePage)
{
    QByteArray bytes = data;
    // A UTF-8 byte order mark is removed before the encoding is detected.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    *codePage = encoding::isUtf8(bytes) ? 0 : encoding::detectCodePage(bytes);
    // Code page 0 stands for UTF-8 here; any other code page comes from encoding::detectCodePage.
    return encoding::decode(bytes, *codePage);
}

} // namespace

bool PrtCodec::recognizes(const QByteArray& data) const
{
    // Only the first 512 bytes are looked at, after trimming. The file must start with one of the
    // three object keywords and contain Tpr somewhere in those bytes.
    const QByteArray head = data.left(512).trimmed();
    return (head.startsWith("object") || head.startsWith("inherited") || head.startsWith("inline"))
        && head.contains("Tpr");
}

void PrtCodec::read(const QByteArray& data, const QString& fileName, Report& report) const
{
    int codePage = 0;
    QString text = decodeText(data, &codePage);
    // One CRLF anywhere marks the whole file as CRLF. All CRLFs become LF for parsing, and write
    // turns every LF back into CRLF.
    const bool crlf = text.contains(QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    QString trailing;
    int baseIndent = 0;
    // Besides the tree, the parser returns the text after the root object and the root's indent,
    // which write uses again.
    const Node root = delphi::parse(text, fileName, &trailing, &baseIndent);
    // The outer class must begin with Tpr and end with Report, in any letter case, so TprTxReport
    // passes too.
    if (!root.className.startsWith(QLatin1String("Tpr"), Qt::CaseInsensitive)
        || !root.className.endsWith(QLatin1String("Report"), Qt::CaseInsensitive))
        throw TemplateError(TemplateError::Kind::NotATemplate, fileName, root.line, 0,
                            QCoreApplication::translate("rpt::PrtCodec", "Not a PReport template: the outer object is of class %1.").arg(root.className));
    // Only a root written with object is read; inherited and inline roots are refused here.
    if (root.keyword != u"object")
        throw TemplateError(TemplateError::Kind::MissingParent, fileName, root.line, 0,
                            QCoreApplication::translate("rpt::PrtCodec", "The template inherits from a parent template (\"%1 %2\"), which cannot be loaded.")
                                .arg(root.keyword, root.className));

    Reader().readReport(root, report);
    // The source style is reset so that nothing from an earlier reading stays.
    report.source = SourceStyle();
    report.source.crlf = crlf;
    report.source.baseIndent = baseIndent;
    report.source.codePage = codePage;
    // A single leading LF is removed from the trailing text before it is kept as the trailer.
    if (trailing.startsWith(QLatin1Char('\n')))
        trailing.remove(0, 1);
    // The trailer is kept as bytes in the file's code page, and write decodes it with that same
    // code page.
    report.source.trailer = encoding::encode(trailing, codePage);
}

QByteArray PrtCodec::write(const Report& report) const
{
    // The node tree is written with the recorded indent, the trailer is added after it, and the
    // text is encoded in the code page it was read in.
    QString text = delphi::write(Writer().reportNode(report), report.source.baseIndent);
    text += encoding::decode(report.source.trailer, report.source.codePage);
    if (report.source.crlf)
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return encoding::encode(text, report.source.codePage);
}

} // namespace rpt
