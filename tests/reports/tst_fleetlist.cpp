// The fleet list with its links, the car history runs and the runner's failures.
#include "reportfixture.h"

#include <reportui/previewwindow.h>
#include <widgets/messagebox.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Cars beyond the small fleet, so that the list runs over several pages.
void manyCars(TestDatabase& db)
{
    // Ids 10 to 109 add 100 cars, with plates TM-10-AAA to TM-109-AAA and km of three times the id
    // (e.g. 30 for id 10). Together with the three cars of the small fleet this gives the 103 rows
    // counted at the end of repeatsHeadingsAndNumbersEveryPage.
    for (int i = 10; i < 110; ++i)
        db.exec(QStringLiteral("insert into Masini (id, ProductName, SerialNumber, KmParcursi, Combustibil, Id_firma) "
                               "values (%1, 'Dacia', 'TM-%1-AAA', %2, '30', 1)")
                    .arg(i)
                    .arg(i * 3));
}

// The smallest template used here: one page with a 40-high title band and nothing in it.
// printReportFailures expects it to be refused with a message naming operator.
// failuresLeaveTheCarControlsEnabled adds a memo to it by replacing the "Height = 40" text.
const char* const NoOperatorTemplate = "object TprReport\n"
                                       "  object prPage1: TprPage\n"
                                       "    object prHTitleBand1: TprHTitleBand\n"
                                       "      Height = 40\n"
                                       "    end\n"
                                       "  end\n"
                                       "end\n";

} // namespace

class TestFleetList : public QObject {
    Q_OBJECT

private slots:
    void init() { dw::MessageBox::setAutoAnswer(true); }

