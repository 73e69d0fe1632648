/*
 * Exercises the record navigator against a small people dataset, with one fresh Fixture per test.
 * Each Fixture binds a navigator to the people source; it carries all thirteen standard buttons
 * plus one custom button. Tests click buttons, then read back the dataset's state, current row and
 * rows. Message boxes are observed through dw::MessageBox's history, which init() empties before
 * every test. Answers are queued with setNextAnswer before the click that shows a box.
 */
#include "peopledb.h"

#include "widgets/dbnavigator.h"
#include "widgets/messagebox.h"

#include "dataset/error.h"

#include "i18n/translations.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using dw::DbNavigator;

namespace {

// The buttons are set in this order. enabledPattern and the hint and name checks below both index
// by it, so reordering here shifts every expected pattern.
const QList<DbNavigator::Kind> AllKinds = {
    DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Insert,
    DbNavigator::Delete, DbNavigator::Edit, DbNavigator::Post, DbNavigator::Cancel, DbNavigator::FilterDialog,
    DbNavigator::RecordViewDialog, DbNavigator::LocateDialog, DbNavigator::SearchDialog,
};

// "1" / "0" per button: the thirteen kinds in AllKinds order, then the custom button.
QString enabledPattern(const DbNavigator& nav)
{
    QString pattern;
    // The patterns below hold only while buttons() returns the set order followed by the custom
    // button.
    for (QToolButton* b : nav.buttons())
        pattern += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

// db is declared before nav, so the dataset is built first and destroyed after the navigator that
// points at its source.
struct Fixture {
    explicit Fixture(int people) : db(people)
    {
        nav.setObjectName(QStringLiteral("nav"));
        nav.setButtons(AllKinds);
        // The handler captures this, so clicks count into this fixture's customRuns. The true
        // argument gives the bold caption checked in
        // customButtonShowsItsCaptionAndRunsOnlyItsHandler.
        nav.addCustomButton(QStringLiteral("Button"), QStringLiteral("OK"), QColor(Qt::darkGreen), true,
                            QStringLiteral("Run it"), [this] { ++customRuns; });
        nav.setDataSource(db.peopleSource.get());
    }
    PeopleDb db;
    DbNavigator nav;
    int customRuns = 0;
};

} // namespace

class TestDbNavigator : public QObject {
    Q_OBJECT
    // The dialogs' captions as the program shows them.
    i18n::ScopedRomanian romanian;

private slots:
    void init()
    {
        dw::MessageBox::clearHistory();
    }

    void enablingFollowsTheDatasetState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        //                                       FPNLIDEPCfrls+custom
        QTest::newRow("closed")              << "closed"    << "00000000000001";
        QTest::newRow("empty")               << "empty"     << "00001010011111";
        // At row 0 of three, First and Prior are off while Next and Last are on; at row 2 ("last")
        // it is the reverse.
        QTest::newRow("browse at first")     << "first"     << "00111110011111";
        QTest::newRow("browse in the middle")<< "middle"    << "11111110011111";
        QTest::newRow("browse at last")      << "last"      << "11001110011111";
        QTest::newRow("editing")             << "editing"   << "11111101111111";
        QTest::newRow("inserting")           << "inserting" << "11111101111111";
        // Read-only keeps moves and dialogs but turns off every change button: Insert, Delete,
        // Edit, Post and Cancel.
        QTest::newRow("read-only")           << "readonly"  << "11110000011111";
    }
    void enablingFollowsTheDatasetState()
    {
        QFETCH(QString, state);
        QFETCH(QString, expected);
        // Zero people make the empty dataset; three give rows 0 to 2, so "middle" is row 1 and
        // "last" is row 2.
        Fixture f(state == u"empty"_s ? 0 : 3);
        ds::Dataset& d = *f.db.people;
        if (state == u"closed"_s)
            d.close();
        else if (state == u"middle"_s)
            d.moveTo(1);
        else if (state == u"last"_s)
            d.last();
        else if (state == u"editing"_s) {
            d.moveTo(1);
            d.edit();
        } else if (state == u"inserting"_s) {
            d.moveTo(1);
            d.insert();
        } else if (state == u"readonly"_s) {
            d.moveTo(1);
            d.setReadOnly(true);
            // This case calls updateButtons itself after setReadOnly, so the pattern is read after
            // that refresh.
            f.nav.updateButtons();
        }
        QCOMPARE(enabledPattern(f.nav), expected);
    }

