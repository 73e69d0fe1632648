/*
 * Writes a prepared report directly as a PDF, turning each page's objects into content-stream
 * operators, and gives up on the whole document when an object needs something it cannot draw,
 * such as HTML text, surrogate pairs, rotation, translucent colours, non-solid pens, or shapes
 * other than rectangles and lines. DirectWriter walks the pages in order. For each page it
 * collects fills of one colour as boxes that are merged before drawing, gathers single text lines
 * into one text object per style, and keeps frame lines per pen, merging them into longer
 * segments. PdfFile numbers the objects, records their offsets and hands the bytes to the device
 * in chunks. Font subsets grow as glyphs are used, so the font objects are written only after the
 * last page; the catalog, page tree, resources and info are reserved first so that pages can refer
 * to them by number.
 */
#include "pdfdirect.h"

#include "report/htmltext.h"
#include "report/pdffontsubset.h"
#include "report/render.h"
#include "report/simpleline.h"
#include "report/units.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>

namespace rpt {

namespace {

// Points per pixel are 72 points to the inch over the pixels to the inch of units; at 96 pixels to
// the inch a pixel is 0.75 point.
constexpr double pointsPerPixel = 72.0 / units::pixelsPerInch;

// Numbers of the content streams: two decimals (a hundredth of a point) are finer than any
// device draws, and short numbers keep the streams small and quick to compress.
void appendHundredths(QByteArray& out, qint64 n)
{
    // A negative number gets its sign first and is then written as its magnitude.
    if (n < 0) {
        out.append('-');
        n = -n;
    }
    char digits[24];
    int len = 0;
    // The whole part's digits are collected least significant first and written out reversed;
    // do-while makes zero print as "0".
    qint64 whole = n / 100;
    do {
        digits[len++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (len > 0)
        out.append(digits[--len]);
    // Trailing zeros of the hundredths are dropped, and there is no point at all for a whole
    // number: 1230 gives "12.3", 1200 gives "12", 7 gives "0.07", -1250 gives "-12.5".
    const int cents = int(n % 100);
    if (cents != 0) {
        out.append('.');
        out.append(char('0' + cents / 10));
        if (cents % 10)
            out.append(char('0' + cents % 10));
    }
}

// Rounds to the nearest hundredth as an integer, so 3.14159 becomes 314, which appendHundredths
// writes as "3.14".
qint64 hundredths(double v) { return std::llround(v * 100); }

void appendNumber(QByteArray& out, double v) { appendHundredths(out, hundredths(v)); }

// Each value is followed by a space, then the operator and a newline: {1, 2.5} with "m" gives "1
// 2.5 m\n".
void appendNumbers(QByteArray& out, std::initializer_list<double> values, const char* op)
{
    for (const double v : values) {
        appendNumber(out, v);
        out.append(' ');
    }
    out.append(op);
    out.append('\n');
}

// Colour parts with three decimals: finer than the 256 steps of a colour part.
void appendColor(QByteArray& out, const QColor& c, const char* op)
{
    // Each part is written with three significant digits: 0.12345 gives "0.123" and 1.0 gives "1".
    for (const float part : {c.redF(), c.greenF(), c.blueF()}) {
        out += QByteArray::number(double(part), 'g', 3);
        out.append(' ');
    }
    out.append(op);
    out.append('\n');
}

// A rectangle or a line in hundredths of a point, so that shared edges and ends compare equal.
struct Box {
    // Coordinates are in PDF space with y growing upwards; page() stores pdfRect.top() as bottom,
    // because the flipped rectangle's top is its lower edge on the page.
    qint64 left, bottom, width, height;
};

struct Segment {
    qint64 x1, y1, x2, y2;
};

// Fills of one colour in a row cover the union of their rectangles: cells side by side in a row
// become one rectangle, and rows of equal such rectangles one block.
void mergeBoxes(std::vector<Box>& boxes)
{
    // Sorts, then folds each box into the last kept one when joins absorbs it, and otherwise keeps
    // it as the next survivor; an empty vector stays empty.
    auto join = [&boxes](auto order, auto joins) {
        std::sort(boxes.begin(), boxes.end(), order);
        std::size_t kept = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i) {
            if (!joins(boxes[kept], boxes[i]))
                boxes[++kept] = boxes[i];
        }
        boxes.resize(boxes.empty() ? 0 : kept + 1);
    };
    // First pass: boxes with equal bottom and height, sorted by left, merge when the next one
    // starts at or before the right edge of the last, so (0,0,10,5) and (10,0,8,5) become
    // (0,0,18,5).
    join([](const Box& a, const Box& b) { return std::tie(a.bottom, a.height, a.left) < std::tie(b.bottom, b.height, b.left); },
         [](Box& a, const Box& b) {
             if (a.bottom != b.bottom || a.height != b.height || b.left > a.left + a.width)
                 return false;
             a.width = std::max(a.left + a.width, b.left + b.width) - a.left;
             return true;
         });
    // Second pass: boxes with equal left and width, stacked, merge when the next one's bottom is
    // at or below the top of the last, so (0,0,18,5) and (0,5,18,5) become (0,0,18,10); boxes of
    // other widths stay apart.
    join([](const Box& a, const Box& b) { return std::tie(a.left, a.width, a.bottom) < std::tie(b.left, b.width, b.bottom); },
         [](Box& a, const Box& b) {
             if (a.left != b.left || a.width != b.width || b.bottom > a.bottom + a.height)
                 return false;
             a.height = std::max(a.bottom + a.height, b.bottom + b.height) - a.bottom;
             return true;
         });
}

// Lines of one solid pen: pieces of one horizontal or vertical line that touch or overlap are
// drawn as one line, which looks the same with square ends (frames of neighbouring cells).
void mergeSegments(std::vector<Segment>& segments)
{
    // Orders each segment's ends so that (x1,y1) is the lesser point, which makes x1 ≤ x2 on
    // horizontals and y1 ≤ y2 on verticals.
    for (Segment& s : segments)
        if (std::tie(s.x2, s.y2) < std::tie(s.x1, s.y1)) {
            std::swap(s.x1, s.x2);
            std::swap(s.y1, s.y2);
        }
    // Horizontal lines by their height, vertical ones by their place across, the others apart.
    auto kind = [](const Segment& s) { return s.y1 == s.y2 ? 0 : s.x1 == s.x2 ? 1
                                                                              : 2; };
    // Horizontals sort before verticals and verticals before the others, and pieces of one line
    // end up adjacent in order of their start.
    std::sort(segments.begin(), segments.end(), [&kind](const Segment& a, const Segment& b) {
        const int ka = kind(a), kb = kind(b);
        if (ka != kb)
            return ka < kb;
        if (ka == 0)
            return std::tie(a.y1, a.x1, a.x2) < std::tie(b.y1, b.x1, b.x2);
        return std::tie(a.x1, a.y1, a.y2, a.x2) < std::tie(b.x1, b.y1, b.y2, b.x2);
    });
    std::size_t kept = 0;
    // A piece is merged into the last kept one when both lie on the same horizontal or vertical
    // line and it starts at or before the kept one's end: y=100 from 0 to 50 and from 50 to 80
    // become 0 to 80. Other segments are never merged.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        Segment& a = segments[kept];
        const Segment& b = segments[i];
        const int k = kind(a);
        if (k == 0 && kind(b) == 0 && a.y1 == b.y1 && b.x1 <= a.x2)
            a.x2 = std::max(a.x2, b.x2);
        else if (k == 1 && kind(b) == 1 && a.x1 == b.x1 && b.y1 <= a.y2)
            a.y2 = std::max(a.y2, b.y2);
        else
            segments[++kept] = b;
    }
    segments.resize(segments.empty() ? 0 : kept + 1);
}

// Only a fully opaque colour counts; the writer has no transparency.
bool opaque(const QColor& c) { return c.alpha() == 255; }

// An invalid colour means there is no fill or no colour.
bool visible(const QColor& c) { return c.isValid() && c.alpha() > 0; }

// A pen this writer strokes: solid and opaque. `none` answers whether it draws nothing.
bool strokable(const QPen& pen, bool* none)
{
    *none = pen.style() == Qt::NoPen || pen.color().alpha() == 0;
    // Answers true when the pen draws nothing or is solid and opaque; a dashed or translucent pen
    // answers false, and the callers then give up.
    return *none || (pen.style() == Qt::SolidLine && opaque(pen.color()));
}

// The PDF objects of one document, numbered as they are added, written out to the device in
// pieces as the document grows; offsets for the cross-reference.
class PdfFile {
public:
    // The version line is followed by a comment of bytes above 127, which marks the file as
    // binary.
    explicit PdfFile(QIODevice& out) : m_out(out) { m_data = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"; }
    // Object numbers start at 1 and equal the vector size after the push; the offset stays -1
    // until the object is written.
    int reserve()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }
    void object(int number, const QByteArray& body)
    {
        begin(number);
        m_data += body;
        m_data += "\nendobj\n";
    }
    // The compression level is 6, and /Length is the size of the compressed stream.
    void stream(int number, const QByteArray& dictionary, const QByteArray& data)
    {
        // qCompress puts the length before the zlib stream; the PDF wants the zlib stream alone.
        const QByteArray packed = qCompress(data, 6).mid(4);
        begin(number);
        m_data += "<<" + dictionary + " /Filter /FlateDecode /Length "
            + QByteArray::number(packed.size()) + ">>\nstream\n";
        m_data += packed;
        m_data += "\nendstream\nendobj\n";
    }
    // Hands what has gathered to the device once it is worth a write; false when a write fell short.
    bool flushSome() { return m_data.size() < FlushSize || flush(); }
    // The cross-reference starts where the gathered bytes end; entry 0 is the head of the free
    // list, and the reserved objects follow in number order, so /Size is their count plus one.
    bool finish(int catalog, int info)
    {
        const qsizetype xref = position();
        m_data += "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : m_offsets)
            m_data += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_data += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + " /Root "
            + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
        return flush();
    }

private:
    static constexpr qsizetype FlushSize = 256 * 1024;