    void listsTheCarsOfTheCarListAsItStands_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("all cars") << QString() << QStringList{u"CJ-12-ABC"_s, u"B-34-XYZ"_s, u"B-120-OCT"_s};
        // The filter text uses * as its wildcard and keeps the two B- plates in list order.
        QTest::newRow("search filter on") << QStringLiteral("SerialNumber like 'B-*'") << QStringList{u"B-34-XYZ"_s, u"B-120-OCT"_s};
    }
    void listsTheCarsOfTheCarListAsItStands()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, numbers);
        ReportFixture f;
        // An empty filter leaves adoCar unfiltered, which is the "all cars" row.
        if (!filter.isEmpty()) {
            f.module->adoCar->setFilter(filter);
            f.module->adoCar->setFiltered(true);
        }
        f.runner->ListaMasini();
        const rpt::PreparedReport& list = f.runner->prReport1.prepared();
        // Three cars or fewer fit on one page.
        QCOMPARE(list.pages.size(), std::size_t(1));
        // prMemoObj6 holds the plate of each row, and prMemoObj13 holds its running number. With
        // the B- filter this is {"1", "2"}, so numbering follows the filtered rows, not the car
        // ids.
        QCOMPARE(textsOf(list, u"prMemoObj6"_s), numbers);
        QStringList running;
        for (int i = 1; i <= numbers.size(); ++i)
            running << QString::number(i);
        QCOMPARE(textsOf(list, u"prMemoObj13"_s), running);
        // prMemoObj11 is the page footer, with the page number and the page total.
        QCOMPARE(textsOf(list, u"prMemoObj11"_s), QStringList{u"Pagina 1 din 1"_s});
        QVERIFY(f.runner->prReport1.preview());
        // The list preview is non-modal, so ListaMasini returns while it stays open.
        QVERIFY(!f.runner->prReport1.preview()->isModal());
        // The car dataset's controls must be enabled again once the list has been built.
        QVERIFY(!f.module->adoCar->controlsDisabled());
    }

    void repeatsHeadingsAndNumbersEveryPage()
    {
        ReportFixture f(manyCars);
        f.runner->ListaMasini();
        const rpt::PreparedReport& list = f.runner->prReport1.prepared();
        const int pages = int(list.pages.size());
        // 103 rows must overflow one page; otherwise the loop below would test nothing beyond the
        // first page.
        QVERIFY(pages >= 2);
        int rows = 0;
        for (int p = 0; p < pages; ++p) {
            // The column heading repeats on every page, while prMemoObj2 appears on the first page
            // only.
            QCOMPARE(textsOf(list, u"prMemoObj12"_s, p), QStringList{u"Nr. crt."_s});
            QCOMPARE(textsOf(list, u"prMemoObj2"_s, p).size(), p == 0 ? 1 : 0);
            // The total is the full page count, e.g. on three pages the second footer reads
            // "Pagina 2 din 3".
            QCOMPARE(textsOf(list, u"prMemoObj11"_s, p), QStringList{QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pages)});
            // The headings stand above the rows of their page.
            const auto& objects = list.pages[std::size_t(p)].objects;
            // firstRowTop starts at 1e9 so that any row lowers it. A page without rows keeps 1e9
            // and fails the check below.
            double headingBottom = 0, firstRowTop = 1e9;
            for (const rpt::PlacedObject& o : objects) {
                if (list.nameOf(o) == u"prMemoObj12") headingBottom = o.rect.bottom();
                if (list.nameOf(o) == u"prMemoObj13") firstRowTop = std::min(firstRowTop, o.rect.top());
            }
            // The first row must begin between 2 units above and less than 1 unit below the
            // heading's bottom. For a heading bottom of 100, a top from 98 up to just below 101
            // passes.
            QVERIFY(firstRowTop < headingBottom + 1 && firstRowTop >= headingBottom - 2);
            rows += textsOf(list, u"prMemoObj13"_s, p).size();
        }
        // Numbering runs on across pages and does not restart: 3 + 100 rows, and the last reads
        // 103.
        QCOMPARE(rows, 103);
        QCOMPARE(textsOf(list, u"prMemoObj13"_s).last(), QStringLiteral("103"));
    }

    void linksCarryTheCarsAndOpenTheirHistory()
    {
        ReportFixture f;
        f.runner->ListaMasini();
        QList<qint32> ids;
        for (const rpt::PlacedObject& o : f.runner->prReport1.prepared().pages[0].objects) {
            // Only the plate objects carry userData (the car id). Every other placed object must
            // carry none.
            QCOMPARE(o.userData.has_value(), f.runner->prReport1.prepared().nameOf(o) == u"prMemoObj6");
            if (o.userData)
                ids << *o.userData;
        }
        // The ids follow list order. By the plate checks below, Logan is CJ-12-ABC, Focus is
        // B-34-XYZ and Octavia is B-120-OCT.
        QCOMPARE(ids, (QList<qint32>{fleet::Logan, fleet::Focus, fleet::Octavia}));

        Qt::CursorShape cursor = Qt::ArrowCursor;
        bool highlight = false;
        // std::nullopt stands for the pointer over no link: the cursor stays an arrow and nothing
        // is highlighted. Over a car link it becomes a pointing hand with highlight.
        f.runner->prReport1PreviewMouseMove(std::nullopt, cursor, highlight);
        QCOMPARE(cursor, Qt::ArrowCursor);
        QVERIFY(!highlight);
        f.runner->prReport1PreviewMouseMove(fleet::Focus, cursor, highlight);
        QCOMPARE(cursor, Qt::PointingHandCursor);
        QVERIFY(highlight);

        f.gotoCar(fleet::Logan);
        // A right click is ignored: the current car stays Logan and no history preview opens.
        f.runner->prReport1PreviewMouseDown(fleet::Focus, Qt::RightButton, Qt::NoModifier);
        QCOMPARE(f.module->currentCarId(), int(fleet::Logan));
        QVERIFY(!f.runner->prReport2.preview());

        // A left click opens the history whether no modifier, Shift or Control is held.
        for (auto [car, modifiers] : {std::pair{fleet::Focus, Qt::KeyboardModifiers(Qt::NoModifier)},
                                      std::pair{fleet::Logan, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                      std::pair{fleet::Octavia, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
            f.runner->prReport1PreviewMouseDown(car, Qt::LeftButton, modifiers);
            // The click first makes the clicked car current in the car dataset, then builds that
            // car's history.
            QCOMPARE(f.module->currentCarId(), int(car));
            QVERIFY(f.runner->prReport2.preview());
            QVERIFY(f.runner->prReport1.preview());
            // The history opened from a link is not user-editable, unlike the one PrintReport
            // opens in historyOpensOnePreviewPerCall.
            QVERIFY(!f.runner->prReport2.report().settings.canUserEdit);
            const QStringList texts = pageTexts(f.runner->prReport2.prepared(), 0);
            const QString number = car == fleet::Focus ? u"B-34-XYZ"_s : car == fleet::Logan ? u"CJ-12-ABC"_s
                                                                                             : u"B-120-OCT"_s;
            QVERIFY(texts.contains(number));
        }
        // After three history clicks, only one history window stands beside the list.
        QCOMPARE(f.window->findChildren<rpt::PreviewWindow*>().size(), 2);
    }

    void linkToACarNoLongerListedDoesNothing()
    {
        ReportFixture f;
        f.runner->ListaMasini();
        f.gotoCar(fleet::Logan);
        // The filter keeps only CJ plates, so Octavia (B-120-OCT) is no longer in adoCar. Clicking
        // its link leaves Logan current and opens nothing.
        f.module->adoCar->setFilter(QStringLiteral("SerialNumber like 'CJ*'"));
        f.module->adoCar->setFiltered(true);
        f.runner->prReport1PreviewMouseDown(fleet::Octavia, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(f.module->currentCarId(), int(fleet::Logan));
        QVERIFY(!f.runner->prReport2.preview());
    }

    void runningTheListAgainReplacesItsPreview()
    {
        ReportFixture f;
        f.runner->ListaMasini();
        f.runner->prReport1PreviewMouseDown(fleet::Focus, Qt::LeftButton, Qt::NoModifier);
        f.runner->ListaMasini();
        // Objects scheduled with deleteLater are destroyed here, so the replaced list preview is
        // not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.window->findChildren<rpt::PreviewWindow*>().size(), 2); // new list + history
    }

    void failuresLeaveTheCarControlsEnabled()
    {
        ReportFixture f;
        // A memo printing a field that adoCar does not have is inserted into the title band.
        f.writeTemplate(u"masini.prt"_s, QByteArray(NoOperatorTemplate).replace("Height = 40", "Height = 40\n      object prMemoObj1: TprMemoObj\n        dRec.Versions = <\n          item\n            Memo.Strings = (\n              '[dm.adoCar.NoSuchField]')\n          end>\n        dRec.Right = 100\n        dRec.Bottom = 20\n      end"));
        // A faulty expression prints its object empty and is reported; the list still shows.
        f.runner->ListaMasini();
        QVERIFY(!f.module->adoCar->controlsDisabled());
        QVERIFY(f.runner->prReport1.preview());

        // Once the template is removed, ListaMasini throws. The message ends with
        // templateDirectory() + "masini.prt", so templateDirectory() must end with a separator.
        f.removeTemplate(u"masini.prt"_s);
        try {
            f.runner->ListaMasini();
            QFAIL("a missing template must fail");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), u"Cannot open file "_s + f.templateDirectory() + u"masini.prt"_s);
        }
        // The controls are enabled again even when the run throws.
        QVERIFY(!f.module->adoCar->controlsDisabled());
    }

    void historyOpensOnePreviewPerCall()
    {
        ReportFixture f;
        f.gotoCar(fleet::Logan);
        // PrintReport and IstoricMasina each open their own preview, kept in call order: Logan's
        // first, then Focus's.
        QVERIFY(f.runner->PrintReport(u"istoricmasini"_s, u"-"_s));
        f.gotoCar(fleet::Focus);
        f.runner->IstoricMasina();
        const QList<rpt::PreviewWindow*> previews = f.runner->printReportPreviews();
        QCOMPARE(previews.size(), 2);
        QVERIFY(pageTexts(previews[0]->prepared(), 0).contains(u"CJ-12-ABC"_s));
        QVERIFY(pageTexts(previews[1]->prepared(), 0).contains(u"B-34-XYZ"_s));
        QVERIFY(!pageTexts(previews[1]->prepared(), 0).contains(u"CJ-12-ABC"_s));
        QVERIFY(pageTexts(previews[1]->prepared(), 0).contains(u"Intocmit: -"_s));
        // Previews from PrintReport are user-editable and non-modal.
        QVERIFY(previews[0]->prepared().settings.canUserEdit);
        QVERIFY(!previews[0]->isModal());

        previews[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the first preview is closed and deferred deletions are run, only the second one's
        // object is still counted.
        QCOMPARE(f.runner->printReportObjectCount(), 1);
    }

    void cancelledPreparationShowsNothing()
    {
        struct Cancel : rpt::Progress {
            // Returning false from step cancels the preparation at its first step.
            bool step(int, int) override { return false; }
        } cancel;
        ReportFixture f;
        f.runner->setProgress(&cancel);
        // A cancelled PrintReport still returns true but leaves no object behind.
        QVERIFY(f.runner->PrintReport(u"istoricmasini"_s, u"-"_s));
        QCOMPARE(f.runner->printReportObjectCount(), 0);
        f.runner->ListaMasini();
        // A cancelled ListaMasini shows no preview, re-enables the car controls and leaves no
        // PreviewWindow anywhere under the main window.
        QVERIFY(!f.runner->prReport1.preview());
        QVERIFY(!f.module->adoCar->controlsDisabled());
        QVERIFY(f.window->findChildren<rpt::PreviewWindow*>().isEmpty());
    }

    void printReportFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QString>("message");
        // The empty QByteArray means no template is written, so the file is missing. The %1 is
        // filled with the template directory before comparing.
        QTest::newRow("missing template") << "lipsa" << QByteArray() << "Cannot open file %1lipsa.prt";
        QTest::newRow("no variable operator") << "faraoperator" << QByteArray(NoOperatorTemplate) << "operator";
    }
    void printReportFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, templateText);
        QFETCH(QString, message);
        ReportFixture f;
        if (!templateText.isEmpty())
            f.writeTemplate(name + u".prt"_s, templateText);
        try {
            f.runner->PrintReport(name, u"-"_s);
            QFAIL("PrintReport must fail");
        } catch (const std::exception& e) {
            if (message.contains(u"%1"_s))
                message = message.arg(f.templateDirectory());
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
        // A failed PrintReport leaves no object behind.
        QCOMPARE(f.runner->printReportObjectCount(), 0);
    }
};

// QTEST_MAIN is used, not the GUI-less form, because the tests create preview windows.
QTEST_MAIN(TestFleetList)
#include "tst_fleetlist.moc"
