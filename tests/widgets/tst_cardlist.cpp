/*
 * Tests the card list widget against the people dataset. CardFixture binds a list to PeopleDb's
 * people source, with the name as caption and two labelled items. Each test drives either the
 * dataset or the widget and checks that the other side follows. The cases cover card contents,
 * live edits, filtering and closing, keyboard paging, mouse clicks and the context-menu hook.
 */
#include "peopledb.h"

#include "widgets/cardlist.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct CardFixture {
    explicit CardFixture(int people) : db(people)
    {
        cards.setCaptionField(QStringLiteral("name"));
        cards.addItem(QStringLiteral("Group"), QStringLiteral("group_id"));
        cards.addItem(QStringLiteral("Salary"), QStringLiteral("salary"));
        cards.setDataSource(db.peopleSource.get());
        cards.resize(600, 300);
        cards.show();
    }
    PeopleDb db;
    dw::CardList cards;
};

} // namespace

class TestCardList : public QObject {
    Q_OBJECT
private slots:
    void oneCardPerRecordInDatasetOrder()
    {
        CardFixture f(4);
        QCOMPARE(f.cards.cardCount(), 4);
        QCOMPARE(f.cards.cardCaption(0), QStringLiteral("Person 01"));
        QCOMPARE(f.cards.cardCaption(3), QStringLiteral("Person 04"));
        // Person 02 is in group 2, and every person gets the salary text that addPerson sets.
        QCOMPARE(f.cards.cardValues(1), (QStringList{u"2"_s, u"1000.50"_s}));
        QCOMPARE(f.cards.labelWidth(), 118);

        f.db.people->moveTo(2);
        f.db.people->edit();
        f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("Renamed"));
        // The caption changes while the record is still in edit, before post.
        QCOMPARE(f.cards.cardCaption(2), QStringLiteral("Renamed"));
        f.db.people->post();
        f.db.people->setFilter(QStringLiteral("group_id = 1"));
        f.db.people->setFiltered(true);
        // Of four people only Person 01 and Person 04 are in group 1.
        QCOMPARE(f.cards.cardCount(), 2);
        f.db.people->close();
        QCOMPARE(f.cards.cardCount(), 0);
    }

    void pageKeysMoveNineCardsAndStopAtTheEnds()
    {
        CardFixture f(20);
        QCOMPARE(f.cards.currentCard(), 0);
        // Twenty cards paged by nine: 0 to 9 to 18, then clamped to the last index 19; back from
        // 19 to 10 to 1, then clamped at 0.
        const QList<std::pair<Qt::Key, int>> steps = {
            {Qt::Key_PageDown, 9}, {Qt::Key_PageDown, 18}, {Qt::Key_PageDown, 19}, {Qt::Key_PageDown, 19},
            {Qt::Key_PageUp, 10}, {Qt::Key_PageUp, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_Right, 1},
            {Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_End, 19}, {Qt::Key_Home, 0},
        };
        for (const auto& [key, expected] : steps) {
            QTest::keyClick(&f.cards, key);
            QCOMPARE(f.db.people->currentRow(), expected);
            QCOMPARE(f.cards.currentCard(), expected);
            // The current card is always in sight.
            QVERIFY(f.cards.rect().contains(f.cards.cardRect(expected)));
        }
    }

    void clickMakesTheCardCurrentAndTheListFollowsTheCursor()
    {
        CardFixture f(12);
        QTest::mouseClick(&f.cards, Qt::LeftButton, {}, f.cards.cardRect(1).center());
        QCOMPARE(f.db.people->currentRow(), 1);
        // With twelve cards in a 300 pixel high list, moving the cursor to the last card must
        // scroll the list, so the first visible card is no longer 0.
        f.db.people->last();
        QCOMPARE(f.cards.currentCard(), 11);
        QVERIFY(f.cards.rect().contains(f.cards.cardRect(11)));
        QVERIFY(f.cards.firstVisibleCard() > 0);
    }

    void contextMenuHookOpensTheMenuOverTheCard()
    {
        CardFixture f(3);
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        f.cards.setContextMenu(&menu);
        const QPoint at = f.cards.cardRect(2).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.cards.mapToGlobal(at));
        // The context menu event over card 2 must make that record current as well as show the
        // menu.
        QApplication::sendEvent(&f.cards, &event);
        QVERIFY(menu.isVisible());
        QCOMPARE(f.db.people->currentRow(), 2);
        menu.hide();
    }
};

QTEST_MAIN(TestCardList)
#include "tst_cardlist.moc"
