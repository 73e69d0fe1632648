#include "report/encoding.h"

#include "codepages/windowscodepages.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <map>

namespace rpt::encoding {

namespace {

using codepages::WindowsCodePage;

// The code page of a Windows character set number (a font's Charset); 0 when it names none,
// as ANSI_CHARSET and DEFAULT_CHARSET do (they mean "the system's").
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 238: return 1250; // EASTEUROPE_CHARSET
    case 204: return 1251; // RUSSIAN_CHARSET
    case 161: return 1253; // GREEK_CHARSET
    case 162: return 1254; // TURKISH_CHARSET
    case 177: return 1255; // HEBREW_CHARSET
    case 178: return 1256; // ARABIC_CHARSET
    case 186: return 1257; // BALTIC_CHARSET
    default: return 0;
    }
}

int charsetOfName(const QString& name)
{
    static const QHash<QString, int> names{
        {QStringLiteral("easteurope_charset"), 238}, {QStringLiteral("russian_charset"), 204},
        {QStringLiteral("greek_charset"), 161},      {QStringLiteral("turkish_charset"), 162},
        {QStringLiteral("hebrew_charset"), 177},     {QStringLiteral("arabic_charset"), 178},
        {QStringLiteral("baltic_charset"), 186}};
    return names.value(name.toLower(), 0);
}

// The code page the file's stated font character sets name most often; 0 when none names one.
int statedCodePage(const QByteArray& bytes)
{
    static const QRegularExpression charset(QStringLiteral("Charset\\s*=\\s*\"?([A-Za-z_]+|\\d+)"));
    std::map<int, int> counts;
    auto it = charset.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext()) {
        const QString value = it.next().captured(1);
        bool number = false;
        const int n = value.toInt(&number);
        if (const int cp = codePageOfCharset(number ? n : charsetOfName(value)))
            ++counts[cp];
    }
    int best = 0;
    int bestCount = 0;
    for (const auto& [cp, count] : counts)
        if (count > bestCount) {
            best = cp;
            bestCount = count;
        }
    return best;
}

bool isWordChar(QChar c) { return c.isLetter() || c.isMark() || c == QChar(0x200C) || c == QChar(0x200D); }

// How natural the text of the bytes reads in a code page: each character of a high byte counts
// for it when it is a letter that fits its word (same script as its neighbours, no capital
// after a small letter, not a third accented Latin letter in a row) and against it otherwise.
int plausibility(const QByteArray& bytes, const WindowsCodePage& cp)
{
    const QString text = decode(bytes, cp.number);
    int score = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        if (!isWordChar(c)) {
            if (!c.isPunct() && !c.isSpace() && !c.isSymbol())
                score -= 1;
            continue;
        }
        if (c.isMark() || !c.isLetter()) {
            ++score;
            continue;
        }
        int points = 1;
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        for (const QChar n : {before, after})
            if (n.isLetter() && n.script() != c.script() && n.script() != QChar::Script_Common && n.script() != QChar::Script_Inherited)
                points -= 3;
        if (before.isLetter() && before.isLower() && c.isUpper())
            points -= 3;
        if (c.script() == QChar::Script_Latin && before.unicode() >= 0x80 && after.unicode() >= 0x80
            && before.isLetter() && after.isLetter())
            points -= 2;
        score += points;
    }
    return score;
}

} // namespace

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}

bool supported(int codePage)
{
    return codepages::windowsCodePage(codePage) != nullptr;
}

int detectCodePage(const QByteArray& bytes)
{
    if (const int stated = statedCodePage(bytes))
        return stated;
    // Western European first: it wins a tie.
    int best = 1252;
    int bestScore = plausibility(bytes, *codepages::windowsCodePage(1252));
    for (const WindowsCodePage& cp : codepages::windowsCodePages()) {
        if (cp.number == 1252)
            continue;
        const int score = plausibility(bytes, cp);
        if (score > bestScore) {
            best = cp.number;
            bestScore = score;
        }
    }
    return best;
}

QString decode(const QByteArray& bytes, int codePage)
{
    const WindowsCodePage* cp = codepages::windowsCodePage(codePage);
    if (!cp)
        return QString::fromUtf8(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes[i]);
        out[i] = QChar(cp->character(b));
    }
    return text;
}

bool representable(QChar c, int codePage)
{
    if (c.unicode() < 0x80)
        return true;
    const WindowsCodePage* cp = codepages::windowsCodePage(codePage);
    if (!cp)
        return true;
    for (char16_t h : cp->high)
        if (h == c.unicode())
            return true;
    return false;
}

QByteArray encode(const QString& text, int codePage)
{
    const WindowsCodePage* cp = codepages::windowsCodePage(codePage);
    if (!cp)
        return text.toUtf8();
    QHash<char16_t, char> reverse;
    for (int i = 0; i < 128; ++i)
        reverse.insert(cp->high[std::size_t(i)], char(0x80 + i));
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += reverse.value(c.unicode(), '?');
    }
    return out;
}

} // namespace rpt::encoding
