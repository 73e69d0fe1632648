// A boolean field reads "Da"/"Nu" in the program's views and takes those words back when typed;
// its plain form, which expressions, filters and files read, stays "True"/"False".
#include "../dataset/scratchdb.h"

#include <dataset/error.h>
#include <dataset/storage.h>
#include <dataset/tabledataset.h>
#include <i18n/translations.h>

#include <QtTest>

using ds::FieldType;

namespace {

// Named `active` to match the column of `parent`, so the same definition serves both
// storage::toHeld and the dataset.
ds::FieldDef booleanField()
{
    ds::FieldDef d;
    d.name = QStringLiteral("active");
    d.type = FieldType::Boolean;
    return d;
}

} // namespace

class TestBooleanTexts : public QObject {
    Q_OBJECT

private slots:
    // Installed before any test, so that the texts shown for booleans are the Romanian words.
    void initTestCase() { i18n::installRomanian(*QCoreApplication::instance()); }

    void shownAndTypedInRomanian_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Da") << "Da" << true << "Da";
        // Typed words match in any case; the shown word always has its own spelling.
        QTest::newRow("nu, any case") << "nU" << false << "Nu";
        // The plain form is still read as input, and "0" is read as false.
        QTest::newRow("plain True still read") << "True" << true << "Da";
        QTest::newRow("0") << "0" << false << "Nu";
    }

    void shownAndTypedInRomanian()
    {
        QFETCH(QString, typed);
        QFETCH(bool, held);
        QFETCH(QString, shown);
        const QVariant value = ds::storage::toHeld(booleanField(), typed);
        QCOMPARE(value.toBool(), held);
        QCOMPARE(ds::storage::displayText(FieldType::Boolean, value), shown);
        // The plain text stays True/False whatever translation is installed.
        QCOMPARE(ds::storage::plainText(FieldType::Boolean, value), held ? QStringLiteral("True") : QStringLiteral("False"));
    }

    void aWordThatIsNoBooleanIsRefused()
    {
        // "poate" is neither a Romanian word nor a plain form, so it is refused with ds::Error.
        QVERIFY_THROWS_EXCEPTION(ds::Error, ds::storage::toHeld(booleanField(), QStringLiteral("poate")));
    }

    // The grid shows the Romanian word, the row filter still matches the plain form.
    void viewsShowTheWordFiltersReadThePlainForm()
    {
        ScratchDb db;
        db.runRaw({"INSERT INTO parent(code, active) VALUES ('a', 1), ('b', 0)"});
        ds::FieldDef id;
        id.name = QStringLiteral("id");
        id.type = FieldType::AutoInc;
        ds::TableDataset d(db.connection, "d", "parent", {id, booleanField()});
        d.open();
        QCOMPARE(d.displayTextAt(0, 1), QStringLiteral("Da"));
        QCOMPARE(d.displayTextAt(1, 1), QStringLiteral("Nu"));
        // The filter compares against the plain form 'True', not 'Da'. Only row 'a' matches, and
        // column 0 shows its id.
        d.setFilter(QStringLiteral("active like 'True'"));
        d.setFiltered(true);
        QCOMPARE(d.recordCount(), 1);
        QCOMPARE(d.displayTextAt(0, 0), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestBooleanTexts)
#include "tst_booleantexts.moc"
