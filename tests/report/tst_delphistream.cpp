// The Delphi text stream: values in every syntax, writing back, and errors
// that name the line.

#include "report/codec.h"
#include "report/delphistream.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace rpt;
using delphi::Value;

// Qt Test runs each private slot as a test; a slot ending in _data fills a table of rows, and the
// slot of the same name without that suffix runs once per row, reading the columns with QFETCH.
class TstDelphiStream : public QObject {
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void readsCollectionsAndObjects();
    void emptyValueBeforeNextProperty();
    void formatsStringsLikeDelphi_data();
    void formatsStringsLikeDelphi();
    void valuesSurviveFormatting();
    void writesBackWhatItRead();
    void rejectsBrokenText_data();
    void rejectsBrokenText();
};

void TstDelphiStream::readsValues_data()
{
    // The type column is an int holding the Value::Type enumerator, so the table and QCOMPARE work
    // on plain integers instead of a registered enum type.
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    const int S = int(Value::Type::String), I = int(Value::Type::Integer), F = int(Value::Type::Float),
              N = int(Value::Type::Identifier);
    QTest::newRow("quoted with doubled quote") << "'It''s'" << S << "It's";
    // A quoted piece and a #nnn code next to each other join without any operator: 'Oca', then
    // code 241, then 'a' read as one string.
    QTest::newRow("#nnn inside a string") << "'Oca'#241'a'" << S << QString::fromUtf8("Oca\u00f1a");
    QTest::newRow("only escapes") << "#13#10" << S << "\r\n";
    // After #$ the code is hexadecimal, so $41 gives the "A" that starts "AB".
    QTest::newRow("hex escape") << "#$41'B'" << S << "AB";
    // Per these two rows, code 128 becomes the euro sign (its windows-1252 character) and not
    // U+0080. Code 351 is read as the Unicode code point U+015F.
    QTest::newRow("windows-1252 escape") << "#128" << S << QString::fromUtf8("\u20ac");
    QTest::newRow("unicode escape") << "#351" << S << QString::fromUtf8("\u015f");
    // The value starts after a line break, as when it follows "=" on its own line. Each '+'
    // carries the string onto the next indented line, and a trailing #39 adds the apostrophe.
    QTest::newRow("+ joins across lines") << "\n  'ab' +\n  'cd' +\n  #39" << S << "abcd'";
    // Two quotes give a String with empty text. This is distinct from the Empty type that a blank
    // value gets in emptyValueBeforeNextProperty.
    QTest::newRow("empty string") << "''" << S << "";
    QTest::newRow("negative integer") << "-12" << I << "-12";
    QTest::newRow("hex integer") << "$00FF00FF" << I << "$00FF00FF";
    QTest::newRow("point decimal") << "5.5" << F << "5.5";
    QTest::newRow("comma decimal") << "5,5" << F << "5,5";
    QTest::newRow("exponent") << "1.5E+002" << F << "1.5E+002";
    QTest::newRow("date-time suffix") << "38260d" << F << "38260d";
    QTest::newRow("dotted identifier") << "dm.adoCar" << N << "dm.adoCar";
}

void TstDelphiStream::readsValues()
{
    QFETCH(QString, source);
    QFETCH(int, type);
    QFETCH(QString, text);
    // parseValue reads a single value on its own, without an object or property around it.
    const Value v = delphi::parseValue(source);
    QCOMPARE(int(v.type), type);
    QCOMPARE(v.text, text);
}

