#pragma once

// A TrueType face embedded in a PDF as a CID font: only the glyphs a document used are kept
// (at their own glyph numbers), with their widths and a map back to the characters, so that
// the text of the PDF can be selected, searched and extracted.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QRawFont>

#include <vector>

namespace rpt {

class PdfFontSubset {
public:
    explicit PdfFontSubset(const QRawFont& face);

    // Whether the face can be embedded: a TrueType face (glyf outlines) whose tables read well.
    bool isValid() const { return m_valid; }

    // The glyph's advance in thousandths of the type size, as the PDF states it.
    double advance(quint32 glyph) const;

    // Notes that `glyph` draws `character`.
    void use(quint32 glyph, char16_t character);

    // The PostScript name of the face, with a subset tag made from `index`.
    QByteArray baseFont(int index) const;
    QByteArray fontFile() const;    // the subset TrueType font, its glyphs numbered anew
    QByteArray cidToGidMap() const; // from the face's glyph numbers (the CIDs) to the subset's
    QByteArray toUnicode() const;   // the CMap from glyphs to characters
    QByteArray widths() const;      // the /W array of the glyphs used
    QByteArray descriptorFields() const; // /Flags, /FontBBox, /ItalicAngle, /Ascent, /Descent...

private:
    QByteArray table(const char* tag) const { return m_tables.value(QByteArray(tag)); }
    QByteArray glyphData(quint32 glyph) const;
    QList<quint32> keptGlyphs() const;

    QMap<QByteArray, QByteArray> m_tables;
    QByteArray m_name;
    bool m_valid = false;
    bool m_italic = false;
    int m_unitsPerEm = 1000;
    int m_numGlyphs = 0;
    std::vector<quint32> m_loca;     // glyph offsets into glyf, numGlyphs + 1 of them
    std::vector<double> m_advances;  // per glyph, in thousandths of an em
    std::vector<char16_t> m_used;    // per glyph: the character it drew first; 0: not used
};

} // namespace rpt
