#include "report/codec.h"
#include "report/datainterface.h"
#include "reportui/engine.h"
#include "report/prepare.h"
#include "reportui/previewprogress.h"
#include "reportui/previewwindow.h"
#include "report/units.h"

#include <QAction>
#include <QPrinter>
#include <QProgressDialog>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

namespace {

// Three pages: a heading and ten linked registration numbers per page.
PreparedReport threePages(bool canEdit)
{
    PreparedReport r;
    r.settings.canUserEdit = canEdit;
    Object cell;
    cell.kind = ObjectKind::Text;
    cell.name = "prMemoObj6";
    r.styles.push_back({cell, {}, 2, 1});
    for (int p = 0; p < 3; ++p) {
        PreparedPage page;
        page.size = QSizeF(units::mmToPx(210), units::mmToPx(297));
        page.objects.push_back({QRectF(40, 40, 300, 30), QString("Pagina %1").arg(p + 1), "title", 0, std::nullopt, {}});
        for (int i = 0; i < 10; ++i) {
            const int car = p * 10 + i;
            page.objects.push_back({QRectF(40, 100 + i * 25, 150, 20), QString("B-%1-CAR").arg(car), "prMemoObj6", 0, 500 + car, {}});
        }
        r.pages.push_back(page);
    }
    return r;
}

QPoint centre(const PreviewWindow& w, int object)
{
    const auto& o = w.prepared().pages[std::size_t(w.currentPage())].objects[std::size_t(object)];
    return w.pageView()->toWidget(o.rect.center());
}

int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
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
        auto trigger = [&](const char* name) { w.findChild<QAction*>(name)->trigger(); };
        trigger("actNext");
        QCOMPARE(w.currentPage(), 1);
        trigger("actLast");
        QCOMPARE(w.currentPage(), 2);
        trigger("actNext"); // stays on the last page
        QCOMPARE(w.currentPage(), 2);
        QCOMPARE(w.findChild<QSpinBox*>("pageNumber")->value(), 3);
        w.findChild<QSpinBox*>("pageNumber")->setValue(2);
        QCOMPARE(w.currentPage(), 1);
        trigger("actFirst");
        QCOMPARE(w.currentPage(), 0);
        trigger("actPrior");
        QCOMPARE(w.currentPage(), 0);

