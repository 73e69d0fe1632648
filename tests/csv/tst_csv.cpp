// The CSV reader and writer: quoting, line ends, byte-order mark, encodings, the errors with the
// line they start on, and a round trip of awkward values.
#include <csv/csvreader.h>
#include <csv/csvwriter.h>
#include <csv/textencoding.h>

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The records of `bytes` as "a|b|c" lines (a quoted value in brackets), or the error with its line
// and column.
QStringList readAll(const QByteArray& bytes, csv::Encoding encoding = csv::Encoding::Utf8)
{
    // QBuffer needs a non-const array, hence the copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    csv::Reader reader(buffer, encoding);
    QStringList result;
    for (;;) {
        const csv::Reader::Status status = reader.next();
        // End returns the records. An unclosed quote is recorded with its position and stops
        // reading; text after a quote is recorded and reading goes on.
        if (status == csv::Reader::Status::End)
            return result;
        if (status == csv::Reader::Status::UnclosedQuote) {
            result << QStringLiteral("unclosed@%1:%2").arg(reader.line()).arg(reader.errorColumn());
            return result;
        }
        if (status == csv::Reader::Status::TextAfterQuote) {
            result << QStringLiteral("after-quote@%1:%2").arg(reader.line()).arg(reader.errorColumn());
            continue;
        }
        QStringList fields;
        for (const csv::Field& f : reader.fields())
            fields << (f.quoted ? u'[' + f.text + u']' : f.text);
        // Each record is prefixed with reader.line(), the line it starts on.
        result << QStringLiteral("%1:").arg(reader.line()) + fields.join(u'|');
    }
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain, LF") << QByteArray("a,b\n1,2\n") << QStringList{u"1:a|b"_s, u"2:1|2"_s};
        QTest::newRow("CRLF, no final line end") << QByteArray("a,b\r\n1,2") << QStringList{u"1:a|b"_s, u"2:1|2"_s};
        QTest::newRow("lone CR") << QByteArray("a\r1\r") << QStringList{u"1:a"_s, u"2:1"_s};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFid,x\n1,2\n") << QStringList{u"1:id|x"_s, u"2:1|2"_s};
        QTest::newRow("quotes, doubled quotes, comma inside")
            << QByteArray("\"a,b\",\"say \"\"hi\"\"\",c\n") << QStringList{u"1:[a,b]|[say \"hi\"]|c"_s};
        QTest::newRow("line break inside quotes counts lines")
            << QByteArray("\"x\r\ny\",1\n2,3\n") << QStringList{u"1:[x\r\ny]|1"_s, u"3:2|3"_s};
        QTest::newRow("empty field, empty text, empty line")
            << QByteArray("a,,\"\"\n\n\r\nb,c,d\n") << QStringList{u"1:a||[]"_s, u"4:b|c|d"_s};
        QTest::newRow("unclosed quote at its line")
            << QByteArray("a,b\n1,\"open\n2,3\n") << QStringList{u"1:a|b"_s, u"unclosed@2:2"_s};
        QTest::newRow("text after a closing quote, reading goes on")
            << QByteArray("\"a\"x,b\n1,2\n") << QStringList{u"after-quote@1:1"_s, u"2:1|2"_s};
    }
    void readsRecords()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, expected);
        QCOMPARE(readAll(input), expected);
    }

    void readsAcrossPieces()
    {
        // Longer than one piece the reader reads at a time, with a two-byte character and a CRLF
        // cut at every place somewhere along the way.
        QByteArray input;
        QStringList expected;
        for (int i = 0; i < 40000; ++i) {
            // Each record is a quoted field of ț (bytes C8 9B) and the number, then x and CRLF.
            // Record i is on line i + 1.
            input += "\"\xC8\x9B" + QByteArray::number(i) + "\",x\r\n";
            expected << QStringLiteral("%1:[\u021B%2]|x").arg(i + 1).arg(i);
        }
        QCOMPARE(readAll(input), expected);
    }

    void decodesWindows1250()
    {
        // "Stefanescu Tanase, Brasov" with s-cedilla, t-cedilla and a-breve in Windows-1250.
        const QByteArray input("\xAA" "tef\xE3nescu,Bra\xBAov\n");
        QCOMPARE(readAll(input, csv::Encoding::Windows1250), QStringList{u"1:\u015Etef\u0103nescu|Bra\u015Fov"_qs});
        // The euro sign is defined, 0x81 is not: it shows as a replacement character.
        QCOMPARE(readAll("\x80" ",\x81\n", csv::Encoding::Windows1250), QStringList{u"1:\u20AC|\uFFFD"_s});
    }

    void detectsEncoding_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ASCII") << QByteArray("a,b\n") << int(csv::Encoding::Utf8);
        QTest::newRow("UTF-8") << QByteArray("Bra\xC8\x99ov\n") << int(csv::Encoding::Utf8);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFx\n") << int(csv::Encoding::Utf8);
        // 0xBA alone is not valid UTF-8, so these bytes are taken as Windows-1250.
        QTest::newRow("Windows-1250") << QByteArray("Bra\xBAov\n") << int(csv::Encoding::Windows1250);
    }
    void detectsEncoding()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, encoding);
        QBuffer buffer(&input);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(int(csv::detectEncoding(buffer)), encoding);
        // Detection must leave the device at position 0, so a reader can start from the first
        // byte.
        QCOMPARE(buffer.pos(), 0);
        // Names are looked up with aliases such as CP1250; an unknown name gives an empty
        // optional.
        QCOMPARE(csv::encodingByName(QStringLiteral("CP1250")), std::optional(csv::Encoding::Windows1250));
        QVERIFY(!csv::encodingByName(QStringLiteral("ebcdic")));
    }

    void writesWhatItReads()
    {
        const QStringList values{u"plain"_s, u"with,comma"_s, u"say \"hi\""_s, u"two\r\nlines"_s, u""_s, u"\u0219i \u021B"_s, u" spaced "_s};
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            csv::Writer writer(buffer);
            for (const QString& v : values)
                writer.field(v, v.isEmpty());
            writer.endRecord();
            writer.field(u"next");
            writer.field(u"");
            writer.endRecord();
            QVERIFY(writer.flush());
        }
        // Only the values with a comma, a quote or a line break are quoted. Leading and trailing
        // spaces and non-ASCII letters are written bare, and each record ends with CRLF.
        QVERIFY(bytes.startsWith("plain,\"with,comma\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"\",\u0219i \u021B, spaced \r\n"));
        QVERIFY(bytes.endsWith("\r\nnext,\r\n"));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        csv::Reader reader(buffer, csv::Encoding::Utf8);
        QCOMPARE(reader.next(), csv::Reader::Status::Record);
        QStringList read;
        for (const csv::Field& f : reader.fields())
            read << f.text;
        // Reading back gives the same texts, and the quoted flag survives: set for the written "",
        // clear for the bare empty field.
        QCOMPARE(read, values);
        QVERIFY(reader.fields()[4].quoted);
        QCOMPARE(reader.next(), csv::Reader::Status::Record);
        QCOMPARE(reader.fields().size(), 2);
        QVERIFY(!reader.fields()[1].quoted);
        QCOMPARE(reader.next(), csv::Reader::Status::End);
    }

    // A value for a record with another separator: quoted for that separator, not for a comma.
    void quotesForItsSeparator_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << u"B 12 ABC"_s << u"B 12 ABC"_s;
        QTest::newRow("comma") << u"1,5"_s << u"1,5"_s;
        QTest::newRow("separator") << u"RCA; CASCO"_s << u"\"RCA; CASCO\""_s;
        QTest::newRow("quote") << u"zis \"ok\""_s << u"\"zis \"\"ok\"\"\""_s;
        QTest::newRow("carriage return") << u"a\rb"_s << u"\"a\rb\""_s;
    }

    void quotesForItsSeparator()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        // With ";" as separator a comma needs no quotes; the separator, a quote or a CR does, and
        // quotes inside are doubled.
        QCOMPARE(csv::fieldText(value, u';'), written);
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
