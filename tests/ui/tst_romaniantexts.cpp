// Every window and dialog of the program, opened as the user meets it, with the program's
// translations loaded: no English word of Qt's or of the widget kit's shows, apart from the texts
// the program states in English on purpose (the navigator's hints, "Delete record?", "&Close",
// the lookup dialog's caption "Lookup").
//
// The test runs with a Romanian system locale, as on the users' desktops (the file dialog writes
// the files' dates in the system's language).
//
// With ODEX_SCREENSHOT_DIR set, each window checked is also saved there as a PNG.
#include "programfixture.h"

#include <data/dm.h>
#include <reportui/designer.h>
#include <reportui/designerprompts.h>
#include <reportui/previewwindow.h>
#include <reports/perioada.h>
#include <reports/reportrunner.h>
#include <ui/despre.h>
#include <ui/firma.h>
#include <ui/pagedetalii.h>
#include <widgets/dbeditors.h>
#include <widgets/dbmonthcalendar.h>
#include <widgets/filedialog.h>
#include <widgets/filterdialog.h>
#include <widgets/locatedialog.h>
#include <widgets/lookupcombodlg.h>
#include <widgets/messagebox.h>
#include <widgets/recordviewdialog.h>
#include <widgets/searchdialog.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Words of Qt's dialogs and of the widget kit in English, as whole words, letter case as Qt
// writes them.
const QRegularExpression& englishWords()
{
    // Matched only as whole words (the \b on both sides), against a text whose '&' marks are
    // already removed, so "Copiaza" or "Salveaza" never hit "Copy" or "Save" but "Cancel" inside
    // "Cancel changes" does. The expression is built once, on first call, and reused by every
    // check.
    static const QRegularExpression words(QStringLiteral(
        "\\b(Open|Save|Save All|Save As|Cancel|Discard|Close|Apply|Reset|Help|Yes|No|Abort|Retry|Ignore|"
        "Restore Defaults|Look in|File name|Files of type|Files|All Files|Back|Forward|Parent Directory|"
        "Detail View|List View|Create New Folder|New Folder|Name|Size|Type|Date Modified|Folder|Drive|"
        "Rename|Delete|Undo|Redo|Cut|Copy|Paste|Select All|Print|Preview|Page|Pages|Field|Value|Search|"
        "Find|Filter|Record|Choose|Bands|Properties|Edit|New|Insert|File|Report|Variables|Add|Remove|"
        "Height|Width|Left|Top|Colour|Picture|Line|Shape|Enter a value|Lookup|Button|"
        "January|February|March|April|May|June|July|August|September|October|November|December|"
        "Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sep|Oct|Nov|Dec|"
        "Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|Mon|Tue|Wed|Thu|Fri|Sat|Sun|"
        "is not a|not in the list|expected|unknown|Unknown)\\b"));
    return words;
}

// The texts the program shows in English on purpose, exactly as it states them.
const QStringList& statedEnglishTexts()
{
    // An exemption holds only when the whole text equals one of these exactly, '&' included.
    // "&Close" passes, but a longer text that contains "Lookup" is still checked word by word.
    static const QStringList texts{
        u"Move to first record"_s, u"Move to prior record"_s, u"Move to next record"_s, u"Move to last record"_s,
        u"Insert new record"_s, u"Delete current record"_s, u"Edit current record"_s, u"Post changes of current record"_s,
        u"Cancel changes made to current record"_s, u"Filter the dataset"_s, u"View current record"_s,
        u"Locate a specific record"_s, u"Search the dataset"_s, u"Delete record?"_s, u"&Close"_s, u"Lookup"_s, u"OK"_s};
    return texts;
}

// Empty and whitespace-only texts are dropped here, so callers can pass any property without
// checking it first.
void addText(QStringList& texts, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts << text;
}

void addMenu(QStringList& texts, const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        addText(texts, action->text());
        // A tooltip equal to the action's text without its '&' marks is skipped, so a word is not
        // reported twice. For example, text "&Copiaza" with tooltip "Copiaza" adds only the text;
        // a tooltip that differs is added as well.
        addText(texts, action->toolTip() == QString(action->text()).remove(QLatin1Char('&')) ? QString() : action->toolTip());
        // Recurses, so every submenu level is read even while the menus are closed.
        if (action->menu())
            addMenu(texts, action->menu()->actions());
    }
}

