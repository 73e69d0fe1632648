/*
 * Builds a subset TrueType font to embed in a PDF as a CID font. The constructor copies only the
 * outline and metric tables of a QRawFont, checks their sizes and the glyph offsets, and works out
 * every glyph's advance in thousandths of an em; if any check fails the object stays invalid.
 * Callers report each glyph they draw through use(), which records its first character.
 * keptGlyphs() adds glyph 0 and the parts of composite glyphs, and fontFile(), cidToGidMap(),
 * toUnicode() and widths() are all derived from that record, so every use() call has to come
 * before any of them is written.
 */
#include "pdffontsubset.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// TrueType tables are big-endian. A read past either end answers 0 instead of failing, so a
// truncated table gives zeros.
quint16 u16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

qint16 s16(const QByteArray& b, qsizetype at) { return qint16(u16(b, at)); }

// Made from two u16 reads, so it also answers zero bits for the part that lies past the data.
quint32 u32(const QByteArray& b, qsizetype at) { return (quint32(u16(b, at)) << 16) | u16(b, at + 2); }

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xff));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xffff));
}

void set16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xff);
}

// The TrueType table checksum: the sum of big-endian 32-bit words, with the last word padded with
// zero bytes and wrapping by unsigned overflow. E.g. bytes 00 00 00 01 00 02 sum to 0x00000001 +
// 0x00020000.
quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? quint8(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Writes four upper-case hex digits in angle brackets, as the CMap wants; only the low 16 bits
// count, so 0x41 gives <0041>.
void appendHex4(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append('<');
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(digits[(v >> shift) & 0xf]);
    out.append('>');
}

// Rounds to hundredths and prints two decimals, e.g. 600.0977 gives 600.10.
QByteArray number(double v) { return QByteArray::number(std::round(v * 100) / 100, 'f', 2); }

// Tables the subset keeps: the outlines and metrics a PDF reader needs. The hinting programs are
// left out, and the glyphs' instructions with them: readers draw the outlines unhinted.
const char* const keptTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf"};

} // namespace

PdfFontSubset::PdfFontSubset(const QRawFont& face)
{
    if (!face.isValid())
        return;
    for (const char* tag : keptTables) {
        const QByteArray t = face.fontTable(tag);
        if (!t.isEmpty())
            m_tables.insert(QByteArray(tag), t);
    }
    const QByteArray head = table("head"), hhea = table("hhea"), maxp = table("maxp"), hmtx = table("hmtx"),
                     loca = table("loca"), glyf = table("glyf");
    // These minimum sizes keep the fixed-offset reads below inside each table: head reaches the
    // location format at 50 and the box at 36 to 43, hhea the metric count at 34, and maxp the
    // glyph count at 4.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.isEmpty() || loca.isEmpty() || glyf.isEmpty())
        return;
    m_unitsPerEm = u16(head, 18);
    m_numGlyphs = u16(maxp, 4);
    // head's index-to-location format: 1 means 32-bit offsets, anything else 16-bit offsets stored
    // halved.
    const bool longOffsets = s16(head, 50) == 1;
    const int metrics = u16(hhea, 34);
    // loca needs numGlyphs + 1 entries, and hmtx at least one 4-byte entry per long metric;
    // otherwise the face stays invalid.
    if (m_unitsPerEm <= 0 || m_numGlyphs <= 0 || metrics <= 0 || hmtx.size() < metrics * 4
        || loca.size() < (m_numGlyphs + 1) * (longOffsets ? 4 : 2))
        return;
    m_loca.resize(std::size_t(m_numGlyphs) + 1);
    for (int g = 0; g <= m_numGlyphs; ++g) {
        // Short offsets are stored halved, so a stored 0x0010 is byte 32 of glyf.
        m_loca[std::size_t(g)] = longOffsets ? u32(loca, g * 4) : quint32(u16(loca, g * 2)) * 2;
        // Offsets must lie within glyf and never decrease, so the range that glyphData cuts is
        // never negative or out of bounds.
        if (m_loca[std::size_t(g)] > quint32(glyf.size()) || (g > 0 && m_loca[std::size_t(g)] < m_loca[std::size_t(g) - 1]))
            return;
    }
    m_advances.resize(std::size_t(m_numGlyphs));
    m_used.assign(std::size_t(m_numGlyphs), 0);
    for (int g = 0; g < m_numGlyphs; ++g) {
        // Glyphs past the last long metric share its advance, as TrueType lays hmtx out.
        const int m = std::min(g, metrics - 1);
        // Converted from font units to thousandths and rounded to hundredths: 1229 units at 2048
        // per em give 600.10.
        m_advances[std::size_t(g)] = std::round(u16(hmtx, m * 4) * 1000.0 / m_unitsPerEm * 100) / 100;
    }
    // Any style other than normal (italic or oblique) counts as italic in the descriptor.
    m_italic = face.style() != QFont::StyleNormal;
    // A name of letters, digits and the dash between family and style, as PostScript names go.
    for (const char c : (face.familyName() + u'-' + face.styleName()).toLatin1())
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            m_name.append(c);
    m_valid = true;
}

