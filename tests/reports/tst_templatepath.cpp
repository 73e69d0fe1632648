// Template paths as the commands form them reach the one template directory, in any letter
// case and with either separator, and never a file outside it.
#include <reports/templatepath.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// initTestCase builds a tree in a temporary directory: Rapoarte with masini.prt, cursa.fr3 and
// sub/Alt.prt, a db directory beside it, and Rapoarte/link.prt as a symbolic link to the file in
// db; the test functions resolve paths against that tree.
class TestTemplatePath : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_templates;

    // Creates an empty file; a failed open fails the test and returns only from this helper.
    void touch(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        QVERIFY(QDir(m_base.path()).mkpath(QStringLiteral("Rapoarte/sub")));
        QVERIFY(QDir(m_base.path()).mkpath(QStringLiteral("db")));
        touch(m_base.path() + QStringLiteral("/Rapoarte/masini.prt"));
        touch(m_base.path() + QStringLiteral("/Rapoarte/cursa.fr3"));
        touch(m_base.path() + QStringLiteral("/Rapoarte/sub/Alt.prt"));
        touch(m_base.path() + QStringLiteral("/db/baza.sqlite"));
        // A link inside the template directory that points at a file outside it, for the "link
        // leading out" row below.
        QVERIFY(QFile::link(m_base.path() + QStringLiteral("/db/baza.sqlite"), m_base.path() + QStringLiteral("/Rapoarte/link.prt")));
        // Takes the base with a trailing slash and returns the directory without one.
        m_templates = reports::templateDirectory(m_base.path() + u'/');
        QCOMPARE(m_templates, m_base.path() + QStringLiteral("/Rapoarte"));
    }

    // The directory and file names match in any letter case, but the result keeps the case found
    // on disk ("rapoarte\\SUB\\alt.PRT" gives "sub/Alt.prt"); a file that does not exist keeps the
    // case it was written with.
    void resolves_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("expected"); // below the template directory
        QTest::newRow("as PrintReport forms it") << "Rapoarte\\masini.prt" << "masini.prt";
        QTest::newRow("trip sheet: leading separator, lower case") << "\\rapoarte\\cursa.fr3" << "cursa.fr3";
        QTest::newRow("doubled separators") << "Rapoarte\\\\masini.prt" << "masini.prt";
        QTest::newRow("slashes, other case") << "RAPOARTE//MASINI.PRT" << "masini.prt";
        QTest::newRow("subdirectory, mixed case") << "rapoarte\\SUB\\alt.PRT" << "sub/Alt.prt";
        QTest::newRow("missing file kept as written") << "Rapoarte\\Lipsa.prt" << "Lipsa.prt";
    }
    void resolves()
    {
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QCOMPARE(reports::resolveTemplatePath(m_templates, relative), m_templates + u'/' + expected);
    }

    // Every row has to throw TemplatePathError: parent and current directory parts, paths that
    // start outside the template directory, the directory itself, and the link that points out of
    // it.
    void refusesEscapes_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("parent directory") << "Rapoarte\\..\\db\\baza.sqlite";
        QTest::newRow("parent after a subdirectory") << "Rapoarte/sub/../../db/baza.sqlite";
        QTest::newRow("current directory part") << "Rapoarte\\.\\masini.prt";
        QTest::newRow("another directory") << "db\\baza.sqlite";
        QTest::newRow("absolute path") << "/etc/passwd";
        QTest::newRow("drive letter") << "C:\\Rapoarte\\masini.prt";
        QTest::newRow("the directory itself") << "Rapoarte\\";
        QTest::newRow("link leading out") << "Rapoarte\\link.prt";
    }
    void refusesEscapes()
    {
        QFETCH(QString, relative);
        QVERIFY_THROWS_EXCEPTION(reports::TemplatePathError, reports::resolveTemplatePath(m_templates, relative));
    }

    // Only a lower-case "rapoarte" exists here; the function must still find it.
    void findsTheDirectoryInAnotherCase()
    {
        QTemporaryDir base;
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("rapoarte")));
        QCOMPARE(reports::templateDirectory(base.path() + u'/'), base.path() + QStringLiteral("/rapoarte"));
    }
};

// Only paths and files are used here, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestTemplatePath)
#include "tst_templatepath.moc"