// Collects the column titles and the cell texts the view shows under its root index.
void addView(QStringList& texts, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    // A view with no model contributes nothing.
    if (!model)
        return;
    // The root index matters for views that show only part of their model, such as a folder inside
    // a file-system model; rows and columns are counted under it, not under the model's top.
    const QModelIndex root = view->rootIndex();
    for (int c = 0; c < model->columnCount(root); ++c)
        addText(texts, model->headerData(c, Qt::Horizontal).toString());
    // At most the first 60 rows are read, with every column of each. A model of 200 rows yields
    // rows 0 to 59 only.
    for (int r = 0; r < std::min(model->rowCount(root), 60); ++r)
        for (int c = 0; c < model->columnCount(root); ++c)
            addText(texts, model->index(r, c, root).data().toString());
}

// What a person can read in `window`: its title, and the labels, buttons, hints, lists, tabs,
// menus and column titles of the controls shown in it.
QStringList readableTexts(QWidget* window)
{
    QStringList texts;
    addText(texts, window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window itself is put first so its own tooltip and, when it is a menu bar or view, its
    // contents are read too.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Children hidden within the window are skipped. So are separate windows owned by it;
        // those are checked on their own when they show.
        if (w != window && (!w->isVisibleTo(window) || w->isWindow()))
            continue;
        addText(texts, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            addText(texts, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            addText(texts, button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            addText(texts, edit->placeholderText());
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                addText(texts, box->itemText(i));
        if (auto* group = qobject_cast<QGroupBox*>(w))
            addText(texts, group->title());
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                addText(texts, tabs->tabText(i));
        // Only menu bars are read for menus, through addMenu, so a menu bar's whole tree counts as
        // readable.
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            addMenu(texts, bar->actions());
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            addView(texts, view);
    }
    return texts;
}

// Saves a screenshot only when ODEX_SCREENSHOT_DIR is set and not empty; the file is `name` plus
// ".png" in that folder, overwritten on each run.
void saveScreenshot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ODEX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The English words in what `window` shows, each with the text it stands in.
QStringList englishIn(QWidget* window, const QString& name)
{
    // The screenshot is taken before the scan, so it shows the window exactly as it was checked.
    saveScreenshot(window, name);
    QStringList found;
    // Each readable text gives at most one finding: its first English word, reported as the
    // check's name, the word and the full text.
    for (const QString& text : readableTexts(window)) {
        if (statedEnglishTexts().contains(text))
            continue;
        const QString plain = QString(text).remove(QLatin1Char('&'));
        const QRegularExpressionMatch match = englishWords().match(plain);
        if (match.hasMatch())
            found << QStringLiteral("%1: \"%2\" in \"%3\"").arg(name, match.captured(), text);
    }
    return found;
}

// The do/while makes the macro act as one statement. QVERIFY2 returns from the calling function on
// failure, so the macro belongs in a test slot, and the message lists each finding on its own
// line.
#define CHECK_ROMANIAN(window, name)                                                               \
    do {                                                                                           \
        const QStringList english = englishIn(window, name);                                       \
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));                  \
    } while (false)

// Runs `handle` on the next modal window that shows (other than one already up); `handle` must
// close it. Gives up after five seconds.
class NextModal : public QObject {
public:
    // The modal already up at construction is remembered, so it is never taken for the next one.
    // The watcher must be built before the call that opens the modal, because that call blocks in
    // the modal's own event loop, where this timer keeps firing.
    explicit NextModal(std::function<void(QWidget*)> handle)
        : m_handle(std::move(handle)), m_before(QApplication::activeModalWidget())
    {
        // It polls every 20 ms; the 250-tick limit gives the five seconds.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Polling stops on a new visible modal or on timeout. After a timeout the handler
            // still runs if some other modal is up; otherwise seen() stays false and the caller's
            // check fails.
            if ((modal && modal != m_before && modal->isVisible()) || ++m_ticks > 250) {
                m_timer.stop();
                if (modal && modal != m_before) {
                    m_seen = true;
                    // The handler runs inside the modal's event loop; it must close the window so
                    // the blocked call can return.
                    m_handle(modal);
                }
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(QWidget*)> m_handle;
    // Only compared with the current modal, never used to reach the widget.
    QWidget* m_before;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_seen = false;
};

// Visible buttons' texts with '&' removed, sorted so the comparison does not depend on layout
// order. "&Salveaza", "Renunta" and "&Nu salva" become "Nu salva", "Renunta", "Salveaza".
QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(dialog) && !b->text().isEmpty())
            texts << b->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

} // namespace

// Each test builds its own Program before using frmMain or dm, and most require Program::login()
// to succeed first.
class TestRomanianTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }
    // Runs before every test: message boxes answer themselves so none blocks. Tests that must see
    // a real box switch this off.
    void init() { dw::MessageBox::setAutoAnswer(true); }

    void mainWindowPagesAndMenus()
    {
        Program p;
        QVERIFY(Program::login());
        // Each tab is made current before its check, because controls on a hidden page are not
        // visible and would be skipped.
        for (int i = 0; i < frmMain->AdvPageControl1->count(); ++i) {
            frmMain->AdvPageControl1->setCurrentIndex(i);
            CHECK_ROMANIAN(frmMain, QStringLiteral("main-page%1").arg(i + 1));
        }
    }

    void secondaryWindows()
    {
        Program p;
        QVERIFY(Program::login());
        for (QDialog* window : std::initializer_list<QDialog*>{frmFirma, frmDespre, frmPerioada}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // The check is named after the dialog's objectName, or its class name when that is
            // empty.
            CHECK_ROMANIAN(window, window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName());
            window->hide();
        }
    }

    // The period dialog's calendars: Romanian month and day names, none of them cut off.
    void calendarsNameMonthsAndDaysInRomanian()
    {
        Program p;
        QVERIFY(Program::login());
        frmPerioada->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmPerioada));
        // A fixed date makes the month predictable: March must read "martie".
        frmPerioada->dt1->setDate(QDate(2026, 3, 4));
        QApplication::processEvents();
        auto* month = frmPerioada->dt1->findChild<QAbstractButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("martie"));
        // Row 0 of the calendar's table holds the day-name header; empty cells in it are skipped,
        // so only the seven names are compared, in column order.
        auto* view = frmPerioada->dt1->findChild<QTableView*>();
        QVERIFY(view);
        QStringList days;
        const QFontMetrics metrics(view->font());
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QString day = view->model()->index(0, c).data().toString();
            if (day.isEmpty())
                continue;
            days << day;
            // Each day name must fit its column in the view's font, otherwise it would be cut off
            // on screen.
            QVERIFY2(metrics.horizontalAdvance(day) <= view->columnWidth(c),
                     qPrintable(QStringLiteral("\"%1\" is cut off: %2 of %3 pixels").arg(day).arg(metrics.horizontalAdvance(day)).arg(view->columnWidth(c))));
        }
        QCOMPARE(days, (QStringList{u"L"_s, u"M"_s, u"M"_s, u"J"_s, u"V"_s, u"S"_s, u"D"_s}));
        CHECK_ROMANIAN(frmPerioada, QStringLiteral("calendar"));
        frmPerioada->hide();
    }

    // The navigator's dialogs over the cars.
    void navigatorDialogs()
    {
        Program p;
        QVERIFY(Program::login());
        // Built on the stack over the data module's car datasets; each is shown, checked and
        // hidden in turn, so only one is on screen at a time.
        dw::FilterDialog filter(*dm->adoCar);
        dw::RecordViewDialog record(*dm->dsCars);
        dw::LocateDialog locate(*dm->adoCar);
        dw::SearchDialog search(*dm->adoCar);
        const std::pair<QDialog*, const char*> dialogs[] = {
            {&filter, "filter"}, {&record, "recordview"}, {&locate, "locate"}, {&search, "search"}};
        for (const auto& entry : dialogs) {
            entry.first->show();
            QVERIFY(QTest::qWaitForWindowExposed(entry.first));
            CHECK_ROMANIAN(entry.first, QString::fromLatin1(entry.second));
            entry.first->hide();
        }
    }

    void lookupDialog()
    {
        Program p;
        QVERIFY(Program::login());
        // The page holding the lookup combo becomes current so its button can be clicked.
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet2);
        QStringList english;
        QStringList buttons;
        // The watcher comes first because the click opens a modal that blocks until the handler
        // closes it.
        NextModal watcher([&](QWidget* dialog) {
            english = englishIn(dialog, QStringLiteral("lookup"));
            buttons = buttonTexts(dialog);
            dialog->close();
        });
        QTest::mouseClick(frmMain->AdvTabSheet2->wwDBLookupComboDlg3->button(), Qt::LeftButton);
        QVERIFY(watcher.seen());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        // "OK" is among the stated English texts, so it is expected beside the Romanian button.
        QCOMPARE(buttons, (QStringList{u"OK"_s, u"Renunta"_s}));
    }

    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("expected");
        // The buttons are stored as an int and turned back into StandardButtons when the box is
        // shown.
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringList{u"OK"_s};
        QTest::newRow("ok cancel") << int(QMessageBox::Ok | QMessageBox::Cancel) << QStringList{u"OK"_s, u"Renunta"_s};
        QTest::newRow("yes no") << int(QMessageBox::Yes | QMessageBox::No) << QStringList{u"Da"_s, u"Nu"_s};
        // Expected lists are in sorted order, as buttonTexts returns them.
        QTest::newRow("save discard cancel") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                                             << QStringList{u"Nu salva"_s, u"Renunta"_s, u"Salveaza"_s};
        QTest::newRow("close") << int(QMessageBox::Close) << QStringList{u"Inchide"_s};
    }
    void messageBoxButtons()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, expected);
        Program p;
        // Automatic answers are off so a real box shows for the watcher to read.
        dw::MessageBox::setAutoAnswer(false);
        QStringList english;
        QStringList shown;
        NextModal watcher([&](QWidget* box) {
            // The screenshot name carries the data row's tag, e.g. "messagebox-yes no".
            english = englishIn(box, QStringLiteral("messagebox-%1").arg(QLatin1String(QTest::currentDataTag())));
            shown = buttonTexts(box);
            box->close();
        });
        dw::MessageBox::show(frmMain, QMessageBox::Question, QStringLiteral("Intrebare"), QMessageBox::StandardButtons(buttons));
        QVERIFY(watcher.seen());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        QCOMPARE(shown, expected);
    }

    // Open and save dialogs over a folder with a sub-folder and a few files, the list in both
    // views.
    void fileDialogs_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void fileDialogs()
    {
        QFETCH(bool, save);
        Program p;
        // The folder and the empty files in it are removed when the test ends; each file is
        // created by opening it for writing and closed as its QFile goes out of scope.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("vechi")));
        for (const char* name : {"masini.prt", "cursa.fr3", "lista.pdf"}) {
            QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList english;
        QStringList labels;
        NextModal watcher([&](QWidget* dialog) {
            // Labels are collected before the switch to detail view, for the three label checks
            // below.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->isVisibleTo(dialog))
                    labels << label->text();
            english = englishIn(dialog, save ? QStringLiteral("filedialog-save") : QStringLiteral("filedialog-open"));
            // When the dialog offers a detail-view button, the list is read a second time in that
            // view, where column titles such as name, size and date show.
            if (auto* detail = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"))) {
                detail->click();
                english += englishIn(dialog, save ? QStringLiteral("filedialog-save-detail") : QStringLiteral("filedialog-open-detail"));
            }
            dialog->close();
        });
        const dw::FileDialog::Request request{QString(), folder.path(), QString(),
                                              QStringLiteral("Model design (*.prt);;Toate fisierele (*.*)")};
        if (save)
            dw::FileDialog::getSaveFileName(frmMain, request);
        else
            dw::FileDialog::getOpenFileName(frmMain, request);
        QVERIFY(watcher.seen());
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        // Labels are compared with their '&' marks kept, e.g. "&Nume fisier:".
        QVERIFY2(labels.contains(QStringLiteral("Cauta in:")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("&Nume fisier:")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("Fisiere de tipul:")), qPrintable(labels.join(u'|')));
    }

    // A line edit's own menu (undo, copy, paste...).
    void editMenus()
    {
        Program p;
        QLineEdit edit;
        edit.setText(QStringLiteral("abc"));
        // createStandardContextMenu hands the menu to the caller, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        addMenu(texts, menu->actions());
        for (const QString& text : texts)
            QVERIFY2(!englishWords().match(QString(text).remove(u'&')).hasMatch(), qPrintable(text));
        // A copy action's text may carry a shortcut after a tab; the pattern accepts "&Copiaza"
        // alone or followed by one.
        QVERIFY2(!texts.filter(QRegularExpression(QStringLiteral("^&Copiaza(\\t|$)"))).isEmpty(), qPrintable(texts.join(u'|')));
    }

    // Both designers (the .prt templates through "Editare > Fisa", the trip sheet's .fr3), their
    // page and variables dialogs, and the question on closing with unsaved changes.
    void designers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::newRow("prt") << "Masini1" << "masini.prt";
        QTest::newRow("fr3") << "Foaiedeparcurs1" << "cursa.fr3";
    }
    void designers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, file);
        Program p;
        QVERIFY(Program::login());
        dw::MessageBox::setAutoAnswer(false);
        // Only the .prt entry is given the template file as the next file dialog's answer.
        if (file.endsWith(QLatin1String(".prt")))
            dw::FileDialog::setNextAnswer(QDir(frmMain->Reports->templateDirectory()).filePath(file));
        QStringList english;
        QStringList question;
        bool designerSeen = false;
        // Returns a step that arms a watcher, then triggers the designer's action found by
        // objectName. The watcher closes the dialog the action opens, so trigger() returns once it
        // is read; action and name are captured by value.
        auto scanDialog = [&](const char* action, const QString& name) {
            return [&, action, name](rpt::DesignerWindow* designer) {
                NextModal inner([&](QWidget* dialog) {
                    english += englishIn(dialog, name);
                    dialog->close();
                });
                designer->findChild<QAction*>(QString::fromLatin1(action))->trigger();
            };
        };
        // The first new modal must be the designer. Any other is closed, and since this watcher
        // then stops, designerSeen stays false and the test fails.
        NextModal watcher([&](QWidget* window) {
            auto* designer = qobject_cast<rpt::DesignerWindow*>(window);
            if (!designer) {
                window->close();
                return;
            }
            designerSeen = true;
            english += englishIn(designer, QStringLiteral("designer-%1").arg(file));
            scanDialog("actPageSetup", QStringLiteral("designer-page-%1").arg(file))(designer);
            scanDialog("actVariables", QStringLiteral("designer-variables-%1").arg(file))(designer);
            // An unsaved change, then closing: the question and its buttons.
            designer->findChild<QAction*>(QStringLiteral("actAddPage"))->trigger();
            // Armed before designer->close(), which asks the question modally. "Nu salva" is
            // clicked when present, answering without saving; otherwise the box is only closed.
            NextModal ask([&](QWidget* box) {
                english += englishIn(box, QStringLiteral("designer-close-%1").arg(file));
                question = buttonTexts(box);
                for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                    if (b->text() == QStringLiteral("Nu salva")) {
                        b->click();
                        return;
                    }
                box->close();
            });
            designer->close();
            // If closing left the designer up, done(Rejected) ends its modal loop so the
            // triggering call can return.
            if (designer->isVisible())
                designer->done(QDialog::Rejected);
        });
        auto* action = frmMain->findChild<QAction*>(entry);
        QVERIFY(action);
        // Forced on, since a disabled QAction ignores trigger().
        action->setEnabled(true);
        action->trigger();
        QVERIFY(designerSeen);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        // The three buttons must have been shown on the unsaved-changes question, in sorted order.
        QCOMPARE(question, (QStringList{u"Nu salva"_s, u"Renunta"_s, u"Salveaza"_s}));
    }

    // The designer's own question, when no program routes it, reads the same.
    void designerDefaultQuestion()
    {
        Program p;
        QStringList buttons;
        NextModal watcher([&](QWidget* box) {
            buttons = buttonTexts(box);
            box->close();
        });
        // The question is asked with no program routing it, so the designer's own box is the one
        // read.
        rpt::DesignerPrompts().askSaveChanges(frmMain, QStringLiteral("Salvati modificarile?"));
        QVERIFY(watcher.seen());
        QCOMPARE(buttons, (QStringList{u"Nu salva"_s, u"Renunta"_s, u"Salveaza"_s}));
    }

    // The fleet list's preview.
    void preview()
    {
        Program p;
        QVERIFY(Program::login());
        // Builds the fleet list; its preview window is taken from the report and must be exposed
        // before its texts are read.
        frmMain->Reports->ListaMasini();
        rpt::PreviewWindow* preview = frmMain->Reports->prReport1.preview();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        CHECK_ROMANIAN(preview, QStringLiteral("preview"));
        preview->close();
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestRomanianTexts)
#include "tst_romaniantexts.moc"
