// The charts window, the window of the refuellings that do not add up and the marks in the
// refuellings grid, in the running program over a fleet built for the charts.
#include "programfixture.h"

#include <app/odexapplication.h>
#include <chartfleet.h>
#include <reports/perioada.h>
#include <ui/frmanomalii.h>
#include <ui/frmgrafice.h>
#include <ui/pagealimentari.h>
#include <ui/pagemasini.h>
#include <ui/refuellingmarks.h>
#include <widgets/datagrid.h>
#include <widgets/dbmonthcalendar.h>
#include <widgets/filedialog.h>

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

namespace {

// The whole of 2025. The charts window is set to it so that every chart has data, since the
// default period near the fixed clock holds none.
const chartdata::Period Year2025{QDate(2025, 1, 1), QDate(2025, 12, 31)};

// Returns the texts of the given actions in their order, skipping separators, so a menu can be
// compared as a plain list of captions.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Distinct colours of a picture, sampled: a painted chart has many, an empty one few.
int colours(const QImage& image)
{
    std::set<QRgb> seen;
    // One pixel in every 5×5 block is read. A 500×400 grab gives 100×80 = 8000 samples, enough to
    // tell a drawn chart from a blank one.
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// Makes the car with this id current in the cars dataset, which the windows under test follow. If
// the id is not found, the failure is recorded and, as with any QVERIFY, only this helper returns.
void makeCurrent(int car)
{
    QVERIFY(dm->adoCar->locate(QStringLiteral("id"), car));
}

// The event id the test expects for a car's week. Ids count from 1, and each car takes Weeks
// consecutive ids in week order: car 1 week 0 gives 1, and car 2 week 0 gives Weeks + 1.
qint64 eventOf(int car, int week)
{
    return qint64((car - 1) * chartfleet::Weeks + week + 1);
}

// Where the windows' pictures go for a person to look at (ODEX_TEST_SCREENSHOTS), else nowhere.
void keepPicture(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ODEX_TEST_SCREENSHOTS");
    if (!dir.isEmpty())
        window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace

// Each test builds its own Program over an empty database filled by chartfleet::load, logs in, and
// then works through frmMain's menu entries and windows.
class TestChartWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, preparing what every Program below relies on.
    void initTestCase() { prepareProgramTests(); }

    // The reports menu and the cards' popup menu list the chart entries in this order, and all
    // three chart entries are enabled.
    void newEntriesCloseTheMenus()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        QCOMPARE(captions(frmMain->Raportare1->actions()),
                 (QStringList{"Fisa Auto", "Parc auto", "Grafice consum si cost", "Alimentari suspecte", "Termene si scadente"}));
        QCOMPARE(captions(frmMain->AdvTabSheet1->PopupMenu1->actions()), (QStringList{"Istoric masina", "Grafice masina"}));
        for (QAction* entry : {frmMain->Grafice1, frmMain->Anomalii1, frmMain->AdvTabSheet1->Grafice2})
            QVERIFY(entry->isEnabled());
    }

    // The cards' entry opens the charts window on the car consumption chart, titled with the
    // current car's plate.
    void cardsEntryShowsTheCurrentCar()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        makeCurrent(2);
        frmMain->AdvTabSheet1->Grafice2->trigger();
        TfrmGrafice* window = frmMain->Grafice;
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->currentKind(), charts::ChartKind::CarConsumption);
        QCOMPARE(window->LabelMasina->text(), QStringLiteral("Masina: CJ-02-AUT"));
        QCOMPARE(window->ChartView->chart()->title(), QStringLiteral("Consumul masinii CJ-02-AUT"));
        // With the car chart shown, the period button stays disabled.
        QVERIFY(!window->BtnPerioada->isEnabled());