double PdfFontSubset::advance(quint32 glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

void PdfFontSubset::use(quint32 glyph, char16_t character)
{
    // The first character wins; later uses of the same glyph keep it. A zero character is stored
    // as a space because 0 marks a glyph as unused.
    if (glyph < m_used.size() && m_used[glyph] == 0)
        m_used[glyph] = character ? character : u' ';
}

QByteArray PdfFontSubset::baseFont(int index) const
{
    // A six-letter tag counting in base 26 from the right: index 0 gives AAAAAA, 1 gives AAAAAB,
    // 27 gives AAAABB.
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && index > 0; --i, index /= 26)
        tag[i] = char('A' + index % 26);
    return tag + '+' + m_name;
}

QByteArray PdfFontSubset::glyphData(quint32 glyph) const
{
    // Glyph numbers past the face answer nothing; m_loca holds numGlyphs + 1 offsets, so glyph + 1
    // stays inside it.
    if (glyph >= quint32(m_numGlyphs))
        return {};
    const quint32 from = m_loca[glyph], to = m_loca[glyph + 1];
    return table("glyf").mid(from, to - from);
}

// Calls `visit` with the offset of each component's glyph number in a composite glyph.
template<typename Visit>
void forEachComponent(const QByteArray& data, Visit visit)
{
    // Only composite glyphs, whose contour count is negative, have components; the walk starts
    // after the 10-byte glyph header.
    if (data.size() < 10 || s16(data, 0) >= 0)
        return;
    qsizetype at = 10;
    while (at + 4 <= data.size()) {
        const quint16 flags = u16(data, at);
        visit(at + 2);
        // Each component has 2 bytes of flags and 2 of glyph number, then arguments of 4 bytes
        // (flag 0x1) or 2, then an optional transform of 2, 4 or 8 bytes. The walk ends when flag
        // 0x20 (more components) is clear or the data runs out.
        at += 4 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8) at += 2;
        else if (flags & 0x40) at += 4;
        else if (flags & 0x80) at += 8;
        if (!(flags & 0x20))
            break;
    }
}

// The glyph without its hinting instructions.
QByteArray withoutInstructions(const QByteArray& data)
{
    if (data.size() < 10)
        return data;
    const qint16 contours = s16(data, 0);
    if (contours >= 0) {
        // A simple glyph's instruction length follows its 2-byte contour end points, e.g. at byte
        // 14 for two contours; it is set to zero and the instructions are cut out.
        const qsizetype at = 10 + qsizetype(contours) * 2;
        if (at + 2 > data.size())
            return data;
        const qsizetype length = u16(data, at);
        QByteArray out = data.left(at);
        put16(out, 0);
        out += data.mid(at + 2 + length);
        return out;
    }
    // In a composite glyph, flag 0x100 (instructions follow) is cleared on every component, and
    // the data is cut after the last component, which drops the instructions.
    QByteArray out = data;
    qsizetype end = data.size();
    forEachComponent(data, [&](qsizetype at) {
        const qsizetype flagsAt = at - 2;
        const quint16 flags = u16(out, flagsAt);
        set16(out, flagsAt, quint16(flags & ~0x100));
        qsizetype next = at + 2 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8) next += 2;
        else if (flags & 0x40) next += 4;
        else if (flags & 0x80) next += 8;
        end = next;
    });
    // min() keeps the cut inside the data when the last component claims more bytes than there
    // are.
    return out.left(std::min(end, out.size()));
}