    void unboundNavigatorDisablesAllButCustomButtons()
    {
        Fixture f(3);
        // Unbinding switches off the thirteen standard buttons. The custom one, named from the
        // navigator's object name plus its own, still runs its handler.
        f.nav.setDataSource(nullptr);
        QCOMPARE(enabledPattern(f.nav), QStringLiteral("00000000000001"));
        f.nav.findChild<QToolButton*>(QStringLiteral("navButton"))->click();
        QCOMPARE(f.customRuns, 1);
    }

    void moveButtonsMoveTheCursor()
    {
        Fixture f(4);
        f.nav.button(DbNavigator::Last)->click();
        QCOMPARE(f.db.people->currentRow(), 3);
        f.nav.button(DbNavigator::Prior)->click();
        QCOMPARE(f.db.people->currentRow(), 2);
        f.nav.button(DbNavigator::First)->click();
        QCOMPARE(f.db.people->currentRow(), 0);
        f.nav.button(DbNavigator::Next)->click();
        QCOMPARE(f.db.people->currentRow(), 1);
        // The four move buttons repeat while held: 500 ms before the first repeat, then every 100
        // ms.
        for (DbNavigator::Kind k : {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last}) {
            QVERIFY(f.nav.button(k)->autoRepeat());
            QCOMPARE(f.nav.button(k)->autoRepeatDelay(), 500);
            QCOMPARE(f.nav.button(k)->autoRepeatInterval(), 100);
        }
    }