void TstDelphiStream::readsCollectionsAndObjects()
{
    // The conversions go past the stored text. The comma decimal reads as 5.5. $80000008 comes
    // back as the positive 64-bit value 2147483656, not wrapped to a negative 32-bit number. The
    // "d" suffix is dropped to give 38260.0.
    QCOMPARE(delphi::parseValue(u"5,5"_s).toDouble(), 5.5);
    QCOMPARE(delphi::parseValue(u"$80000008"_s).toInteger(), qint64(0x80000008));
    QCOMPARE(delphi::parseValue(u"38260d"_s).toDouble(), 38260.0);
    // Set members are split at commas with the spaces trimmed. An empty set yields an empty list
    // rather than one empty member.
    QCOMPARE(delphi::parseValue(u"[fsBold, fsItalic]"_s).setMembers(), QStringList({u"fsBold"_s, u"fsItalic"_s}));
    QVERIFY(delphi::parseValue(u"[]"_s).setMembers().isEmpty());
    // In a parenthesised list each string is one item. '' is an empty item, and 'b' + 'c' joined
    // by '+' count as the single item "bc".
    QCOMPARE(delphi::parseValue(u"(\n  'a'\n  ''\n  'b' +\n  'c')"_s).stringItems(), QStringList({u"a"_s, u""_s, u"bc"_s}));
    // A braced block is hex pairs across lines with either letter case: "0A0b" and "0C" give the
    // three bytes 0A 0B 0C.
    QCOMPARE(delphi::parseValue(u"{\n  0A0b\n  0C}"_s).bytes, QByteArray("\x0A\x0B\x0C"));

    // Covers the "name: class" header, an empty collection "<>", collection items with and without
    // an "[n]" index, and a nested object carrying an index.
    const QString text = u"object R: TprReport\n"
                         "  Values = <>\n"
                         "  Variables = <\n"
                         "    item\n"
                         "      Name = 'a'\n"
                         "    end\n"
                         "    item [3]\n"
                         "      Name = 'b'\n"
                         "      Value = 2\n"
                         "    end>\n"
                         "  object prPage1: TprPage\n"
                         "    object X: TprHTitleBand [2]\n"
                         "    end\n"
                         "  end\n"
                         "end\n"_s;
    // The file name passed here is the one that errors report; see rejectsBrokenText.
    const delphi::Node root = delphi::parse(text, u"t.prt"_s);
    QCOMPARE(root.name, QString(u"R"_s));
    // Only Values and Variables count as properties. Nested objects go to children, not
    // properties.
    QCOMPARE(root.properties.size(), 2);
    QVERIFY(root.properties[0].value.collection.isEmpty());
    const auto& items = root.properties[1].value.collection;
    QCOMPARE(items.size(), 2);
    // An item index is kept as its text "3", not converted to a number.
    QCOMPARE(items[1].index, QString(u"3"_s));
    QCOMPARE(items[1].properties[1].value.text, QString(u"2"_s));
    QCOMPARE(root.children[0].children[0].className, QString(u"TprHTitleBand"_s));
    QCOMPARE(root.children[0].children[0].index, QString(u"2"_s));
    // Node line numbers count from 1: "object X" is the twelfth line of the text.
    QCOMPARE(root.children[0].children[0].line, 12);
}

// A property with nothing after "=" (found in a third-party template) is read
// as empty instead of swallowing the next property.
void TstDelphiStream::emptyValueBeforeNextProperty()
{
    // "hAlign = " has only a space after "=". The parser must stop at the line end rather than
    // take "vAlign" as the value.
    const delphi::Node node = delphi::parse(u"object A: TprMemoObj\n  hAlign = \n  vAlign = prvTop\nend\n"_s, u"t.prt"_s);
    QCOMPARE(node.properties.size(), 2);
    QCOMPARE(int(node.properties[0].value.type), int(Value::Type::Empty));
    QCOMPARE(node.properties[1].value.text, QString(u"prvTop"_s));
    // Writing the node back reproduces the blank value with its trailing space after "=".
    QCOMPARE(delphi::write(node), QString(u"object A: TprMemoObj\n  hAlign = \n  vAlign = prvTop\nend\n"_s));
}

void TstDelphiStream::formatsStringsLikeDelphi_data()
{
    // Each row pairs a string with what formatString must produce at indent 2.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty") << "" << "''";
    QTest::newRow("plain") << "Parc auto" << "'Parc auto'";
    // An apostrophe is written as #39 between quoted runs, not as a doubled quote, although the
    // reader accepts both.
    QTest::newRow("apostrophe") << "It's" << "'It'#39's'";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Oca\u00f1a") << "'Oca'#241'a'";
    QTest::newRow("line break") << "a\r\nb" << "'a'#13#10'b'";
    // Longer than 64 characters: a new line, then pieces of 64 characters.
    QTest::newRow("long") << QString(70, u'x')
                          << u"\n    '"_s + QString(64, u'x') + u"' +\n    '"_s + QString(6, u'x') + u"'"_s;
}

void TstDelphiStream::formatsStringsLikeDelphi()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    // The indent argument of 2 puts continuation lines at four spaces in the "long" row, two more
    // than the given indent.
    QCOMPARE(delphi::formatString(value, 2), written);
}

void TstDelphiStream::valuesSurviveFormatting()
{
    // The string carries a non-ASCII letter, apostrophes and well over 64 characters, so
    // formatting has to escape and split it.
    const QString long1 = QString::fromUtf8("De conformidad con los Art\u00edculos 381 y 622 del Estatuto Tributario 'citado' ") + QString(90, u'z');
    // One value of each kind the writer formats: string, string list, set, binary and number.
    const QList<Value> values = {
        Value::string(long1),
        Value::strings({u"a"_s, long1, u""_s}),
        Value::set({u"prptPreviewCommon"_s, u"prptEdit"_s}),
        Value::binary(QByteArray(100, '\xAB')),
        Value::number(u"-3.25"_s),
    };
    // Each value is formatted at indent 6 and parsed back. Type, text, list items and bytes must
    // all come back equal, whichever of them the kind uses.
    for (const Value& v : values) {
        const Value back = delphi::parseValue(delphi::formatValue(v, 6));
        QCOMPARE(int(back.type), int(v.type));
        QCOMPARE(back.text, v.text);
        QCOMPARE(back.stringItems(), v.stringItems());
        QCOMPARE(back.bytes, v.bytes);
    }
}