QList<quint32> PdfFontSubset::keptGlyphs() const
{
    // The glyphs used and, for composite glyphs, the glyphs they are made of; glyph 0 always.
    QSet<quint32> keep;
    // Glyph 0 is the glyph readers draw for characters a font lacks, so it is kept whether used or
    // not.
    QList<quint32> pending{0};
    for (std::size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            pending.append(quint32(g));
    while (!pending.isEmpty()) {
        const quint32 g = pending.takeLast();
        // The set stops components that repeat or refer to each other, and numbers outside the
        // face are skipped.
        if (g >= quint32(m_numGlyphs) || keep.contains(g))
            continue;
        keep.insert(g);
        const QByteArray data = glyphData(g);
        forEachComponent(data, [&](qsizetype at) { pending.append(u16(data, at)); });
    }
    QList<quint32> kept(keep.begin(), keep.end());
    // Sorted so the new numbers follow the old order; fontFile() and cidToGidMap() number glyphs
    // by their position in this same list.
    std::sort(kept.begin(), kept.end());
    return kept;
}

QByteArray PdfFontSubset::cidToGidMap() const
{
    // The content streams name glyphs by the face's numbers; the subset numbers them anew.
    const QList<quint32> kept = keptGlyphs();
    QByteArray map;
    // Two bytes for each CID up to the highest kept glyph; CIDs not kept map to 0. With kept {0,
    // 3, 7} the map has 16 bytes, CID 3 maps to 1 and CID 7 to 2.
    map.fill('\0', qsizetype(kept.last() + 1) * 2);
    for (qsizetype i = 0; i < kept.size(); ++i)
        set16(map, qsizetype(kept[i]) * 2, quint16(i));
    return map;
}

QByteArray PdfFontSubset::fontFile() const
{
    const QList<quint32> kept = keptGlyphs();
    QHash<quint32, quint16> newNumber;
    for (qsizetype i = 0; i < kept.size(); ++i)
        newNumber.insert(kept[i], quint16(i));
    const QByteArray oldHmtx = table("hmtx");
    const int metrics = u16(table("hhea"), 34);
    QByteArray glyf, hmtx;
    std::vector<quint32> offsets;
    for (const quint32 g : kept) {
        offsets.push_back(quint32(glyf.size()));
        QByteArray data = withoutInstructions(glyphData(g));
        // Component references are renumbered; keptGlyphs() holds every component, so each lookup
        // finds its new number.
        forEachComponent(data, [&](qsizetype at) { set16(data, at, newNumber.value(u16(data, at))); });
        glyf += data;
        // Each glyph is padded to 4 bytes, so every offset stays even as the halved short loca
        // needs.
        while (glyf.size() % 4)
            glyf.append('\0');
        const int m = std::min(int(g), metrics - 1);
        put16(hmtx, u16(oldHmtx, m * 4));
        // For a glyph past the long metrics, its left side bearing comes from the 2-byte array
        // that follows them in the old hmtx; in the new hmtx every glyph gets a long metric.
        put16(hmtx, int(g) < metrics ? u16(oldHmtx, m * 4 + 2) : u16(oldHmtx, metrics * 4 + (int(g) - metrics) * 2));
    }
    offsets.push_back(quint32(glyf.size()));
    // Short offsets (halved, in 16 bits) while the outlines are small enough.
    const bool shortOffsets = glyf.size() < 0x20000;
    QByteArray loca;
    for (const quint32 offset : offsets) {
        if (shortOffsets)
            put16(loca, quint16(offset / 2));
        else
            put32(loca, offset);
    }

    QMap<QByteArray, QByteArray> tables = m_tables;
    tables.insert("glyf", glyf);
    tables.insert("loca", loca);
    tables.insert("hmtx", hmtx);
    QByteArray hhea = tables.value("hhea");
    // Every kept glyph has a long metric, so hhea's metric count and maxp's glyph count both
    // become the number kept.
    set16(hhea, 34, quint16(kept.size()));
    tables.insert("hhea", hhea);
    QByteArray maxp = tables.value("maxp");
    set16(maxp, 4, quint16(kept.size()));
    tables.insert("maxp", maxp);
    QByteArray head = tables.value("head");
    set16(head, 8, 0); // checkSumAdjustment, left at zero
    set16(head, 10, 0);
    // The location format must match the loca just written.
    set16(head, 50, shortOffsets ? 0 : 1);
    tables.insert("head", head);

    // The table directory, tables sorted by tag as the format wants.
    const quint16 count = quint16(tables.size());
    // Directory search fields: power is the largest power of two not above the table count. Six
    // tables give power 4, log2 2, a search range of 64 and a range shift of 32.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray font;
    put32(font, 0x00010000);
    put16(font, count);
    put16(font, quint16(power * 16));
    put16(font, log2);
    put16(font, quint16(count * 16 - power * 16));
    // The tables start after the 12-byte header and 16 bytes of directory per table.
    quint32 offset = 12 + 16 * quint32(count);
    QByteArray body;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        // QMap walks its keys in byte order, which gives the tag order the directory needs.
        font += it.key().leftJustified(4, ' ', true);
        put32(font, checksum(it.value()));
        put32(font, offset + quint32(body.size()));
        put32(font, quint32(it.value().size()));
        body += it.value();
        while (body.size() % 4)
            body.append('\0');
    }
    return font + body;
}