    // The file offset the next appended byte will have: bytes already on the device plus bytes
    // still gathered.
    qsizetype position() const { return m_written + m_data.size(); }
    void begin(int number)
    {
        // Offsets are indexed by object number minus one, matching the numbering of reserve.
        m_offsets[std::size_t(number - 1)] = position();
        m_data += QByteArray::number(number) + " 0 obj\n";
    }
    bool flush()
    {
        // On a short write the data and the written count are left as they were, and false is
        // reported.
        if (m_out.write(m_data) != m_data.size())
            return false;
        m_written += m_data.size();
        m_data.clear();
        return true;
    }
    QIODevice& m_out;
    QByteArray m_data;
    qsizetype m_written = 0;
    std::vector<qsizetype> m_offsets;
};

// Writes a PDF text string as UTF-16 with a byte-order mark in hex, four uppercase digits per
// UTF-16 unit: "Hi" gives <FEFF00480069>.
QByteArray textString(const QString& text)
{
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// A font face in use and the subset that records the glyphs drawn with it.
struct Face {
    QRawFont raw;
    std::unique_ptr<PdfFontSubset> subset;
};

// What a style draws here, worked out once.
struct StyleInfo {
    // ready means prepareStyle has run for this style; page() gives up on the document when
    // drawable is false.
    bool ready = false;
    bool drawable = false;
    QRawFont raw;
    int face = -1;   // index into faces; -1: no text drawn
    double size = 0; // type size in points
    // An index into m_strokes for the left, top, right and bottom frame sides; -1 when that side
    // draws nothing.
    std::array<int, 4> framePens{-1, -1, -1, -1};
    QByteArray text; // the page's text lines of this style
};

struct Stroke {
    QPen pen;
    std::vector<Segment> lines; // the page's frame lines in this pen
};

class DirectWriter {
public:
    // There is one StyleInfo per report style, indexed by a placed object's style.
    explicit DirectWriter(const PreparedReport& report) : m_report(report), m_styles(report.styles.size()) { }
    WriteOutcome write(QIODevice& out);

private:
    void prepareStyle(StyleInfo& info, const Object& o);
    int faceOf(const QRawFont& raw);
    int strokeOf(const LineStyle& line, bool* drawable);
    bool page(const PreparedPage& page, double height, QByteArray& content);
    bool text(StyleInfo& info, const Object& o, const QRectF& r, const QString& text, double height, QByteArray& content);
    void textObject(QByteArray& content, const StyleInfo& info, const QColor& color, const QByteArray& lines);
    void flushFills(QByteArray& content);
    void strokeStyle(QByteArray& content, const QPen& pen);

    const PreparedReport& m_report;
    std::vector<StyleInfo> m_styles;
    std::vector<Face> m_faces;
    std::vector<Stroke> m_strokes;
    // The page's fills not yet written, all in m_fillColor; m_line is a glyph buffer reused for
    // each text line.
    std::vector<Box> m_fills;
    QColor m_fillColor;
    GlyphLine m_line;
};

// Faces match on family, style name, weight and style. A subset that is not valid answers -1 and
// is not stored, so each later call builds a new one.
int DirectWriter::faceOf(const QRawFont& raw)
{
    for (std::size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].raw.familyName() == raw.familyName() && m_faces[i].raw.styleName() == raw.styleName()
            && m_faces[i].raw.weight() == raw.weight() && m_faces[i].raw.style() == raw.style())
            return int(i);
    Face face;
    face.raw = raw;
    face.subset = std::make_unique<PdfFontSubset>(raw);
    if (!face.subset->isValid())
        return -1;
    m_faces.push_back(std::move(face));
    return int(m_faces.size() - 1);
}

// Answers -1 with drawable true for a hidden side or a pen that draws nothing, -1 with drawable
// false for a pen that cannot be stroked, and otherwise the index of an equal pen, so equal pens
// share one Stroke.
int DirectWriter::strokeOf(const LineStyle& line, bool* drawable)
{
    *drawable = true;
    if (!line.show)
        return -1;
    const QPen pen = makePen(line);
    bool none = false;
    if (!strokable(pen, &none)) {
        *drawable = false;
        return -1;
    }
    if (none)
        return -1;
    for (std::size_t i = 0; i < m_strokes.size(); ++i)
        if (m_strokes[i].pen == pen)
            return int(i);
    m_strokes.push_back({pen, {}});
    return int(m_strokes.size() - 1);
}

void DirectWriter::prepareStyle(StyleInfo& info, const Object& o)
{
    // ready is set first, so a style is worked out only once, even when it proves undrawable.
    info.ready = true;
    switch (o.kind) {
    case ObjectKind::Unknown:
        info.drawable = true;
        return;
    case ObjectKind::Line:
    case ObjectKind::Shape: {
        bool none = false;
        const bool penDrawable = strokable(makePen(o.pen), &none);
        const bool shapeDrawable = o.kind == ObjectKind::Line
            || o.shape == ShapeType::Rectangle || o.shape == ShapeType::Other
            || o.shape == ShapeType::HorizontalLine || o.shape == ShapeType::VerticalLine;
        info.drawable = penDrawable && shapeDrawable && (!visible(o.fill) || opaque(o.fill));
        return;
    }
    case ObjectKind::Text:
        break;
    // Any other kind leaves drawable false, so the page gives up.
    default:
        return;
    }
    // A translucent fill or font colour, or a rotation, leaves a text style undrawable.
    if ((visible(o.fill) && !opaque(o.fill)) || (o.font.color.isValid() && !opaque(o.font.color)) || o.rotation != 0)
        return;
    const LineStyle* sides[4] = {&o.frame.left, &o.frame.top, &o.frame.right, &o.frame.bottom};
    for (int i = 0; i < 4; ++i) {
        bool drawable = false;
        // The first side whose pen cannot be stroked stops the style here, leaving drawable false.
        info.framePens[std::size_t(i)] = strokeOf(*sides[i], &drawable);
        if (!drawable)
            return;
    }
    info.raw = singleLineFace(o);
    // An unset type size falls back to 10 points.
    info.size = (o.font.pointSize() > 0 ? o.font.pointSize() : 10);
    info.drawable = true;
}

void DirectWriter::flushFills(QByteArray& content)
{
    if (m_fills.empty())
        return;
    // All pending boxes share the colour set before them, so each becomes a re subpath and a
    // single f fills them all.
    mergeBoxes(m_fills);
    for (const Box& b : m_fills) {
        for (const qint64 v : {b.left, b.bottom, b.width, b.height}) {
            appendHundredths(content, v);
            content.append(' ');
        }
        content += "re\n";
    }
    content += "f\n";
    m_fills.clear();
}

void DirectWriter::strokeStyle(QByteArray& content, const QPen& pen)
{
    // The pen width is converted to points; RG sets the stroking colour.
    appendNumbers(content, {pen.widthF() * pointsPerPixel}, "w");
    appendColor(content, pen.color(), "RG");
}

void DirectWriter::textObject(QByteArray& content, const StyleInfo& info, const QColor& color, const QByteArray& lines)
{
    // The font resource name /F plus the face index matches the names write() puts in the
    // resources; an invalid colour falls back to black.
    content += "BT\n/F" + QByteArray::number(info.face) + ' ';
    appendNumbers(content, {info.size}, "Tf");
    appendColor(content, color.isValid() ? color : QColor(Qt::black), "rg");
    content += lines;
    content += "ET\n";
}

// One line of text: where the glyphs of its face would leave the pen differs from where the
// renderer places the next glyph, the string carries the difference, so both agree. A line its
// rectangle cuts is drawn at once, clipped, as the renderer's text layout draws it; the others
// wait for the page's text object of their style.
bool DirectWriter::text(StyleInfo& info, const Object& o, const QRectF& r, const QString& text, double height,
                        QByteArray& content)
{
    // HTML text and surrogate pairs are refused; the loop below pairs glyph i with text[i] as a
    // single UTF-16 unit.
    if (o.allowHtml && hasHtmlTags(text))
        return false;
    for (const QChar c : text)
        if (c.isSurrogate())
            return false;
    m_line.glyphs.clear();
    m_line.positions.clear();
    bool cut = false;
    // placeSimpleLine fills the glyphs with their positions and sets cut when the rectangle cuts
    // the line.
    if (!placeSimpleLine(info.raw, o, r, text, m_line, &cut))
        return false;
    // The face is looked up on the style's first drawn text and kept in the style.
    if (info.face < 0) {
        info.face = faceOf(info.raw);
        if (info.face < 0)
            return false;
    }
    PdfFontSubset& subset = *m_faces[std::size_t(info.face)].subset;
    QByteArray clipped;
    QByteArray& out = cut ? clipped : info.text;
    const double x0 = m_line.positions.front().x() * pointsPerPixel;
    // The text matrix only translates, to the first glyph's baseline, with y flipped to PDF space.
    out += "1 0 0 1 ";
    appendNumbers(out, {x0, height - m_line.positions.front().y() * pointsPerPixel}, "Tm");
    out.append('[');
    out.append('<');
    static const char digits[] = "0123456789ABCDEF";
    // pen tracks where the viewer will put the next glyph. With size 10, pen 100.30 and wanted
    // 100.00, the 0.30 difference exceeds 0.02, so the shift is 30, and pen goes back by
    // 30*10/1000 = 0.3, to 100.00.
    double pen = x0;
    for (qsizetype i = 0; i < m_line.glyphs.size(); ++i) {
        const quint32 glyph = m_line.glyphs[i];
        const double wanted = m_line.positions[i].x() * pointsPerPixel;
        // Differences of up to a fiftieth of a point are left: no device shows them.
        const double shift = std::abs(pen - wanted) > 0.02 ? std::round((pen - wanted) * 1000 / info.size) : 0;
        if (shift != 0) {
            out.append('>');
            appendNumber(out, shift);
            out.append('<');
            pen -= shift * info.size / 1000;
        }
        // Each glyph is written as four hex digits, a two-byte big-endian code for Identity-H.
        for (int bits = 12; bits >= 0; bits -= 4)
            out.append(digits[(glyph >> bits) & 0xf]);
        // Records the glyph and its character in the subset, which later supplies widths and the
        // ToUnicode map.
        subset.use(glyph, text[i].unicode());
        pen += subset.advance(glyph) * info.size / 1000;
    }
    out += ">] TJ\n";
    // Pending fills go out first so that they stay beneath the text; q/Q confine the clip to the
    // inner rectangle of this one line.
    if (cut) {
        flushFills(content);
        content += "q\n";
        appendNumbers(content, {r.left() * pointsPerPixel, height - r.bottom() * pointsPerPixel, r.width() * pointsPerPixel, r.height() * pointsPerPixel}, "re W n");
        textObject(content, info, o.font.color, clipped);
        content += "Q\n";
    }
    return true;
}

bool DirectWriter::page(const PreparedPage& page, double height, QByteArray& content)
{
    // Line cap 2 (projecting square) and line join 2 (bevel) apply to everything stroked on the
    // page.
    content += "2 J 2 j\n";
    // Each content stream starts from the default colour state, so the first fill on a page always
    // writes its colour.
    m_fillColor = QColor();
    for (const PlacedObject& placed : page.objects) {
        StyleInfo& info = m_styles[std::size_t(placed.style)];
        const Object& o = m_report.styleOf(placed).object;
        if (!info.ready)
            prepareStyle(info, o);
        // A single undrawable object makes the writer give up on the whole document.
        if (!info.drawable)
            return false;
        const QRectF r = placed.rect;
        // Flips y into PDF space: with page height 842 and 0.75 point per pixel, a rectangle from
        // y 100 to 120 pixels gets y 752 and height 15.
        const QRectF pdfRect(r.left() * pointsPerPixel, height - r.bottom() * pointsPerPixel,
                             r.width() * pointsPerPixel, r.height() * pointsPerPixel);
        switch (o.kind) {
        case ObjectKind::Text: {
            if (visible(o.fill)) {
                // A change of fill colour writes out the pending fills of the previous colour
                // first.
                if (o.fill != m_fillColor) {
                    flushFills(content);
                    appendColor(content, o.fill, "rg");
                    m_fillColor = o.fill;
                }
                m_fills.push_back({hundredths(pdfRect.left()), hundredths(pdfRect.top()), hundredths(pdfRect.width()),
                                   hundredths(pdfRect.height())});
            }
            if (!placed.text.isEmpty()) {
                const PlacedStyle& style = m_report.styleOf(placed);
                // The text goes inside the style's horizontal and vertical gaps.
                const QRectF inner = r.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
                if (!text(info, o, inner, placed.text, height, content))
                    return false;
            }
            // In PDF space, corners 0 and 1 are the upper-left and upper-right of the box as seen
            // on the page, and 2 and 3 are the lower-right and lower-left.
            const QPointF corners[4] = {{pdfRect.left(), pdfRect.bottom()}, {pdfRect.right(), pdfRect.bottom()}, {pdfRect.right(), pdfRect.top()}, {pdfRect.left(), pdfRect.top()}};
            // left, top, right, bottom, as the renderer lists them (y grows upwards here)
            const int ends[4][2] = {{0, 3}, {0, 1}, {1, 2}, {3, 2}};
            for (int side = 0; side < 4; ++side) {
                const int pen = info.framePens[std::size_t(side)];
                if (pen < 0)
                    continue;
                const QPointF a = corners[ends[side][0]], b = corners[ends[side][1]];
                // Frame lines wait for the end of the page, collected per pen.
                m_strokes[std::size_t(pen)].lines.push_back(
                    {hundredths(a.x()), hundredths(a.y()), hundredths(b.x()), hundredths(b.y())});
            }
            break;
        }
        case ObjectKind::Line: {
            // Pending fills are written first so that the line is painted above the fills placed
            // before it.
            flushFills(content);
            bool none = false;
            const QPen pen = makePen(o.pen);
            strokable(pen, &none);
            if (none)
                break;
            strokeStyle(content, pen);
            // A diagonal line goes to the bottom-right corner; otherwise the line runs along the
            // top edge unless the box is taller than wide, in which case it runs down the left
            // edge (a 100×1 box gives a horizontal line).
            QPointF a = r.topLeft(), b = r.topRight();
            if (o.diagonal)
                b = r.bottomRight();
            else if (std::abs(r.width()) < std::abs(r.height()))
                b = r.bottomLeft();
            appendNumbers(content, {a.x() * pointsPerPixel, height - a.y() * pointsPerPixel}, "m");
            appendNumbers(content, {b.x() * pointsPerPixel, height - b.y() * pointsPerPixel}, "l S");
            break;
        }
        case ObjectKind::Shape: {
            flushFills(content);
            bool none = true;
            // The pen is used only when shown or given a width; prepareStyle has already checked
            // that it can be stroked.
            const QPen pen = o.pen.show || o.pen.width > 0 ? makePen(o.pen) : QPen(Qt::NoPen);
            strokable(pen, &none);
            const bool filled = visible(o.fill);
            if (!none)
                strokeStyle(content, pen);
            // Horizontal and vertical lines go through the centre of the box, across its full
            // width or height.
            if (o.shape == ShapeType::HorizontalLine || o.shape == ShapeType::VerticalLine) {
                if (none)
                    break;
                const double y = height - r.center().y() * pointsPerPixel, x = r.center().x() * pointsPerPixel;
                if (o.shape == ShapeType::HorizontalLine) {
                    appendNumbers(content, {pdfRect.left(), y}, "m");
                    appendNumbers(content, {pdfRect.right(), y}, "l S");
                } else {
                    appendNumbers(content, {x, pdfRect.top()}, "m");
                    appendNumbers(content, {x, pdfRect.bottom()}, "l S");
                }
                break;
            }
            if (filled)
                appendColor(content, o.fill, "rg");
            // B fills and strokes, f only fills, S only strokes; with neither, nothing is written.
            if (filled || !none)
                appendNumbers(content, {pdfRect.left(), pdfRect.top(), pdfRect.width(), pdfRect.height()},
                              filled && !none ? "re B" : filled ? "re f"
                                                                : "re S");
            // rg has changed the fill colour, so a later text fill compares against this one.
            m_fillColor = filled ? o.fill : m_fillColor;
            break;
        }
        case ObjectKind::Unknown:
            break;
        default:
            return false;
        }
    }
    // At the end of the page the fills go first, then one text object per style, then the frame
    // lines.
    flushFills(content);
    // Single lines go out after the fills, one text object per style, and the frame lines last,
    // grouped by pen, as the renderer paints them.
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        StyleInfo& info = m_styles[i];
        if (info.text.isEmpty())
            continue;
        // The text colour is the style's font colour.
        textObject(content, info, m_report.styles[i].object.font.color, info.text);
        info.text.clear();
    }
    for (Stroke& stroke : m_strokes) {
        if (stroke.lines.empty())
            continue;
        strokeStyle(content, stroke.pen);
        // Each merged segment is an m/l pair, and one S strokes all of them in the pen.
        mergeSegments(stroke.lines);
        for (const Segment& line : stroke.lines) {
            for (const qint64 v : {line.x1, line.y1}) {
                appendHundredths(content, v);
                content.append(' ');
            }
            content += "m ";
            for (const qint64 v : {line.x2, line.y2}) {
                appendHundredths(content, v);
                content.append(' ');
            }
            content += "l\n";
        }
        content += "S\n";
        stroke.lines.clear();
    }
    return true;
}

// Catalog, page tree, resources and info are reserved first as objects 1 to 4, so each page can
// name its parent and resources before they are written.
WriteOutcome DirectWriter::write(QIODevice& out)
{
    PdfFile file(out);
    const int catalog = file.reserve(), pages = file.reserve(), resources = file.reserve(), info = file.reserve();
    QByteArray kids;
    QByteArray content;
    for (const PreparedPage& p : m_report.pages) {
        // The page size in pixels is converted to millimetres, and QPageSize with ExactMatch gives
        // it in points; its height flips y.
        const QSizeF size = QPageSize(QSizeF(units::pxToMm(p.size.width()), units::pxToMm(p.size.height())),
                                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                .sizePoints();
        content.clear();
        // A page that cannot be drawn makes the writer give up.
        if (!page(p, size.height(), content))
            return WriteOutcome::GaveUp;
        const int stream = file.reserve(), pageObject = file.reserve();
        file.stream(stream, {}, content);
        file.object(pageObject, "<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /Resources " + QByteArray::number(resources) + " 0 R /MediaBox [0 0 " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + "] /Contents " + QByteArray::number(stream) + " 0 R >>");
        kids += QByteArray::number(pageObject) + " 0 R ";
        // A write that falls short ends the document as Failed.
        if (!file.flushSome())
            return WriteOutcome::Failed;
    }
    QByteArray fonts;
    // Each face gets six objects: a Type0 font with Identity-H encoding over a CIDFontType2, its
    // descriptor, the embedded subset with /Length1 as its uncompressed size, the ToUnicode map
    // and the CID-to-GID map.
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const PdfFontSubset& subset = *m_faces[i].subset;
        const QByteArray name = subset.baseFont(int(i));
        const int type0 = file.reserve(), cid = file.reserve(), descriptor = file.reserve(), fontFile = file.reserve(),
                  toUnicode = file.reserve(), cidToGid = file.reserve();
        file.stream(cidToGid, {}, subset.cidToGidMap());
        const QByteArray font = subset.fontFile();
        file.stream(fontFile, " /Length1 " + QByteArray::number(font.size()), font);
        file.stream(toUnicode, {}, subset.toUnicode());
        file.object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + ' ' + subset.descriptorFields() + " /FontFile2 " + QByteArray::number(fontFile) + " 0 R >>");
        file.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap " + QByteArray::number(cidToGid) + " 0 R /W " + subset.widths() + " >>");
        file.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
        // /F plus the index of the face, the names textObject uses.
        fonts += "/F" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(type0) + " 0 R ";
    }
    file.object(resources, "<< /Font << " + fonts + ">> >>");
    file.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(m_report.pages.size())) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    // The creation date is the current UTC time, hence the Z.
    file.object(info, "<< /Title " + textString(m_report.title) + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>");
    return file.finish(catalog, info) ? WriteOutcome::Written : WriteOutcome::Failed;
}

} // namespace

WriteOutcome writeDirectPdf(const PreparedReport& report, QIODevice& out)
{
    // A report without pages is not written: GaveUp.
    if (report.pages.empty())
        return WriteOutcome::GaveUp;
    return DirectWriter(report).write(out);
}

// Writes the PDF into memory; GaveUp and Failed both answer nullopt.
std::optional<QByteArray> directPdf(const PreparedReport& report)
{
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    if (writeDirectPdf(report, document) != WriteOutcome::Written)
        return std::nullopt;
    return document.data();
}

} // namespace rpt
