/*
 * Exercises the preview window and the report engine through Qt Test, using a three-page prepared
 * report built in memory. The tests cover page navigation, zoom modes, keyboard shortcuts, text
 * search, the mouse handlers, in-place editing, PDF and PNG export, and printing. Two helpers
 * support them: one maps an object's page rectangle to widget coordinates through the page view,
 * and one counts PDF pages by running pdfinfo. The last tests check that the progress window goes
 * away, the engine's error messages, and the lifetime of modal and non-modal previews. Tests that
 * send mouse input first wait for the window to be exposed, because hit positions depend on the
 * laid-out view.
 */
#include "report/codec.h"
#include "report/datainterface.h"
#include "reportui/engine.h"
#include "report/prepare.h"
#include "reportui/previewprogress.h"
#include "reportui/previewwindow.h"
#include "report/units.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// Three pages: a heading and ten linked registration numbers per page.
PreparedReport threePages(bool canEdit)
{
    // The settings flag decides whether the preview offers edit mode; editModeOnlyWhenAllowed
    // relies on false and editedPagesArePrintedAndExported on true.
    PreparedReport r;
    r.settings.canUserEdit = canEdit;
    Object cell;
    cell.kind = ObjectKind::Text;
    cell.name = u"prMemoObj6"_s;
    // The two styles are pushed in this order, so index 0 is the cell style and index 1 the
    // heading style, matching the third field of the page objects below.
    r.styles.push_back({cell, {}, 2, 1});
    Object heading = cell;
    heading.name = u"title"_s;
    r.styles.push_back({heading, {}, 2, 1});
    for (int p = 0; p < 3; ++p) {
        PreparedPage page;
        // The page size is an A4 sheet converted from millimetres to the pixel units the prepared
        // pages use.
        page.size = QSizeF(units::mmToPx(210), units::mmToPx(297));
        // The heading is always object 0 on each page, so cell i becomes object i + 1. It carries
        // no datum, which the mouse test relies on.
        page.objects.push_back({QRectF(40, 40, 300, 30), QString(u"Pagina %1"_s).arg(p + 1), 1, -1, std::nullopt});
        for (int i = 0; i < 10; ++i) {
            // Registration numbers run across pages. For example, page 1 cell 2 gives car 12, text
            // B-12-CAR and datum 512.
            const int car = p * 10 + i;
            page.objects.push_back({QRectF(40, 100 + i * 25, 150, 20), QString(u"B-%1-CAR"_s).arg(car), 0, -1, 500 + car});
        }
        r.pages.push_back(page);
    }
    return r;
}

QPoint centre(const PreviewWindow& w, int object)
{
    // Indexes the page currently shown, so the caller must turn to the right page first. Because
    // the result goes through toWidget, it follows the current zoom.
    const auto& o = w.prepared().pages[std::size_t(w.currentPage())].objects[std::size_t(object)];
    return w.pageView()->toWidget(o.rect.center());
}