        // Another car made current, the cards' entry again: the window follows.
        makeCurrent(3);
        // The title is read through the pointer taken before, so the entry must update the window
        // already open rather than open a new one.
        frmMain->AdvTabSheet1->Grafice2->trigger();
        QCOMPARE(window->ChartView->chart()->title(), QStringLiteral("Consumul masinii CJ-03-AUT"));
    }

    // Steps through every row of the charts list. Each chart must have series and a dated title
    // and be visibly drawn, and each must export to PNG, SVG and PDF files over 1000 bytes.
    void everyChartShowsAndExports()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        makeCurrent(1);
        frmMain->Grafice1->trigger();
        TfrmGrafice* window = frmMain->Grafice;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setPeriod(Year2025);
        QTemporaryDir out;
        // Indexed by int(format), so the order here must match the Png, Svg, Pdf values of
        // charts::FileFormat.
        const char* const suffixes[] = {"png", "svg", "pdf"};
        for (int row = 0; row < window->ListGrafice->count(); ++row) {
            window->ListGrafice->setCurrentRow(row);
            const QString name = QLatin1String(charts::info(window->currentKind()).name);
            QChart* chart = window->ChartView->chart();
            QVERIFY2(!chart->series().isEmpty(), qPrintable(name));
            QVERIFY2(!chart->title().endsWith(QLatin1String("fara date")), qPrintable(name));
            // Lets pending paint work run so that the grab below shows the drawn chart, not a
            // stale or empty view.
            QCoreApplication::processEvents();
            QVERIFY2(colours(window->ChartView->grab().toImage()) > 8, qPrintable(name));
            keepPicture(window, name);
            for (charts::FileFormat format : {charts::FileFormat::Png, charts::FileFormat::Svg, charts::FileFormat::Pdf}) {
                const QString path = out.filePath(name + u'.' + QLatin1String(suffixes[int(format)]));
                // The file dialog returns this path instead of asking, so exportChart writes
                // there.
                dw::FileDialog::setNextAnswer(path);
                QVERIFY(window->exportChart(format));
                QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
            }
            // The PNG is the chart as shown, drawn at twice its size.
            const QImage png(out.filePath(name + QStringLiteral(".png")));
            // A chart of 600×400 is expected as a 1200×800 PNG.
            QCOMPARE(png.size(), chart->size().toSize() * 2);
        }
        // A name typed without its suffix gets it; cancelling writes nothing.
        dw::FileDialog::setNextAnswer(out.filePath(QStringLiteral("fara")));
        QVERIFY(window->exportChart(charts::FileFormat::Svg));
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("fara.svg"))));
        // An empty answer stands for a cancelled dialog: exportChart then returns false.
        dw::FileDialog::setNextAnswer(QString());
        QVERIFY(!window->exportChart(charts::FileFormat::Pdf));

        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("tiparit.pdf")));
        window->printChart(printer);
        QFile printed(out.filePath(QStringLiteral("tiparit.pdf")));
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes "%PDF-", so this proves the printer wrote a PDF.
        QVERIFY(printed.read(5) == "%PDF-");
    }

    // Checks the point tooltip and the median note of the consumption chart, then zooming by
    // dragging and the button that undoes it.
    void tooltipsAndZoom()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        makeCurrent(1);
        frmMain->AdvTabSheet1->Grafice2->trigger();
        TfrmGrafice* window = frmMain->Grafice;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QChart* chart = window->ChartView->chart();
        QLineSeries* points = nullptr;
        for (QAbstractSeries* s : chart->series())
            if (s->name() == u"Consum")
                points = qobject_cast<QLineSeries*>(s);
        QVERIFY(points);
        // The first point of the "Consum" series is expected on this date, eight days after the
        // fleet's first day.
        const QDate second = chartfleet::FirstDay.addDays(7 + 1);
        const QString tip = window->pointText(points, 0);
        QVERIFY2(tip.startsWith(QStringLiteral("Data: ") + second.toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(tip));
        QVERIFY2(tip.contains(QLatin1String("Kilometraj: ")) && tip.contains(QLatin1String("Consum: ")), qPrintable(tip));
        QVERIFY(window->LabelNota->text().contains(QLatin1String("mediana")));

        // Dragging a rectangle over the middle of the plot zooms the time axis in; the button
        // brings the whole chart back.
        QCOMPARE(window->ChartView->rubberBand(), QChartView::RectangleRubberBand);
        auto* time = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).first());
        const qint64 whole = time->min().msecsTo(time->max());
        const QRectF plot = chart->plotArea();
        QWidget* viewport = window->ChartView->viewport();
        // Plot coordinates go through chart, scene and view to viewport pixels. The drag starts
        // 30% across and 10 px below the top of the plot and ends 60% across and 10 px above its
        // bottom, covering 30% of the plot's width.
        const QPoint from = window->ChartView->mapFromScene(chart->mapToScene(plot.topLeft() + QPointF(plot.width() * 0.3, 10)));
        const QPoint to = window->ChartView->mapFromScene(chart->mapToScene(plot.topLeft() + QPointF(plot.width() * 0.6, plot.height() - 10)));
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // A move between press and release, so the rubber band grows before it is released.
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        const qint64 zoomed = time->min().msecsTo(time->max());
        // A drag over 30% of the width leaves about 0.3 of the time span shown, below the half
        // this check allows.
        QVERIFY2(zoomed < whole / 2, qPrintable(QStringLiteral("%1 of %2").arg(zoomed).arg(whole)));
        QTest::mouseClick(window->BtnFaraZoom, Qt::LeftButton);
        QCOMPARE(time->min().msecsTo(time->max()), whole);
    }

    // Sets the fleet chart's period through the period dialog, and checks that closing the dialog
    // leaves the period unchanged.
    void periodFromThePeriodDialog()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        frmMain->Grafice1->trigger();
        TfrmGrafice* window = frmMain->Grafice;
        QCOMPARE(window->currentKind(), charts::ChartKind::FleetMonthlyCost);
        // The fixed clock stands in March 2008: the last twelve months hold nothing.
        QCOMPARE(window->LabelPerioada->text(), QStringLiteral("Perioada parcului: 01.04.2007 - 31.03.2008"));
        QVERIFY(window->ChartView->chart()->title().endsWith(QLatin1String(" - fara date")));

        // Schedules a zero-delay timer that fills the modal period dialog and clicks BitBtn1 to
        // accept or BitBtn2 to close. It must be called before BtnPerioadaClick, whose modal loop
        // is what runs the timer.
        auto answer = [](QDate from, QDate to, bool ok) {
            QTimer::singleShot(0, [=] {
                auto* dialog = qobject_cast<TfrmPerioada*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->dt1->setDate(from);
                dialog->dt2->setDate(to);
                (ok ? dialog->BitBtn1 : dialog->BitBtn2)->click();
            });
        };
        answer(QDate(2025, 4, 1), QDate(2025, 6, 30), true);
        window->BtnPerioadaClick();
        QCOMPARE(window->LabelPerioada->text(), QStringLiteral("Perioada parcului: 01.04.2025 - 30.06.2025"));
        QCOMPARE(window->ChartView->chart()->title(), QStringLiteral("Costul carburantului parcului pe luni, 01.04.2025 - 30.06.2025"));
        // "&Close" keeps the period.
        answer(QDate(2025, 1, 1), QDate(2025, 1, 31), false);
        window->BtnPerioadaClick();
        // The Close answer left April–June in place.
        QCOMPARE(window->period().from, QDate(2025, 4, 1));
    }

    // The anomalies window lists one flagged refuelling per car. Its rules text comes from
    // anomalies::rulesText and column 7 holds the reason.
    void anomaliesOfTheFleet()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        frmMain->Anomalii1->trigger();
        TfrmAnomalii* window = frmMain->Anomalii;
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->LabelReguli->text(), anomalies::rulesText());
        QCOMPARE(window->Grid->rowCount(), 2);
        QCOMPARE(window->Grid->item(0, 0)->text(), QStringLiteral("CJ-01-AUT"));
        QVERIFY(window->Grid->item(0, 7)->text().startsWith(QLatin1String("Consum ")));
        QCOMPARE(window->Grid->item(1, 0)->text(), QStringLiteral("CJ-02-AUT"));
        QVERIFY(window->Grid->item(1, 7)->text().startsWith(QLatin1String("Pret 11.00 lei/L")));
        QCOMPARE(window->LabelTotal->text(), QStringLiteral("Alimentari semnalate: 2"));
        keepPicture(window, QStringLiteral("anomalii"));

        // Going to row 1 makes car 2 and its flagged refuelling current in the data module.
        QVERIFY(window->goToRow(1));
        QCOMPARE(dm->currentCarId(), 2);
        QCOMPARE(dm->field(QStringLiteral("adoIstoricEventID")).asInteger(), int(eventOf(2, chartfleet::DearWeek)));

        // From July on only car 2's refuelling remains, so car 1's flagged refuelling falls before
        // July.
        window->setPeriod(chartdata::Period{QDate(2025, 7, 1), QDate(2025, 12, 31)});
        QCOMPARE(window->Grid->rowCount(), 1);
        QCOMPARE(window->Grid->item(0, 0)->text(), QStringLiteral("CJ-02-AUT"));
    }

    // The flagged refuelling is marked in the grid, which keeps its columns; correcting it
    // takes the mark away.
    void marksInTheRefuellingsGrid()
    {
        Program program(Program::Data::Empty, [](const TestDatabase& db) { chartfleet::load(db); });
        QVERIFY(Program::login());
        makeCurrent(1);
        dw::DataGrid* grid = frmMain->AdvTabSheet3->wwDBGrid2;
        QAbstractItemModel* model = grid->model();
        // The marks change colours and headers only, so the grid keeps its 10 columns.
        QCOMPARE(model->columnCount(), 10);
        const int flagged = chartfleet::DoubledWeek;
        // The grid's rows are taken to be the car's weeks in order, so row DoubledWeek is the
        // doubled refuelling.
        const QModelIndex cell = model->index(flagged, 2);
        QCOMPARE(model->data(cell, Qt::BackgroundRole).value<QColor>(), RefuellingMarks::background());
        QVERIFY(model->data(cell, Qt::ToolTipRole).toString().startsWith(QLatin1String("Alimentare semnalata: Consum ")));
        QCOMPARE(model->headerData(flagged, Qt::Vertical).toString(), RefuellingMarks::Indicator);
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet3);
        grid->scrollTo(cell);
        keepPicture(frmMain, QStringLiteral("alimentari"));
        // Unmarked rows return no background at all, so the grid's own colours show.
        QVERIFY(!model->data(model->index(flagged + 1, 2), Qt::BackgroundRole).isValid());
        QVERIFY(model->headerData(flagged + 1, Qt::Vertical).toString().isEmpty());

        // The other car's refuellings carry their own mark.
        makeCurrent(2);
        QCOMPARE(model->data(model->index(chartfleet::DearWeek, 0), Qt::BackgroundRole).value<QColor>(),
                 RefuellingMarks::background());
        QVERIFY(!model->data(model->index(flagged, 0), Qt::BackgroundRole).isValid());

        makeCurrent(1);
        ds::Dataset& refuellings = *dm->adoIstoric;
        refuellings.moveTo(flagged);
        refuellings.edit();
        ds::Field& litres = dm->field(QStringLiteral("adoIstoricCantitateComb"));
        ds::Field& amount = dm->field(QStringLiteral("adoIstoricPrettotal"));
        // Halving the litres while keeping the price per litre: 80 L for 560.00 gives price 7,
        // then 40 L and 280.00. The litres are halved in integer arithmetic, so 81 L becomes 40.
        const double price = amount.asString().toDouble() / litres.asInteger();
        litres.setValue(litres.asInteger() / 2);
        amount.setText(QString::number(litres.asInteger() * price, 'f', 2));
        refuellings.post();
        // If the mark stays, the failure message shows its tooltip reason.
        QVERIFY2(!model->data(model->index(flagged, 2), Qt::BackgroundRole).isValid(),
                 qPrintable(model->data(model->index(flagged, 2), Qt::ToolTipRole).toString()));
    }
};

// The application object is created before the test object, so the windows built during the tests
// have an application to belong to.
int main(int argc, char** argv)
{
    OdexApplication app(argc, argv);
    TestChartWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_chartwindows.moc"
