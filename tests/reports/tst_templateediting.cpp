// Editing the report templates: IncarcaRaportGrafic with its open dialog and its own report
// object for the .prt templates, the trip sheet's designer behind DesignReportFile, and what the
// next run of a report shows after a save.
#include "reportfixture.h"

#include <i18n/translations.h>

#include <report/codec.h>
#include <reportui/designer.h>
#include <reportui/designercanvas.h>
#include <reportui/designerproperties.h>
#include <reportui/previewwindow.h>
#include <reports/templateediting.h>
#include <ui/frmmain.h>
#include <widgets/filedialog.h>
#include <widgets/messagebox.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Walks pages, then bands, then objects in order and returns the indices of the first object with
// that name as a designer selection, or a default-constructed ref when no object matches.
rpt::DesignerRef refOf(const rpt::Report& report, const QString& objectName)
{
    for (int p = 0; p < report.pages.size(); ++p)
        for (int b = 0; b < report.pages[p].bands.size(); ++b)
            for (int o = 0; o < report.pages[p].bands[b].objects.size(); ++o)
                if (report.pages[p].bands[b].objects[o].name == objectName)
                    return rpt::DesignerRef{p, b, o};
    return {};
}

// Runs `work` on the designer as soon as it is shown modally, then closes it; counts the
// designers seen.
struct DesignerDriver {
    // Counts designers reached; it goes up before `work` runs, so it also counts a designer whose
    // work failed.
    int shown = 0;
    // May be empty, as in the tests that only check whether a designer shows; the designer is then
    // just closed.
    std::function<void(rpt::DesignerWindow&)> work;
    // Polls every 10 ms; since the designer runs modally, the command under test blocks in the
    // designer's event loop and this timer fires there, not in the test's own code.
    QTimer timer;
    explicit DesignerDriver(std::function<void(rpt::DesignerWindow&)> w = {}) : work(std::move(w))
    {
        timer.setInterval(10);
        // The timer is a member, so its connection goes away with the driver; a driver lives for
        // the whole test body that runs the command.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Only a visible DesignerWindow on top of the modal stack is driven; any other modal
            // window, such as a message box, is left alone on that tick.
            auto* designer = qobject_cast<rpt::DesignerWindow*>(QApplication::activeModalWidget());
            if (!designer || !designer->isVisible())
                return;
            ++shown;
            if (work)
                work(*designer);
            // Closing ends the designer's modal loop, so the command that opened it returns and
            // the test can check the results after that call.
            designer->close();
        });
        // Starting here means the driver has to be built before the command that opens the
        // designer, as every test below does.
        timer.start();
    }
};

// Types `text` as the text of `object` and saves.
void retitle(rpt::DesignerWindow& designer, const QString& object, const QString& text)
{
    // Selecting the object makes the properties panel show that object's text in the "propText"
    // editor.
    designer.canvas()->setSelection(refOf(designer.document().report(), object));
    auto* edit = designer.properties()->findChild<QPlainTextEdit*>("propText");
    // Selecting all first makes the typed text replace the old text instead of being added to it,
    // unlike tripSheetChangesAskToBeSaved.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // On failure QVERIFY marks the test failed and returns from this helper only; the driver still
    // closes the designer afterwards.
    QVERIFY(designer.save());
}

} // namespace