    void deleteAsksFirstAndCancelKeepsTheRecord()
    {
        Fixture f(3);
        f.db.people->moveTo(1);
        dw::MessageBox::setNextAnswer(QMessageBox::Cancel);
        f.nav.button(DbNavigator::Delete)->click();
        QCOMPARE(dw::MessageBox::history(), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Person 02"_s, u"Person 03"_s}));

        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        f.nav.button(DbNavigator::Delete)->click();
        // With Ok, the current row 1 ("Person 02") goes. The requery shows the deletion reached
        // the stored data, not just the loaded rows.
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Person 03"_s}));
        f.db.people->requery();
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Person 03"_s}));
    }

    void editInsertPostCancelActOnTheRecord()
    {
        Fixture f(0);
        f.nav.button(DbNavigator::Edit)->click();   // an empty dataset: editing starts an insertion
        QCOMPARE(f.db.people->state(), ds::State::Insert);
        f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("New"));
        f.nav.button(DbNavigator::Post)->click();
        QCOMPARE(names(*f.db.people), QStringList{QStringLiteral("New")});
        f.nav.button(DbNavigator::Edit)->click();
        f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("Dropped"));
        f.nav.button(DbNavigator::Cancel)->click();
        QCOMPARE(names(*f.db.people), QStringList{QStringLiteral("New")});
        // With the cursor on the only row, Insert starts a new record at row 0.
        f.nav.button(DbNavigator::Insert)->click();
        QCOMPARE(f.db.people->state(), ds::State::Insert);
        QCOMPARE(f.db.people->currentRow(), 0);
    }

    // A refused save is reported and the record stays in its state.
    void failedPostIsReportedAndTheRowStaysInEdit()
    {
        Fixture f(2);
        // A beforePost handler that throws stands for a refused save. Post catches the ds::Error,
        // shows its text and leaves the dataset in Edit.
        f.db.people->events().beforePost = [](ds::Dataset&) { throw ds::Error(QStringLiteral("No saving today")); };
        f.nav.button(DbNavigator::Edit)->click();
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        f.nav.button(DbNavigator::Post)->click();
        QCOMPARE(dw::MessageBox::history(), QStringList{QStringLiteral("No saving today")});
        QCOMPARE(f.db.people->state(), ds::State::Edit);
    }

    void buttonsAreNamedAndCarryTheirHintsShownOnlyWhenSwitchedOn()
    {
        Fixture f(2);
        const QStringList hints = {u"Move to first record"_s, u"Move to prior record"_s, u"Move to next record"_s,
                                   u"Move to last record"_s, u"Insert new record"_s, u"Delete current record"_s,
                                   u"Edit current record"_s, u"Post changes of current record"_s,
                                   u"Cancel changes made to current record"_s, u"Filter the dataset"_s,
                                   u"View current record"_s, u"Locate a specific record"_s, u"Search the dataset"_s};
        const QStringList suffixes = {u"First"_s, u"Prior"_s, u"Next"_s, u"Last"_s, u"Insert"_s, u"Delete"_s, u"Edit"_s, u"Post"_s,
                                      u"Cancel"_s, u"FilterDialog"_s, u"RecordViewDialog"_s, u"LocateDialog"_s, u"SearchDialog"_s};
        for (int i = 0; i < AllKinds.size(); ++i) {
            auto* b = f.nav.findChild<QToolButton*>(QStringLiteral("nav") + suffixes[i]);
            QVERIFY2(b, qPrintable(suffixes[i]));
            // Each standard button is 25 by 25 and holds a default hint, but shows no tooltip
            // until hints are switched on.
            QCOMPARE(b->size(), QSize(25, 25));
            QCOMPARE(f.nav.hint(AllKinds[i]), hints[i]);
            QVERIFY(b->toolTip().isEmpty());
        }
        // setHintShown switches on one button's tooltip; setShowHints then switches on the rest,
        // each showing its own hint.
        f.nav.setHint(DbNavigator::Insert, QStringLiteral("Add one"));
        f.nav.setHintShown(DbNavigator::Insert, true);
        QCOMPARE(f.nav.button(DbNavigator::Insert)->toolTip(), QStringLiteral("Add one"));
        QVERIFY(f.nav.button(DbNavigator::Next)->toolTip().isEmpty());
        f.nav.setShowHints(true);
        QCOMPARE(f.nav.button(DbNavigator::Next)->toolTip(), QStringLiteral("Move to next record"));

        // Renaming the navigator renames its buttons, since each name is the navigator's name
        // followed by the kind.
        f.nav.setObjectName(QStringLiteral("other"));
        QVERIFY(f.nav.findChild<QToolButton*>(QStringLiteral("otherDelete")));
    }

    void customButtonShowsItsCaptionAndRunsOnlyItsHandler()
    {
        Fixture f(3);
        auto* ok = f.nav.findChild<QToolButton*>(QStringLiteral("navButton"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->font().bold());
        QCOMPARE(ok->palette().color(QPalette::ButtonText), QColor(Qt::darkGreen));

        int deletes = 0;
        // makeCustom swaps Delete's action: the click runs only the given handler, asks nothing
        // and deletes nothing. Like the added custom button, it stays enabled when the dataset
        // closes.
        f.nav.makeCustom(DbNavigator::Delete, QStringLiteral("-"), [&] { ++deletes; });
        auto* minus = f.nav.findChild<QToolButton*>(QStringLiteral("navDelete"));
        QCOMPARE(minus->text(), QStringLiteral("-"));
        minus->click();
        QCOMPARE(deletes, 1);
        QVERIFY(dw::MessageBox::history().isEmpty());
        QCOMPARE(f.db.people->rowCount(), 3);
        f.db.people->close();
        QVERIFY(minus->isEnabled());
        QVERIFY(ok->isEnabled());
    }

    void dialogButtonsOpenTheirDialogs()
    {
        Fixture f(3);
        const QList<std::pair<DbNavigator::Kind, QString>> dialogs = {
            {DbNavigator::FilterDialog, u"Filtru"_s}, {DbNavigator::RecordViewDialog, u"Inregistrare"_s},
            {DbNavigator::LocateDialog, u"Cauta inregistrare"_s}, {DbNavigator::SearchDialog, u"Cautare"_s}};
        for (const auto& [kind, caption] : dialogs) {
            QString shown;
            // The click blocks in the dialog's modal loop, so this zero-delay timer runs inside
            // it. It records the title and rejects the dialog so the click can return.
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                shown = modal ? modal->windowTitle() : QString();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            });
            f.nav.button(kind)->click();
            QCOMPARE(shown, caption);
        }
    }
};

QTEST_MAIN(TestDbNavigator)
#include "tst_dbnavigator.moc"