QByteArray PdfFontSubset::toUnicode() const
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred entries a block, as the format wants.
    QList<quint32> used;
    for (std::size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            used.append(quint32(g));
    // Each beginbfchar block holds at most a hundred entries: 250 glyphs make blocks of 100, 100
    // and 50.
    for (qsizetype from = 0; from < used.size(); from += 100) {
        const qsizetype block = std::min<qsizetype>(100, used.size() - from);
        out += QByteArray::number(block) + " beginbfchar\n";
        for (qsizetype i = from; i < from + block; ++i) {
            appendHex4(out, used[i]);
            out.append(' ');
            appendHex4(out, m_used[used[i]]);
            out.append('\n');
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

QByteArray PdfFontSubset::widths() const
{
    QByteArray out = "[";
    for (std::size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            out += QByteArray::number(qulonglong(g)) + " [" + number(advance(quint32(g))) + "] ";
    out += "]";
    return out;
}

QByteArray PdfFontSubset::descriptorFields() const
{
    const QByteArray head = table("head"), hhea = table("hhea");
    // Box and vertical metrics are given in thousandths of an em, like the widths.
    const double scale = 1000.0 / m_unitsPerEm;
    const double ascent = s16(hhea, 4) * scale, descent = s16(hhea, 6) * scale;
    // Flag 32 marks a nonsymbolic font and 64 adds italic; italic faces get an angle of -12, and
    // the cap height is the ascent.
    return "/Flags " + QByteArray::number(m_italic ? 32 + 64 : 32) + " /FontBBox [" + number(s16(head, 36) * scale) + ' '
        + number(s16(head, 38) * scale) + ' ' + number(s16(head, 40) * scale) + ' ' + number(s16(head, 42) * scale)
        + "] /ItalicAngle " + (m_italic ? "-12" : "0") + " /Ascent " + number(ascent) + " /Descent " + number(descent)
        + " /CapHeight " + number(ascent) + " /StemV 80";
}

} // namespace rpt