int pdfPages(const QString& pdf)
{
    // Runs pdfinfo for up to 30 seconds. It returns -1 when the tool is absent or prints no Pages
    // line, which fails the caller's comparison instead of crashing.
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TstPreview : public QObject {
    Q_OBJECT

private slots:
    void navigationAndZoom()
    {
        PreviewWindow w(threePages(false));
        w.resize(800, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Actions are found by object name. A missing name yields a null pointer, and triggering
        // it would crash the test.
        auto trigger = [&](const char* name) { w.findChild<QAction*>(QString::fromUtf8(name))->trigger(); };
        trigger("actNext");
        QCOMPARE(w.currentPage(), 1);
        trigger("actLast");
        QCOMPARE(w.currentPage(), 2);
        trigger("actNext"); // stays on the last page
        QCOMPARE(w.currentPage(), 2);
        // The spin box counts from 1 while currentPage counts from 0, so the last page shows 3.
        QCOMPARE(w.findChild<QSpinBox*>(u"pageNumber"_s)->value(), 3);
        w.findChild<QSpinBox*>(u"pageNumber"_s)->setValue(2);
        QCOMPARE(w.currentPage(), 1);
        trigger("actFirst");
        QCOMPARE(w.currentPage(), 0);
        trigger("actPrior");
        QCOMPARE(w.currentPage(), 0);

        const QSizeF page = w.prepared().pages[0].size;
        w.setZoom(PreviewWindow::ZoomMode::WholePage);
        // sizeHint is the scaled page size, so comparing hints compares the zoom levels.
        const QSize whole = w.pageView()->sizeHint();
        w.setZoom(PreviewWindow::ZoomMode::FitWidth);
        const QSize wide = w.pageView()->sizeHint();
        QVERIFY(wide.width() > whole.width());
        // FitWidth must keep the page's aspect ratio, 210/297 ≈ 0.707, within 0.05.
        QVERIFY(std::abs(wide.width() / double(wide.height()) - page.width() / page.height()) < 0.05);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 200);
        // The percent zoom is scaled by the screen's logical DPI over 96. For example, 200% gives
        // 2.0 at 96 dpi and 3.0 at 144 dpi.
        QCOMPARE(w.zoomFactor(), 2.0 * w.logicalDpiX() / 96.0);
    }

    // Without a mouse: Page Down / Page Up turn the pages, Ctrl+F goes to the search box and
    // Escape closes the window.
    void keyboardReachesEverything()
    {
        // The window is allocated on the heap with WA_DeleteOnClose, so closing it with Escape
        // deletes it. The QPointer then turns null, and QTRY_VERIFY polls for that.
        auto* w = new PreviewWindow(threePages(false));
        w->setAttribute(Qt::WA_DeleteOnClose);
        const QPointer<PreviewWindow> alive(w);
        w->show();
        // The test waits for activation, not only exposure, because key clicks need the window to
        // hold focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_PageDown);
        QCOMPARE(w->currentPage(), 1);
        QTest::keyClick(w, Qt::Key_PageUp);
        QCOMPARE(w->currentPage(), 0);
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(u"findText"_s));
        // Escape is sent to the focused search box, which proves it still closes the window while
        // the line edit has focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }

    void findGoesFromHitToHitAcrossPages()
    {
        PreviewWindow w(threePages(false));
        // The search ignores case. "b-15" matches B-15-CAR, which is car 15 on page index 1.
        QVERIFY(w.findText(u"b-15"_s));
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(w.findText(u"Pagina"_s)); // a new text starts from the shown page
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(w.findText(u"Pagina"_s)); // the next hit is on the next page
        QCOMPARE(w.currentPage(), 2);
        QVERIFY(w.findText(u"Pagina"_s)); // and it wraps to the first
        QCOMPARE(w.currentPage(), 0);
        // A text with no match anywhere returns false.
        QVERIFY(!w.findText(u"nimic"_s));
    }

    void mouseReportsTheUserDatumUnderIt()
    {
        PreviewWindow w(threePages(false));
        w.resize(800, 900);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Turns to page index 1, where the cells hold cars 10 to 19 and data 510 to 519.
        w.nextPage();
        std::optional<qint32> moved;
        // The handler gets the datum under the cursor and may change the cursor shape and the
        // highlight through its reference parameters. When there is no datum, it leaves them at
        // their defaults.
        w.setMouseMoveHandler([&](std::optional<qint32> data, Qt::CursorShape& cursor, bool& highlight) {
            moved = data;
            if (data) {
                cursor = Qt::PointingHandCursor;
                highlight = true;
            }
        });
        QList<std::tuple<std::optional<qint32>, Qt::MouseButton, Qt::KeyboardModifiers>> presses;
        w.setMousePressHandler([&](std::optional<qint32> data, Qt::MouseButton b, Qt::KeyboardModifiers m, bool) {
            presses.append({data, b, m});
        });
        PreviewPageView* view = w.pageView();
        // Object 3 on page 1 is cell 2, which is car 12, so the reported datum is 512.
        QTest::mouseMove(view, centre(w, 3));
        QCOMPARE(moved, std::optional<qint32>(512));
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
        // highlighted reports the object index, not the datum. It is -1 when nothing is
        // highlighted.
        QCOMPARE(view->highlighted(), 3);
        QTest::mouseMove(view, centre(w, 0)); // the title carries no datum
        QCOMPARE(moved, std::optional<qint32>());
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view->highlighted(), -1);

        // Object 5 is cell 4, car 14, datum 514. The Shift modifier must reach the handler
        // unchanged.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centre(w, 5));
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(w, 0));
        // Mouse moves add no entries; only the two clicks count.
        QCOMPARE(presses.size(), 2);
        QCOMPARE(std::get<0>(presses[0]), std::optional<qint32>(514));
        QCOMPARE(std::get<1>(presses[0]), Qt::LeftButton);
        QCOMPARE(std::get<2>(presses[0]), Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(std::get<0>(presses[1]), std::optional<qint32>());
        QCOMPARE(std::get<1>(presses[1]), Qt::RightButton);
    }

    void editModeOnlyWhenAllowed()
    {
        PreviewWindow locked(threePages(false));
        QVERIFY(!locked.findChild<QAction*>(u"actEdit"_s)->isVisible());
        // With canUserEdit off, setEditing(true) has no effect and the edit action stays hidden.
        locked.setEditing(true);
        QVERIFY(!locked.isEditing());
    }

    void editedPagesArePrintedAndExported()
    {
        // pdfPages relies on pdfinfo as well, which comes from the same tool set.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("poppler-utils are not installed");
        PreviewWindow w(threePages(true));
        w.resize(800, 900);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QAction*>(u"actEdit"_s)->trigger();
        QVERIFY(w.isEditing());
        PreviewPageView* view = w.pageView();
        // Replaces the interactive editor with a function that appends a fixed suffix, so the
        // double click below completes without a dialog.
        view->setTextEditor([](const QString& old) -> std::optional<QString> { return old + u" RETIPARIT"_s; });
        // scale converts page units to widget pixels, so drag offsets are given in page units and
        // multiplied by it.
        const double s = view->scale();
        // Object 2 on page 0 is cell 1, car 1.
        const QRectF before = w.prepared().pages[0].objects[2].rect;

        // Move: drag from the object's centre by 60 x 30 page units.
        const QPoint from = centre(w, 2);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(int(60 * s), int(30 * s)));
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(int(60 * s), int(30 * s)));
        const QRectF moved = w.prepared().pages[0].objects[2].rect;
        // The tolerance of 2 page units absorbs the int truncation of the offset in pixels. A move
        // must leave the size unchanged.
        QVERIFY(std::abs(moved.left() - (before.left() + 60)) < 2 && std::abs(moved.top() - (before.top() + 30)) < 2);
        QCOMPARE(moved.size(), before.size());

        // Resize: drag the selected object's bottom-right corner.
        const QPoint corner = view->toWidget(moved.bottomRight());
        QTest::mousePress(view, Qt::LeftButton, {}, corner);
        QTest::mouseMove(view, corner + QPoint(int(40 * s), 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, corner + QPoint(int(40 * s), 0));
        QVERIFY(std::abs(w.prepared().pages[0].objects[2].rect.width() - (before.width() + 40)) < 2);

        // Retype
        QTest::mouseDClick(view, Qt::LeftButton, {}, centre(w, 1));
        QCOMPARE(w.prepared().pages[0].objects[1].text, QString(u"B-0-CAR RETIPARIT"_s));

        QTemporaryDir dir;
        // The provider returns a path without an extension; the export adds .pdf, as the next
        // lines expect.
        w.setFileNameProvider([&](const QString&, const QString&) { return dir.filePath(u"editat"_s); });
        w.findChild<QAction*>(u"actExportPdf"_s)->trigger();
        const QString pdf = dir.filePath(u"editat.pdf"_s);
        QCOMPARE(pdfPages(pdf), 3);
        QProcess text;
        // Extracts only page 1 to standard output, where the retyped cell sits.
        text.start(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
        text.waitForFinished(30000);
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(u"B-0-CAR RETIPARIT"_s));

        // PNG export writes one file per page, with -1, -2 and -3 inserted before the extension.
        w.setFileNameProvider([&](const QString&, const QString&) { return dir.filePath(u"pagina.png"_s); });
        w.findChild<QAction*>(u"actExportPng"_s)->trigger();
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QImage(dir.filePath(QString(u"pagina-%1.png"_s).arg(i))).width() > 1000); // 150 dpi

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"tiparit.pdf"_s));
        // Printing to a high-resolution PDF printer must also render all three edited pages.
        w.printTo(printer);
        QCOMPARE(pdfPages(dir.filePath(u"tiparit.pdf"_s)), 3);
    }

    void windowFitsTheAvailableScreen()
    {
        PreviewWindow w(threePages(false));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect available = w.screen()->availableGeometry();
        // Checks the frame geometry, including decorations, not only the client area.
        QVERIFY2(available.contains(w.frameGeometry()),
                 qPrintable(QString(u"%1x%2 in %3x%4"_s).arg(w.frameGeometry().width()).arg(w.frameGeometry().height()).arg(available.width()).arg(available.height())));
    }

    // The export proposes the report's name and the day it was prepared, and says where it wrote.
    void pdfExportProposesANameAndSaysWhereItWrote()
    {
        PreparedReport report = threePages(false);
        report.title = u"Istoric masina: CJ/12"_s;
        report.preparedAt = QDateTime(QDate(2026, 3, 7), QTime(10, 30));
        PreviewWindow w(report);
        QTemporaryDir dir;
        QString proposed;
        // This three-argument provider receives the proposed name third. It keeps only the file
        // name and places it in the temporary directory.
        w.setFileNameProvider([&](const QString&, const QString&, const QString& name) {
            proposed = name;
            return dir.filePath(QFileInfo(name).fileName());
        });
        w.findChild<QAction*>(u"actExportPdf"_s)->trigger();
        // The colon is dropped, the slash becomes a hyphen, and the day the report was prepared is
        // appended in year-month-day form.
        QCOMPARE(QFileInfo(proposed).fileName(), QString(u"Istoric masina CJ-12 2026-03-07.pdf"_s));
        const QString written = dir.filePath(u"Istoric masina CJ-12 2026-03-07.pdf"_s);
        QVERIFY(QFileInfo::exists(written));
        // The status message shows the written path with native separators.
        QVERIFY2(w.statusBar()->currentMessage().contains(QDir::toNativeSeparators(written)),
                 qPrintable(w.statusBar()->currentMessage()));
    }

    // A preparation that ended leaves no progress window behind, also while a modal preview
    // runs an event loop of its own (the trip sheet's) in the handler that prepared it.
    void progressWindowIsGoneWhenThePreparationEnds()
    {
        QWidget owner;
        owner.show();
        ProgressWindow progress(&owner);
        bool shownInModalLoop = false;
        QEventLoop handler;
        // The single-shot timer makes begin, step and end run inside the handler loop, like a
        // preparation started from an event handler.
        QTimer::singleShot(0, &owner, [&] {
            progress.begin();
            progress.step(1, 1);
            progress.end();
            // The nested loop spins for 800 ms, giving a deferred show of the progress dialog time
            // to happen before the check.
            QEventLoop modal;
            QTimer::singleShot(800, &modal, &QEventLoop::quit);
            modal.exec();
            for (QWidget* w : QApplication::topLevelWidgets())
                shownInModalLoop = shownInModalLoop || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
            handler.quit();
        });
        handler.exec();
        QVERIFY(!shownInModalLoop);
    }

    void engineMessages()
    {
        ReportEngine engine;
        // The file sits in a subdirectory of temp that the test never creates.
        const QString missing = QDir::temp().filePath(u"nu-exista/masini.prt"_s);
        try {
            engine.load(missing);
            QFAIL("loaded a missing file");
        } catch (const TemplateError& e) {
            // The load error names the full path it tried.
            QCOMPARE(e.text(), QString(u"Cannot open file %1"_s).arg(missing));
        }
        engine.report().variables.append(Variable{u"operator"_s, u""_s, u"prvvtString"_s, {}});
        // Variable names match without regard to case, so OPERATOR sets the variable declared as
        // operator.
        engine.setVariable(u"OPERATOR"_s, u"-"_s);
        QCOMPARE(engine.report().variables[0].value, QString(u"-"_s));
        // Setting a variable the report does not declare throws instead of adding it.
        QVERIFY_THROWS_EXCEPTION(ReportError, engine.setVariable(u"cnp"_s, u"x"_s));
        QVERIFY(engine.prepare()); // no page design: nothing prepared
        try {
            // Showing a preview when nothing was prepared throws, even though prepare itself
            // succeeded.
            engine.showPreview();
            QFAIL("previewed an empty report");
        } catch (const ReportError& e) {
            QCOMPARE(e.message(), QString(u"Report is empty"_s));
        }
    }

    void modalPreviewWaitsAndPreparingClosesTheOpenOne()
    {
        ReportEngine engine(TemplateFormat::Fr3);
        Page page;
        Band title;
        title.kind = BandKind::ReportTitle;
        title.height = 40;
        Object o;
        o.name = u"Memo1"_s;
        o.rect = QRectF(0, 0, 200, 20);
        o.text = u"Foaie de parcurs"_s;
        title.objects.append(o);
        page.bands.append(title);
        engine.report().pages.append(page);
        engine.report().settings.previewModal = true;
        QVERIFY(engine.prepare());
        bool closedFromInside = false;
        // The timer fires while showPreview's modal loop is running. It records whether the
        // preview was visible at that moment and then closes it, which ends the loop.
        QTimer::singleShot(200, [&] {
            closedFromInside = engine.preview() && engine.preview()->isVisible();
            engine.preview()->close();
        });
        engine.showPreview(); // returns only when the window is closed
        QVERIFY(closedFromInside);

        engine.report().settings.previewModal = false;
        QVERIFY(engine.prepare());
        // In non-modal mode, showPreview returns the open window right away.
        QPointer<PreviewWindow> first = engine.showPreview();
        QVERIFY(first && first->isVisible());
        QVERIFY(engine.prepare()); // preparing again closes the open preview
        // The old window is deleted later, not at once, so QTRY polls until the QPointer clears.
        QTRY_VERIFY(!first);
    }
};

// QTEST_MAIN creates a full QApplication, which the widget tests need.
QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