// What the reader read, the writer writes back the same way when every value
// is formatted anew (not copied from the source).
void TstDelphiStream::writesBackWhatItRead()
{
    // The object starts two spaces in, as when nested in a larger stream. The Formula value begins
    // on the line after "=" and is split after exactly 64 characters, the same width formatString
    // uses.
    const QString text = u"  object prReport1: TprReport\n"
                         "    PreviewParams.Options = [prpoShowMenu, prpoAllowShowHideToolbars]\n"
                         "    SystemInfo = (\n"
                         "      'OS: WIN32_NT'\n"
                         "      '')\n"
                         "    Values = <\n"
                         "      item\n"
                         "        Name = 'Total'\n"
                         "        Formula = \n"
                         "          'IBAuxiliar.PRIMER_APELLIDO+\" \"+IBAuxiliar.SEGUNDO_APELLIDO+\" \"+S' +\n"
                         "          'ummary'\n"
                         "      end>\n"
                         "    tMargin = 5.5\n"
                         "    object prPage1: TprPage\n"
                         "      Data = {\n"
                         "        0A544A504547496D6167652C270000FFD8FFE000104A4649460001010100C800\n"
                         "        C800}\n"
                         "      Color = $00FF00FF\n"
                         "    end\n"
                         "  end\n"_s;
    // parse reports through this pointer the indent of the first object line, here 2. The -1 start
    // shows that it was set.
    int baseIndent = -1;
    delphi::Node root = delphi::parse(text, u"t.prt"_s, nullptr, &baseIndent);
    QCOMPARE(baseIndent, 2);
    // The lambda walks properties and child objects recursively and clears verbatim on each, so
    // write must format every value anew.
    std::function<void(delphi::Node&)> fresh = [&](delphi::Node& n) {
        for (auto& p : n.properties)
            p.verbatim = false;
        for (auto& c : n.children)
            fresh(c);
    };
    fresh(root);
    // Writing with the indent read back restores the two leading spaces, and the whole text must
    // match exactly.
    QCOMPARE(delphi::write(root, baseIndent), text);
}

void TstDelphiStream::rejectsBrokenText_data()
{
    // The line column is the 1-based line the error must name, and kind is a TemplateError::Kind
    // as an int.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("kind");
    const int syntax = int(TemplateError::Kind::Syntax);
    QTest::newRow("not a stream") << "Hello, world\n" << 1 << int(TemplateError::Kind::NotATemplate);
    QTest::newRow("empty") << "  \n" << 2 << syntax;
    // An unclosed string is reported on its own line, 3, not where the input runs out.
    QTest::newRow("unclosed string") << "object A: T\n  X = 1\n  Y = 'abc\nend\n" << 3 << syntax;
    QTest::newRow("missing =") << "object A: T\n  X 1\nend\n" << 2 << syntax;
    QTest::newRow("missing end") << "object A: T\n  X = 1\n  object B: T\n  end\n" << 5 << syntax;
    // Three hex digits cannot form whole bytes, and the error names the line holding them.
    QTest::newRow("odd hex digits") << "object A: T\n  D = {\n    ABC}\nend\n" << 3 << syntax;
    QTest::newRow("bad set") << "object A: T\n  S = [a b]\nend\n" << 2 << syntax;
    QTest::newRow("bad number") << "object A: T\n  N = 12ab\nend\n" << 2 << syntax;
    // A property directly inside "<" without "item" fails on that property's line, 3.
    QTest::newRow("collection without item") << "object A: T\n  C = <\n    Name = 'x'\n  >\nend\n" << 3 << syntax;
}

void TstDelphiStream::rejectsBrokenText()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, kind);
    // parse must throw. If it returns, QFAIL ends the row as failed.
    try {
        delphi::parse(text, u"broken.prt"_s);
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.file(), QString(u"broken.prt"_s));
        // The message starts with "file:line", here "broken.prt:" and the expected line.
        QVERIFY(e.message().startsWith(QString(u"broken.prt:%1"_s).arg(line)));
        QVERIFY(!e.text().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstDelphiStream)
#include "tst_delphistream.moc"