// Each test builds its own ReportFixture, and sets the file dialog's next answer and a
// DesignerDriver before the command, because the dialog and the designer both block until they are
// answered.
class TestTemplateEditing : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test's MessageBox::history() checks see only the
    // messages of that test.
    void init()
    {
        dw::MessageBox::setAutoAnswer(true);
        dw::MessageBox::clearHistory();
    }

    // Only the first directory below the template directory becomes the subdirectory
    // ("Rapoarte\\ab\\cd\\x.prt" gives "ab", not "ab/cd"), and the file name is the last part; a
    // path with no backslash gives the template directory itself and no file name.
    void openDialogIsPreparedFromTheTemplatePath_data()
    {
        QTest::addColumn<QString>("templatePath");
        QTest::addColumn<QString>("subDirectory");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("fleet list") << "Rapoarte\\masini.prt" << "" << "masini.prt";
        QTest::newRow("car history") << "Rapoarte\\istoricmasini.prt" << "" << "istoricmasini.prt";
        QTest::newRow("fleet consumption") << "Rapoarte\\istoricparcmasini.prt" << "" << "istoricparcmasini.prt";
        QTest::newRow("in a sub-directory") << "Rapoarte\\vechi\\masini.prt" << "vechi" << "masini.prt";
        QTest::newRow("two levels down") << "Rapoarte\\ab\\cd\\x.prt" << "ab" << "x.prt";
        QTest::newRow("no separator") << "masini.prt" << "" << "";
    }
    void openDialogIsPreparedFromTheTemplatePath()
    {
        QFETCH(QString, templatePath);
        QFETCH(QString, subDirectory);
        QFETCH(QString, fileName);
        ReportFixture f;
        const QString directory = f.runner->templateDirectory();
        const reports::TemplateDialogSettings settings = reports::templateDialogSettings(directory, templatePath);
        // An empty expected subdirectory stands for the template directory itself.
        QCOMPARE(settings.initialDirectory, subDirectory.isEmpty() ? directory : QDir(directory).filePath(subDirectory));
        QCOMPARE(settings.fileName, fileName);
        // The settings hold the filter in the pipe-separated form; what reaches the dialog is
        // checked below in the ";;" form.
        QCOMPARE(settings.filter, QStringLiteral("Model design (*.prt)|*.prt|Toate fisierele (*.*)|*.*"));

        // The dialog is shown so prepared; a cancel ends the command without a designer.
        DesignerDriver driver;
        // An empty answer stands for the user cancelling the dialog.
        dw::FileDialog::setNextAnswer(QString());
        reports::IncarcaRaportGrafic(f.window.get(), directory, templatePath, &f.runner->data());
        // lastRequest() records how the command opened the dialog, so the directory, file name,
        // filter and caption can be checked after the cancel.
        const dw::FileDialog::Request request = dw::FileDialog::lastRequest();
        QCOMPARE(request.directory, settings.initialDirectory);
        QCOMPARE(request.fileName, fileName);
        QCOMPARE(request.filter, QStringLiteral("Model design (*.prt);;Toate fisierele (*.*)"));
        QCOMPARE(request.caption, QString());
        QCOMPARE(driver.shown, 0);
    }

    void missingTemplateFailsWithTheFileOpenError()
    {
        ReportFixture f;
        // Removing the template while the dialog still answers with its path makes the open itself
        // fail.
        f.removeTemplate("masini.prt");
        const QString path = f.templateDirectory() + "masini.prt";
        DesignerDriver driver;
        dw::FileDialog::setNextAnswer(path);
        try {
            reports::IncarcaRaportGrafic(f.window.get(), f.runner->templateDirectory(), "Rapoarte\\masini.prt", &f.runner->data());
            // Reached only when the command returns without throwing.
            QFAIL("no error");
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Cannot open file %1").arg(path));
        }
        // The error comes before any designer is shown.
        QCOMPARE(driver.shown, 0);
    }

    // The fleet list's title changed in the designer and saved: the open preview keeps its
    // pages, the next run shows the new title.
    void savedTemplateReachesTheNextRun()
    {
        ReportFixture f;
        // Runs the fleet list first, so that an open preview exists while the template changes.
        f.runner->ListaMasini();
        rpt::PreviewWindow* open = f.runner->prReport1.preview();
        QVERIFY(open);
        QCOMPARE(textsOf(open->prepared(), "prMemoObj2"), QStringList{"Parc auto"});

        QString designed;
        DesignerDriver driver([&](rpt::DesignerWindow& designer) {
            designed = designer.document().filePath();
            retitle(designer, "prMemoObj2", "Parcul auto al firmei");
        });
        const QString path = f.templateDirectory() + "masini.prt";
        dw::FileDialog::setNextAnswer(path);
        // The template path is the one PrintReport forms; the dialog answer chooses the file that
        // is actually opened.
        reports::IncarcaRaportGrafic(f.window.get(), f.runner->templateDirectory(), "Rapoarte\\masini.prt", &f.runner->data());
        QCOMPARE(driver.shown, 1);
        QCOMPARE(designed, path);
        QVERIFY(dw::MessageBox::history().isEmpty());

        // The same preview object stays open and its prepared pages keep the old title; saving
        // does not prepare it again.
        QCOMPARE(f.runner->prReport1.preview(), open);
        QCOMPARE(textsOf(open->prepared(), "prMemoObj2"), QStringList{"Parc auto"});
        // A new run reads the template from disk again, so only it shows the saved title.
        f.runner->PrintReport("masini", "-");
        QCOMPARE(f.runner->printReportPreviews().size(), 1);
        QCOMPARE(textsOf(f.runner->printReportPreviews()[0]->prepared(), "prMemoObj2"), QStringList{"Parcul auto al firmei"});
    }

    // The designer's preview prepares the template as it stands in the designer over the live
    // data, saved or not.
    void previewShowsTheDesignedTemplateOverTheData()
    {
        ReportFixture f;
        QStringList titles, numbers;
        DesignerDriver driver([&](rpt::DesignerWindow& d) {
            d.canvas()->setSelection(refOf(d.document().report(), "prMemoObj2"));
            auto* edit = d.properties()->findChild<QPlainTextEdit*>("propText");
            edit->selectAll();
            // The text is changed but never saved; the preview still has to show it.
            QTest::keyClicks(edit, "Lista de proba");
            d.findChild<QAction*>("actPreview")->trigger();
            // The preview is looked up among the designer's children after the action returns; if
            // none is found, titles and numbers stay empty and the comparisons below fail.
            auto* preview = d.findChild<rpt::PreviewWindow*>();
            if (preview) {
                titles = textsOf(preview->prepared(), "prMemoObj2");
                numbers = textsOf(preview->prepared(), "prMemoObj6");
                preview->close();
            }
            // Set before the driver closes the designer, so the question about the unsaved change
            // is answered Discard and the template file stays as shipped.
            dw::MessageBox::setNextAnswer(QMessageBox::Discard);
        });
        dw::FileDialog::setNextAnswer(f.templateDirectory() + "masini.prt");
        reports::IncarcaRaportGrafic(f.window.get(), f.runner->templateDirectory(), "Rapoarte\\masini.prt", &f.runner->data());
        QCOMPARE(titles, QStringList{"Lista de proba"});
        // The registration numbers of the fixture's three cars, one detail row each, in the order
        // of the data.
        QCOMPARE(numbers, (QStringList{"CJ-12-ABC", "B-34-XYZ", "B-120-OCT"}));
    }

    // A file picked in the dialog is the one opened.
    void fileChosenInTheDialogIsOpened()
    {
        ReportFixture f;
        QString designed;
        DesignerDriver driver([&](rpt::DesignerWindow& designer) { designed = designer.document().filePath(); });
        // The dialog answer differs from the template path handed to the command; the designer has
        // to open the answer.
        const QString other = f.templateDirectory() + "istoricmasini.prt";
        dw::FileDialog::setNextAnswer(other);
        reports::IncarcaRaportGrafic(f.window.get(), f.runner->templateDirectory(), "Rapoarte\\masini.prt", &f.runner->data());
        QCOMPARE(designed, other);
    }

    // The entries of "Editare > Fisa" open their templates in the designer, and only there.
    void menuEntriesOpenTheirTemplates_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("openDialog");
        QTest::newRow("Istoric masina") << "Istoricmasina1" << "istoricmasini.prt" << true;
        QTest::newRow("Parc Masini") << "Masini1" << "masini.prt" << true;
        QTest::newRow("Istoric consum parc masini") << "Istoricconsumparcmasini1" << "istoricparcmasini.prt" << true;
        // The trip sheet is the one entry that opens its designer without any file dialog.
        QTest::newRow("Foaie de parcurs") << "Foaiedeparcurs1" << "cursa.fr3" << false;
        QTest::newRow("Termene") << "Termene2" << "termene.prt" << true;
    }
    void menuEntriesOpenTheirTemplates()
    {
        QFETCH(QString, entry);
        QFETCH(QString, file);
        QFETCH(bool, openDialog);
        ReportFixture f;
        // A main window of its own, bound to the fixture's data module, so its menu entries run
        // against the fixture's data and its ReportRunner.
        TfrmMain main;
        main.bindDataModule(*f.module);
        reports::ReportRunner* runner = main.Reports;
        QString designed;
        DesignerDriver driver([&](rpt::DesignerWindow& d) { designed = QFileInfo(d.document().filePath()).fileName(); });
        if (openDialog) {
            dw::FileDialog::setNextAnswer(QDir(runner->templateDirectory()).filePath(file));
        } else {
            // A marked request stands as the last one: an open dialog of the command would replace it.
            dw::FileDialog::setNextAnswer(QString());
            dw::FileDialog::getOpenFileName(nullptr, {QString(), QString(), QStringLiteral("-"), QString()});
        }
        auto* action = main.findChild<QAction*>(entry);
        QVERIFY(action);
        // Enabled by hand, so that trigger() runs the entry whatever state the window would
        // otherwise give it.
        action->setEnabled(true);
        action->trigger();
        QCOMPARE(driver.shown, 1);
        QCOMPARE(designed, file);
        QCOMPARE(dw::FileDialog::lastRequest().fileName, openDialog ? file : QStringLiteral("-"));
        QVERIFY(dw::MessageBox::history().isEmpty());
        // Designing runs nothing: no preview of any report is open.
        QVERIFY(!runner->prReport1.preview() && !runner->frxReport1.preview());
        // No report run through PrintReport left objects behind either.
        QCOMPARE(runner->printReportObjectCount(), 0);
    }

    void tripSheetDesigner_data()
    {
        QTest::addColumn<QString>("file");   // "shipped", "missing", "malformed"
        QTest::addColumn<bool>("designer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("shipped") << "shipped" << true << QStringList();
        // A missing trip-sheet template still opens a designer, over an empty one-page report,
        // with no message.
        QTest::newRow("missing: empty report, no message") << "missing" << true << QStringList();
        // A truncated file opens no designer and shows exactly this message.
        QTest::newRow("malformed") << "malformed" << false << QStringList{"eroare la incarcarea raportului"};
    }
    void tripSheetDesigner()
    {
        QFETCH(QString, file);
        QFETCH(bool, designer);
        QFETCH(QStringList, messages);
        ReportFixture f;
        if (file == "missing")
            f.removeTemplate("cursa.fr3");
        if (file == "malformed")
            f.writeTemplate("cursa.fr3", "<?xml version=\"1.0\"?>\n<TfrxReport><TfrxReportPage Name=\"P\"");
        // Stays -1 when the designer never shows.
        int pages = -1;
        DesignerDriver driver([&](rpt::DesignerWindow& d) { pages = int(d.document().report().pages.size()); });
        // The path is given as the trip sheet command forms it, with a leading backslash and a
        // lower-case directory name; tst_templatepath shows that this form reaches cursa.fr3 in
        // the template directory.
        f.runner->DesignTripSheet(reports::templateDesigner(&f.runner->data(), f.runner->templateDirectory(), "\\rapoarte\\cursa.fr3"));
        QCOMPARE(driver.shown, designer ? 1 : 0);
        QCOMPARE(dw::MessageBox::history(), messages);
        if (file == "missing") {
            QCOMPARE(pages, 1);
            // Closing the designer over the empty report does not write the missing file.
            QVERIFY(!QFile::exists(f.templateDirectory() + "cursa.fr3"));
        }
    }

    // The trip sheet's designer edits frxReport1 itself; closing it with unsaved changes asks
    // whether to save them, and only what was saved reaches the next trip sheet.
    void tripSheetChangesAskToBeSaved()
    {
        // Switches the program to Romanian, so the question contains "Salvati modificarile?" as
        // checked below.
        const i18n::ScopedRomanian romanian;   // the question as the program shows it
        ReportFixture f;
        // The shipped bytes are read before designing, so that any write to the file during the
        // designer would show up at the end.
        const QByteArray shipped = [&] {
            QFile file(f.templateDirectory() + "cursa.fr3");
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        DesignerDriver driver([&](rpt::DesignerWindow& d) {
            d.canvas()->setSelection(refOf(d.document().report(), "Memo1"));
            // No selectAll here, so the keys are added to the existing "Foaie de parcurs", which
            // gives the text checked below.
            QTest::keyClicks(d.properties()->findChild<QPlainTextEdit*>("propText"), " (nesalvat)");
        });
        // The answer to the save question asked when the designer closes: discard the change.
        dw::MessageBox::setNextAnswer(QMessageBox::Discard);
        f.runner->DesignTripSheet(reports::templateDesigner(&f.runner->data(), f.runner->templateDirectory(), "\\rapoarte\\cursa.fr3"));
        // The save question is the only message shown.
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(dw::MessageBox::history()[0].contains("Salvati modificarile?"));
        // frxReport1 keeps what the designer left; the file is as it was.
        QCOMPARE(f.runner->frxReport1.report().findObject("Memo1")->text, QStringLiteral("Foaie de parcurs (nesalvat)"));
        QFile file(f.templateDirectory() + "cursa.fr3");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), shipped);
    }
};

QTEST_MAIN(TestTemplateEditing)
#include "tst_templateediting.moc"