        const QSizeF page = w.prepared().pages[0].size;
        w.setZoom(PreviewWindow::ZoomMode::WholePage);
        const QSize whole = w.pageView()->sizeHint();
        w.setZoom(PreviewWindow::ZoomMode::FitWidth);
        const QSize wide = w.pageView()->sizeHint();
        QVERIFY(wide.width() > whole.width());
        QVERIFY(std::abs(wide.width() / double(wide.height()) - page.width() / page.height()) < 0.05);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 200);
        QCOMPARE(w.zoomFactor(), 2.0 * w.logicalDpiX() / 96.0);
    }

    void findGoesFromHitToHitAcrossPages()
    {
        PreviewWindow w(threePages(false));
        QVERIFY(w.findText("b-15"));
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(w.findText("Pagina"));   // a new text starts from the shown page
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(w.findText("Pagina"));   // the next hit is on the next page
        QCOMPARE(w.currentPage(), 2);
        QVERIFY(w.findText("Pagina"));   // and it wraps to the first
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(!w.findText("nimic"));
    }

    void mouseReportsTheUserDatumUnderIt()
    {
        PreviewWindow w(threePages(false));
        w.resize(800, 900);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.nextPage();
        std::optional<qint32> moved;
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
        QTest::mouseMove(view, centre(w, 3));
        QCOMPARE(moved, std::optional<qint32>(512));
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view->highlighted(), 3);
        QTest::mouseMove(view, centre(w, 0)); // the title carries no datum
        QCOMPARE(moved, std::optional<qint32>());
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view->highlighted(), -1);

        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centre(w, 5));
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(w, 0));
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
        QVERIFY(!locked.findChild<QAction*>("actEdit")->isVisible());
        locked.setEditing(true);
        QVERIFY(!locked.isEditing());
    }

    void editedPagesArePrintedAndExported()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils are not installed");
        PreviewWindow w(threePages(true));
        w.resize(800, 900);
        w.setZoom(PreviewWindow::ZoomMode::Percent, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QAction*>("actEdit")->trigger();
        QVERIFY(w.isEditing());
        PreviewPageView* view = w.pageView();
        view->setTextEditor([](const QString& old) -> std::optional<QString> { return old + " RETIPARIT"; });
        const double s = view->scale();
        const QRectF before = w.prepared().pages[0].objects[2].rect;

        // Move: drag from the object's centre by 60 x 30 page units.
        const QPoint from = centre(w, 2);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(int(60 * s), int(30 * s)));
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(int(60 * s), int(30 * s)));
        const QRectF moved = w.prepared().pages[0].objects[2].rect;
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
        QCOMPARE(w.prepared().pages[0].objects[1].text, QString("B-0-CAR RETIPARIT"));

        QTemporaryDir dir;
        w.setFileNameProvider([&](const QString&, const QString&) { return dir.filePath("editat"); });
        w.findChild<QAction*>("actExportPdf")->trigger();
        const QString pdf = dir.filePath("editat.pdf");
        QCOMPARE(pdfPages(pdf), 3);
        QProcess text;
        text.start("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
        text.waitForFinished(30000);
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("B-0-CAR RETIPARIT"));

        w.setFileNameProvider([&](const QString&, const QString&) { return dir.filePath("pagina.png"); });
        w.findChild<QAction*>("actExportPng")->trigger();
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QImage(dir.filePath(QString("pagina-%1.png").arg(i))).width() > 1000); // 150 dpi

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("tiparit.pdf"));
        w.printTo(printer);
        QCOMPARE(pdfPages(dir.filePath("tiparit.pdf")), 3);
    }

    void windowFitsTheAvailableScreen()
    {
        PreviewWindow w(threePages(false));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect available = w.screen()->availableGeometry();
        QVERIFY2(available.contains(w.frameGeometry()),
                 qPrintable(QString("%1x%2 in %3x%4").arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                                .arg(available.width()).arg(available.height())));
    }

    // The export proposes the report's name and the day it was prepared, and says where it wrote.
    void pdfExportProposesANameAndSaysWhereItWrote()
    {
        PreparedReport report = threePages(false);
        report.title = "Istoric masina: CJ/12";
        report.preparedAt = QDateTime(QDate(2026, 3, 7), QTime(10, 30));
        PreviewWindow w(report);
        QTemporaryDir dir;
        QString proposed;
        w.setFileNameProvider([&](const QString&, const QString&, const QString& name) {
            proposed = name;
            return dir.filePath(QFileInfo(name).fileName());
        });
        w.findChild<QAction*>("actExportPdf")->trigger();
        QCOMPARE(QFileInfo(proposed).fileName(), QString("Istoric masina CJ-12 2026-03-07.pdf"));
        const QString written = dir.filePath("Istoric masina CJ-12 2026-03-07.pdf");
        QVERIFY(QFileInfo::exists(written));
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
        QTimer::singleShot(0, &owner, [&] {
            progress.begin();
            progress.step(1, 1);
            progress.end();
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
        const QString missing = QDir::temp().filePath("nu-exista/masini.prt");
        try {
            engine.load(missing);
            QFAIL("loaded a missing file");
        } catch (const TemplateError& e) {
            QCOMPARE(e.text(), QString("Cannot open file %1").arg(missing));
        }
        engine.report().variables.append(Variable{"operator", "", "prvvtString", {}});
        engine.setVariable("OPERATOR", "-");
        QCOMPARE(engine.report().variables[0].value, QString("-"));
        QVERIFY_THROWS_EXCEPTION(ReportError, engine.setVariable("cnp", "x"));
        QVERIFY(engine.prepare()); // no page design: nothing prepared
        try {
            engine.showPreview();
            QFAIL("previewed an empty report");
        } catch (const ReportError& e) {
            QCOMPARE(e.message(), QString("Report is empty"));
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
        o.name = "Memo1";
        o.rect = QRectF(0, 0, 200, 20);
        o.text = "Foaie de parcurs";
        title.objects.append(o);
        page.bands.append(title);
        engine.report().pages.append(page);
        engine.report().settings.previewModal = true;
        QVERIFY(engine.prepare());
        bool closedFromInside = false;
        QTimer::singleShot(200, [&] {
            closedFromInside = engine.preview() && engine.preview()->isVisible();
            engine.preview()->close();
        });
        engine.showPreview(); // returns only when the window is closed
        QVERIFY(closedFromInside);

        engine.report().settings.previewModal = false;
        QVERIFY(engine.prepare());
        QPointer<PreviewWindow> first = engine.showPreview();
        QVERIFY(first && first->isVisible());
        QVERIFY(engine.prepare()); // preparing again closes the open preview
        QTRY_VERIFY(!first);
    }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
