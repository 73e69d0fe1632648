/*
 * Tests the dialogs and data-aware editors built on a people dataset under Romanian captions.
 * Covered are the filter expression builder and dialog, locate and search, the record view dialog
 * and panel, and the grid's effect on field order. So are the single-field edit, rich edit, lookup
 * combo and month calendar. The short-date format is fixed once to dd.MM.yyyy so typed dates parse
 * day first. Each test starts with an empty message history and queues answers with setNextAnswer
 * before the action that shows a box.
 */
#include "peopledb.h"
#include "widgets/datagrid.h"

#include "widgets/dbeditors.h"
#include "widgets/dbmonthcalendar.h"
#include "widgets/filterdialog.h"
#include "widgets/locatedialog.h"
#include "widgets/lookupdialog.h"
#include "widgets/messagebox.h"
#include "widgets/recordviewdialog.h"
#include "widgets/recordviewpanel.h"
#include "widgets/searchdialog.h"

#include "dataset/error.h"
#include "dataset/field.h"
#include "dataset/shortdate.h"

#include "i18n/translations.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

using dw::FilterCondition;

class TestDialogs : public QObject {
    Q_OBJECT
    // The dialogs' captions and messages as the program shows them.
    i18n::ScopedRomanian romanian;

private slots:
    void initTestCase() { ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy")); }
    void init() { dw::MessageBox::clearHistory(); }

    void filterExpressionQuotesEachValueForItsField_data()
    {
        QTest::addColumn<QList<FilterCondition>>("conditions");
        QTest::addColumn<QString>("expected");
        // Text goes in single quotes with an embedded quote doubled, so O'Neil becomes 'O''Neil'.
        QTest::newRow("text") << QList<FilterCondition>{{u"name"_s, FilterCondition::Equal, u"O'Neil"_s, false}}
                              << "[name] = 'O''Neil'";
        // Contains wraps the value in asterisks and StartsWith appends one. A true flag joins its
        // condition to the previous one with or, while the all-false numbers row joins with and.
        QTest::newRow("contains and starts with")
            << QList<FilterCondition>{{u"name"_s, FilterCondition::Contains, u"er"_s, false},
                                      {u"notes"_s, FilterCondition::StartsWith, u"x"_s, true}}
            << "[name] like '*er*' or [notes] like 'x*'";
        // Numbers are trimmed and left unquoted, and a comma decimal becomes a point: " 2 " gives
        // 2 and "12,5" gives 12.5.
        QTest::newRow("numbers") << QList<FilterCondition>{{u"group_id"_s, FilterCondition::GreaterOrEqual, u" 2 "_s, false},
                                                           {u"salary"_s, FilterCondition::Less, u"12,5"_s, false}}
                                 << "[group_id] >= 2 and [salary] < 12.5";
        // A date is parsed with the short-date format and written between hash signs.
        QTest::newRow("date") << QList<FilterCondition>{{u"born"_s, FilterCondition::NotEqual, u"05.03.2008"_s, false}}
                              << "[born] <> #05.03.2008#";
        QTest::newRow("none") << QList<FilterCondition>{} << "";
    }
    void filterExpressionQuotesEachValueForItsField()
    {
        QFETCH(QList<FilterCondition>, conditions);
        QFETCH(QString, expected);
        PeopleDb db(0);
        QCOMPARE(dw::buildFilterExpression(*db.people, conditions), expected);
    }

    void filterExpressionRefusesAValueThatDoesNotSuitItsField()
    {
        PeopleDb db(0);
        // The builder throws ds::Error instead of returning an expression for each of these: a
        // word for a whole-number field, a text that is no date, and a field the dataset lacks.
        for (const FilterCondition& c : {FilterCondition{u"group_id"_s, FilterCondition::Equal, u"two"_s, false},
                                         FilterCondition{u"born"_s, FilterCondition::Equal, u"yesterday"_s, false},
                                         FilterCondition{u"nothing"_s, FilterCondition::Equal, u"1"_s, false}})
            QVERIFY_THROWS_EXCEPTION(ds::Error, dw::buildFilterExpression(*db.people, {c}));
    }

    void filterDialogKeepsOnlyMatchingRecordsAndClears()
    {
        PeopleDb db(6);
        // Six seeded people plus O'Neil in group 3 make seven rows.
        db.addPerson(QStringLiteral("O'Neil"), 3);
        {
            // The dialog lives in its own block, so the checks after it see what remains once it
            // is gone.
            dw::FilterDialog dialog(*db.people);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Filtru"));
            dialog.addCondition({u"group_id"_s, FilterCondition::Equal, u"1"_s, false});
            // The case differs from the stored name, yet O'Neil is kept. The true flag ors this
            // condition with group 1, which keeps Person 01 and Person 04.
            dialog.addCondition({u"name"_s, FilterCondition::Equal, u"o'neil"_s, true});
            QVERIFY(dialog.apply());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // The composer's first row was left without a value: it takes no part.
        QVERIFY(db.people->isFiltered());
        QCOMPARE(names(*db.people), (QStringList{u"Person 01"_s, u"Person 04"_s, u"O'Neil"_s}));
        {
            dw::FilterDialog dialog(*db.people);
            // Clearing removes the filter and brings back all seven rows.
            dialog.clearFilter();
        }
        QVERIFY(!db.people->isFiltered());
        QCOMPARE(db.people->rowCount(), 7);
    }

    void filterDialogReportsABadValueAndStaysOpen()
    {
        PeopleDb db(3);
        dw::FilterDialog dialog(*db.people);
        dialog.addCondition({u"group_id"_s, FilterCondition::Less, u"abc"_s, false});
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        // apply returns false after one message and leaves the dataset unfiltered. It does not
        // accept, so the dialog stays open.
        QVERIFY(!dialog.apply());
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(!db.people->isFiltered());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void locateMakesTheFirstMatchCurrentOrSaysNoneMatches()
    {
        PeopleDb db(6);
        dw::LocateDialog dialog(*db.people);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cauta inregistrare"));
        dialog.setField(QStringLiteral("group_id"));
        dialog.setValueText(QStringLiteral("3"));
        // Rows are searched from the top: the first row in group 3 is row 2, which becomes
        // current.
        QVERIFY(dialog.locate());
        QCOMPARE(db.people->currentRow(), 2);

        dialog.setField(QStringLiteral("name"));
        dialog.setValueText(QStringLiteral("Nobody"));
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        // A failed locate shows one message naming the searched text and leaves the cursor where
        // the last match put it.
        QVERIFY(!dialog.locate());
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(dw::MessageBox::history().first().contains(QStringLiteral("Nobody")));
        QCOMPARE(db.people->currentRow(), 2);
    }

    void searchFollowsTheTextWhileItIsTyped()
    {
        PeopleDb db(0);
        for (const char* n : {"Bianca", "Andrei", "Ana", "Bogdan"})
            db.addPerson(QString::fromLatin1(n), 1);
        db.people->first();
        dw::SearchDialog dialog(*db.people);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cautare"));
        dialog.setField(QStringLiteral("name"));
        const QList<std::pair<QChar, QString>> typing = {
            {u'b', u"Bianca"_s}, {u'o', u"Bogdan"_s}, {u'x', u"Bogdan"_s}};
        for (const auto& [key, expected] : typing) {
            QTest::keyClicks(dialog.searchEdit(), QString(key));
            QCOMPARE(db.people->fieldByName(u"name"_s).asString(), expected);
        }
        dialog.searchEdit()->clear();
        // Matching ignores case and takes the first row in order. "AN" fits Andrei and Ana and
        // lands on Andrei; "ANa" then narrows it to Ana.
        QTest::keyClicks(dialog.searchEdit(), QStringLiteral("AN"));
        QCOMPARE(db.people->fieldByName(u"name"_s).asString(), QStringLiteral("Andrei"));
        QTest::keyClicks(dialog.searchEdit(), QStringLiteral("a"));
        QCOMPARE(db.people->fieldByName(u"name"_s).asString(), QStringLiteral("Ana"));
    }

    void recordViewDialogEditsAllFieldsAndOkPostsCancelDrops()
    {
        PeopleDb db(2);
        {
            dw::RecordViewDialog dialog(*db.peopleSource);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Inregistrare"));
            QCOMPARE(dialog.panel()->rowCount(), db.people->fieldCount());
            auto* name = qobject_cast<QLineEdit*>(dialog.panel()->editorAt(1));
            QCOMPARE(name->text(), QStringLiteral("Person 01"));
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Kept"));
            QCOMPARE(db.people->state(), ds::State::Edit);
            // Accept posts and returns the dataset to Browse. The second dialog's reject drops
            // "Dropped", which the requery confirms.
            dialog.accept();
        }
        QCOMPARE(db.people->state(), ds::State::Browse);
        {
            dw::RecordViewDialog dialog(*db.peopleSource);
            auto* name = qobject_cast<QLineEdit*>(dialog.panel()->editorAt(1));
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Dropped"));
            dialog.reject();
        }
        db.people->requery();
        QCOMPARE(names(*db.people), (QStringList{u"Kept"_s, u"Person 02"_s}));
    }

    void dialogsListFieldsInTheOrderAGridMovedThemTo()
    {
        PeopleDb db(2);
        dw::DataGrid grid;
        grid.setDataSource(db.peopleSource.get());
        // "nothing" is not a field of the dataset and is skipped, leaving salary and name.
        grid.setColumns({{u"salary"_s, 10, u"Pay"_s}, {u"nothing"_s, 5, u"None"_s}, {u"name"_s, 20, u"Full name"_s}});
        // The grid's fields move to the front in its column order and take its titles as labels;
        // the others follow in their own order. Afterwards only salary and name show, as the plain
        // grid's two columns below confirm.
        grid.applyColumnsToFields(true);
        QStringList expected;
        for (const char* field : {"salary", "name", "id", "born", "group_id", "notes", "group_name"})
            expected << db.people->findField(QString::fromUtf8(field))->displayLabel();
        QCOMPARE(expected.mid(0, 2), (QStringList{u"Pay"_s, u"Full name"_s}));

        // The record view still lists all seven fields in the new order, so editor 0 is now
        // salary.
        dw::RecordViewDialog view(*db.peopleSource);
        QStringList labels;
        for (int row = 0; row < view.panel()->rowCount(); ++row)
            labels << view.panel()->labelAt(row)->text();
        QCOMPARE(labels, expected);
        auto* salary = qobject_cast<QLineEdit*>(view.panel()->editorAt(0));
        QVERIFY(salary);
        QCOMPARE(salary->text(), db.people->findField(u"salary"_s)->displayText());

        dw::FilterDialog filter(*db.people);
        bool listed = false;
        // At least one of the filter dialog's combo boxes must list the same labels in the same
        // order.
        for (QComboBox* box : filter.findChildren<QComboBox*>()) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            listed = listed || items == expected;
        }
        QVERIFY(listed);

        // A grid without its own columns shows the visible fields in that order.
        dw::DataGrid plain;
        plain.setDataSource(db.peopleSource.get());
        QCOMPARE(plain.datasetModel()->columnCount(), 2);
        QCOMPARE(plain.datasetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pay"));
        QCOMPARE(plain.datasetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Full name"));
    }

    void recordViewPanelLaysOutRowsInItsOwnOrder()
    {
        PeopleDb db(2);
        dw::RecordViewPanel panel;
        panel.setDataSource(db.peopleSource.get());
        panel.addRow(u"salary"_s, u"Pay"_s, 10);
        panel.addRow(u"name"_s, u"A much longer label "_s, 30, dw::RecordViewPanel::Edit, u"nameEdit"_s);
        panel.addRow(u"notes"_s, u"Notes"_s, 40, dw::RecordViewPanel::RichEdit, u"notesEdit"_s);
        panel.resize(700, 400);
        // Showing the panel and processing events lets the layout place the rows before geometry
        // is read.
        panel.show();
        QCoreApplication::processEvents();
        QCOMPARE(panel.labelAt(1)->text(), QStringLiteral("A much longer label "));
        QCOMPARE(qobject_cast<QLineEdit*>(panel.editorAt(0))->text(), QStringLiteral("1000.50"));
        QVERIFY(panel.findChild<dw::DbEdit*>(QStringLiteral("nameEdit")));
        // One label column as wide as the widest label, 20 px before it, 4 px between rows.
        QCOMPARE(panel.editorAt(0)->x(), panel.editorAt(1)->x());
        QVERIFY(panel.editorAt(0)->x() >= panel.labelAt(1)->sizeHint().width() + 20);
        QCOMPARE(panel.labelAt(0)->x(), 20);
        // QRect::bottom() is top plus height minus one, hence the extra 1 when measuring the 4 px
        // gap.
        QCOMPARE(panel.editorAt(1)->geometry().top() - panel.editorAt(0)->geometry().bottom() - 1, 4);
        QVERIFY(panel.editorAt(1)->width() > panel.editorAt(0)->width());

        // Editors follow the cursor.
        db.people->next();
        QCOMPARE(qobject_cast<QLineEdit*>(panel.editorAt(1))->text(), QStringLiteral("Person 02"));
    }

    void dbEditReportsATextItsFieldRefusesOnLeaving()
    {
        PeopleDb db(1);
        dw::DbEdit edit;
        edit.bind(db.peopleSource.get(), QStringLiteral("born"));
        edit.selectAll();
        // A text that is no date still starts editing, but it is held as a pending error instead
        // of reaching the field.
        QTest::keyClicks(&edit, QStringLiteral("31.02.x"));
        QCOMPARE(db.people->state(), ds::State::Edit);
        QVERIFY(!edit.pendingError().isEmpty());
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        // editingFinished, as sent on leaving the edit, reports the pending error in one message.
        emit edit.editingFinished();
        QCOMPARE(dw::MessageBox::history().size(), 1);
        edit.selectAll();
        // A valid text clears the pending error and sets the field; under dd.MM.yyyy "02.03.2001"
        // is 2 March 2001.
        QTest::keyClicks(&edit, QStringLiteral("02.03.2001"));
        QVERIFY(edit.pendingError().isEmpty());
        QCOMPARE(db.people->fieldByName(u"born"_s).asDateTime().date(), QDate(2001, 3, 2));
    }

    void richEditStoresPlainTextWithinTheFieldLength()
    {
        PeopleDb db(1);
        dw::DbRichEdit edit;
        edit.bind(db.peopleSource.get(), QStringLiteral("group_name"));   // 30 characters at most
        QVERIFY(!edit.acceptRichText());
        edit.setPlainText(QStringLiteral("see http://example.org"));
        QCOMPARE(db.people->state(), ds::State::Edit);
        QCOMPARE(db.people->fieldByName(u"group_name"_s).asString(), QStringLiteral("see http://example.org"));
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        // 31 characters exceed the 30-character field. One message is shown, and both the editor
        // and the field keep the earlier text.
        edit.setPlainText(QString(31, QLatin1Char('x')));
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(edit.toPlainText(), QStringLiteral("see http://example.org"));
        QCOMPARE(db.people->fieldByName(u"group_name"_s).asString(), QStringLiteral("see http://example.org"));
    }

    void lookupEditWritesTheChosenRowsValue()
    {
        PeopleDb db(2);
        dw::DbLookupComboDlg combo;
        combo.setLookup({db.groupsSource.get(), u"name"_s, {{u"name"_s, 20, u"Name"_s}}, false, false, 209, {}});
        combo.bind(db.peopleSource.get(), QStringLiteral("group_name"));
        // openDialog runs the lookup dialog modally. This zero-delay timer runs inside that loop,
        // checks the dialog is at most 209 tall, picks row 2 and accepts.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Lookup"));
            QVERIFY(dialog->height() <= 209);
            dialog->selectRow(2);
            dialog->accept();
        });
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("typing opens nothing"));
        QVERIFY(combo.openDialog());
        QCOMPARE(db.people->state(), ds::State::Edit);
        // Row 2 of the groups is "Blue". Accepting writes it into group_name, so the dataset is in
        // Edit and the combo shows the name.
        QCOMPARE(db.people->fieldByName(u"group_name"_s).asString(), QStringLiteral("Blue"));
        QCOMPARE(combo.text(), QStringLiteral("Blue"));
    }

    void monthCalendarYearsStartAt2009()
    {
        dw::DbMonthCalendar calendar;
        // Dates before 1 January 2009 are raised to it, later ones are kept, and the calendar
        // shows the chosen date's month.
        QCOMPARE(calendar.minimumDate(), QDate(2009, 1, 1));
        calendar.setDate(QDate(2008, 5, 1));
        QCOMPARE(calendar.date(), QDate(2009, 1, 1));
        calendar.setDate(QDate(2026, 12, 12));
        QCOMPARE(calendar.date(), QDate(2026, 12, 12));
        QCOMPARE(calendar.monthShown(), 12);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
