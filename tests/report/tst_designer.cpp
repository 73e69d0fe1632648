// The template designer: editing the shipped templates and saving them back, undo and redo,
// the question on closing with unsaved changes, saves that cannot be written, band commands.
#include <i18n/translations.h>
#include <report/codec.h>
#include <report/units.h>
#include <reportui/designer.h>
#include <reportui/designerbands.h>
#include <reportui/designerdialogs.h>
#include <reportui/designercanvas.h>
#include <reportui/designerproperties.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Answers the designer's questions as a test sets them, and records them.
class ScriptedPrompts : public rpt::DesignerPrompts {
public:
    // Answers are handed out in order, one per question. Once the list is empty every question is
    // answered Cancel.
    QList<SaveAnswer> answers;
    // The text of each save question asked, in order.
    QStringList asked;
    // The text of each error the designer reports, in order.
    QStringList errors;
    // Returned by every save-file dialog; it is empty unless a test sets it.
    QString saveName;
    SaveAnswer askSaveChanges(QWidget*, const QString& text) override
    {
        asked.append(text);
        return answers.isEmpty() ? SaveAnswer::Cancel : answers.takeFirst();
    }
    // The open and picture dialogs always return an empty name.
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveName; }
    QString pictureFileName(QWidget*, const QString&) override { return {}; }
    void showError(QWidget*, const QString& text) override { errors.append(text); }
};

QString shipped(const QString& name)
{
    // The path is built from ODEX_SOURCE_DIR. If that is unset, the path starts at "/reports".
    return qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/reports/Rapoarte/") + name;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of a shipped template in `dir`.
QString copyOf(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(path);
    QFile::copy(shipped(name), path);
    // The copy is made readable and writable by its owner, so the designer can save over it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

rpt::DesignerRef refOf(const rpt::Report& report, const QString& objectName)
{
    // Pages, then bands, then objects are searched in index order, and the first object with the
    // name wins. A name not found gives a default DesignerRef.
    for (int p = 0; p < report.pages.size(); ++p)
        for (int b = 0; b < report.pages[p].bands.size(); ++b)
            for (int o = 0; o < report.pages[p].bands[b].objects.size(); ++o)
                if (report.pages[p].bands[b].objects[o].name == objectName)
                    return rpt::DesignerRef{p, b, o};
    return {};
}

// A designer window wired to scripted prompts. The prompts are shared with the options, so a test
// can still set answers and read what was asked after the window exists.
struct Designer {
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    std::unique_ptr<rpt::DesignerWindow> window;
    // The prompts go into the options before the window is built from them.
    Designer()
    {
        rpt::DesignerOptions options;
        options.prompts = prompts;
        window = std::make_unique<rpt::DesignerWindow>(options);
    }
    rpt::DesignerDocument& doc() { return window->document(); }
    void select(const QString& objectName)
    {
        // Selection is by object name, resolved against the document's current report.
        window->canvas()->setSelection(refOf(doc().report(), objectName));
    }
    // The property panel's text editor, found by its object name.
    QPlainTextEdit* text() { return window->properties()->findChild<QPlainTextEdit*>(u"propText"_s); }
};

} // namespace

class TestDesigner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the shipped templates every test would fail on missing files, so the whole case
        // is skipped.
        if (!QFile::exists(shipped(u"masini.prt"_s)))
            QSKIP("the shipped templates are not there");
    }

    void unmodifiedSaveIsByteStable_data()
    {
        // Three .prt templates and one .fr3 template, one row each.
        QTest::addColumn<QString>("name");
        for (const char* name : {"masini.prt", "istoricmasini.prt", "istoricparcmasini.prt", "cursa.fr3"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void unmodifiedSaveIsByteStable()
    {
        // Opening and saving with no change must give back the shipped file byte for byte.
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = copyOf(dir, name);
        Designer d;
        d.doc().open(path);
        QVERIFY(!d.doc().isModified());
        QVERIFY(d.window->save());
        QCOMPARE(bytesOf(path), bytesOf(shipped(name)));
    }

    // Move an object with the arrow keys, change its text through the property panel, save,
    // reopen: the two changes are there and nothing else of the template changed.
    void editedTemplateSavesOnlyItsChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("object");
        QTest::newRow("fleet list title") << "masini.prt" << "prMemoObj2";
        QTest::newRow("trip sheet title") << "cursa.fr3" << "Memo1";
    }
    void editedTemplateSavesOnlyItsChanges()
    {
        QFETCH(QString, name);
        QFETCH(QString, object);
        QTemporaryDir dir;
        const QString path = copyOf(dir, name);
        // The original is read from the copy before the designer touches it, for the comparison
        // further down.
        const rpt::Report original = rpt::loadTemplate(path);
        Designer d;
        d.doc().open(path);
        d.window->canvas()->setPage(0);
        d.select(object);
        // The rectangle is taken before any key press, so the changes can be measured against it.
        const QRectF before = d.doc().report().findObject(object)->rect;
        d.window->canvas()->setFocus();
        // Going by the checks below, each Right press moves the object one grid step, and
        // Shift+Down makes it one step taller.
        QTest::keyClick(d.window->canvas(), Qt::Key_Right);
        QTest::keyClick(d.window->canvas(), Qt::Key_Right);
        QTest::keyClick(d.window->canvas(), Qt::Key_Down, Qt::ShiftModifier);
        // Selecting everything first makes the typed text replace the old text instead of adding
        // to it.
        d.text()->selectAll();
        QTest::keyClicks(d.text(), u"Parc auto 2026"_s);
        // A bigger, italic font and a wider rectangle, through the property panel.
        d.window->properties()->findChild<QDoubleSpinBox*>(u"propFontSize"_s)->setValue(24);
        d.window->properties()->findChild<QToolButton*>(u"propItalic"_s)->click();
        d.window->properties()->findChild<QDoubleSpinBox*>(u"propWidth"_s)->setValue(before.width() + 40);
        // The edits mark the document modified, and a successful save clears the mark.
        QVERIFY(d.doc().isModified());
        QVERIFY(d.window->save());
        QVERIFY(!d.doc().isModified());

        const rpt::Report saved = rpt::loadTemplate(path);
        const rpt::Object* edited = saved.findObject(object);
        QVERIFY(edited);
        // The grid step is read from the canvas, not assumed, so the checks hold for any step.
        const double step = d.window->canvas()->gridStep();
        QCOMPARE(edited->text, QStringLiteral("Parc auto 2026"));
        // Snapping may put an edge anywhere within half a step, so positions are compared with
        // that margin.
        QVERIFY(std::abs(edited->rect.left() - (before.left() + 2 * step)) <= step / 2);
        QVERIFY(std::abs(edited->rect.height() - (before.height() + step)) <= step / 2);
        QVERIFY(std::abs(edited->rect.width() - (before.width() + 40)) < 0.06);   // to the panel's tenth of a pixel
        QVERIFY(std::abs(edited->font.pointSize() - 24) < 0.5);
        QVERIFY(edited->font.italic);

        // Everything else reads back as it was: put the object's old values back and compare.
        rpt::Report restored = saved;
        // findObject returns a const pointer, but restored is a non-const copy, so writing through
        // the cast changes only that copy.
        rpt::Object* o = const_cast<rpt::Object*>(restored.findObject(object));
        const rpt::Object* old = original.findObject(object);
        o->text = old->text;
        o->rect = old->rect;
        o->font = old->font;
        // extras and itemExtras are reset along with the edited fields. The equality then covers
        // only what the edits were not meant to touch.
        o->extras = old->extras;
        o->itemExtras = old->itemExtras;
        // The source information is taken from the original too, so the comparison is about
        // content.
        restored.source = original.source;
        QVERIFY(restored == original);

        // And the file differs from the shipped one only in a few lines.
        const QList<QByteArray> a = bytesOf(shipped(name)).split('\n'), b = bytesOf(path).split('\n');
        // Equal line counts mean the edits changed lines in place and added or removed none.
        QCOMPARE(a.size(), b.size());
        int differing = 0;
        for (int i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        // At least one line and at most eight may differ. On failure the count is printed.
        QVERIFY2(differing > 0 && differing <= 8, qPrintable(QString::number(differing)));
    }

    // Third-party templates hold much that the codecs do not map: moving one object and saving
    // keeps all of it.
    void unmappedContentSurvivesAnEdit_data()
    {
        QTest::addColumn<QString>("path");
        // Templates come from the prt and fr3 folders under ODEX_CORPUS_DIR.
        const QString corpus = qEnvironmentVariable("ODEX_CORPUS_DIR");
        if (corpus.isEmpty() || !QDir(corpus).exists()) {
            // Without a corpus a single row with an empty path is added, so the test still runs
            // and reports a skip.
            QTest::newRow("no corpus") << QString();
            return;
        }
        for (const QString& folder : {QStringLiteral("prt"), QStringLiteral("fr3")})
            for (const QFileInfo& file : QDir(corpus + u'/' + folder).entryInfoList({u"*.prt"_s, u"*.fr3"_s}, QDir::Files))
                QTest::newRow(qPrintable(file.fileName())) << file.absoluteFilePath();
    }
    void unmappedContentSurvivesAnEdit()
    {
        QFETCH(QString, path);
        // The empty path from the placeholder row means there is no corpus.
        if (path.isEmpty())
            QSKIP("the template corpus is not there");
        QTemporaryDir dir;
        // The whole folder, so that a template finds the one it inherits from.
        for (const QFileInfo& sibling : QFileInfo(path).dir().entryInfoList(QDir::Files)) {
            // Every sibling file is copied and made owner-writable. The designer may write the
            // edited file, and the loader can find a parent template next to it.
            QVERIFY(QFile::copy(sibling.absoluteFilePath(), dir.filePath(sibling.fileName())));
            QFile::setPermissions(dir.filePath(sibling.fileName()), QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString copy = dir.filePath(QFileInfo(path).fileName());
        rpt::Report original;
        // Templates the loader cannot read are skipped with the loader's own error text, not
        // failed.
        try {
            original = rpt::loadTemplate(copy);
        } catch (const rpt::TemplateError& error) {
            QSKIP(qPrintable(u"not readable here: "_s + error.text()));
        }
        Designer d;
        d.doc().open(copy);
        rpt::DesignerRef target;
        // The target is the first object of the first non-empty band on a Report page. Both loops
        // stop as soon as hasObject is true.
        for (int page = 0; page < original.pages.size() && !target.hasObject(); ++page)
            for (int b = 0; b < original.pages[page].bands.size() && !target.hasObject(); ++b)
                if (original.pages[page].kind == rpt::PageKind::Report && !original.pages[page].bands[b].objects.isEmpty())
                    target = rpt::DesignerRef{page, b, 0};
        if (!target.hasObject())
            QSKIP("no object in a band of a report page");
        d.window->canvas()->setPage(target.page);
        d.window->canvas()->setSelection(target);
        QTest::keyClick(d.window->canvas(), Qt::Key_Down, Qt::ControlModifier);   // one pixel down
        // With missingParent set, save must fail and the file's bytes must stay as they were
        // before the attempt.
        if (original.source.missingParent) {
            // Its parent is not there: a changed copy would lose what it inherits, and is refused.
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            QVERIFY(!d.window->save());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            return;
        }
        QVERIFY(d.window->save());

        rpt::Report saved = rpt::loadTemplate(copy);
        // The same page, band and object indices are looked up in the reloaded report.
        rpt::Object* moved = rpt::designeredits::object(saved, target);
        const rpt::Object* old = rpt::designeredits::object(original, target);
        QVERIFY(moved && old);
        // The object's top must be exactly one pixel lower, within 0.01.
        QVERIFY(std::abs(moved->rect.top() - (old->rect.top() + 1)) < 0.01);
        // Putting the moved object's old values back must give the original report, so nothing
        // else changed.
        moved->rect = old->rect;
        moved->extras = old->extras;
        moved->itemExtras = old->itemExtras;
        saved.source = original.source;
        QVERIFY(saved == original);
    }

    // The mouse moves an object, resizes it by a handle and sets a band's height by its edge,
    // every position on the grid; each gesture is one undoable step.
    void mouseGestures()
    {
        QTemporaryDir dir;
        Designer d;
        d.doc().open(copyOf(dir, u"masini.prt"_s));
        // The window is sized and shown so the canvas has real geometry for the mouse positions
        // below.
        d.window->resize(1200, 800);
        d.window->show();
        rpt::DesignerCanvas* canvas = d.window->canvas();
        canvas->setPage(0);
        const rpt::DesignerRef ref = refOf(d.doc().report(), u"prMemoObj2"_s);
        const QRectF before = d.doc().report().findObject(u"prMemoObj2"_s)->rect;
        // Maps a point on the page to a widget pixel, rounded by toPoint.
        auto at = [&](const QPointF& pagePoint) { return canvas->toWidget(pagePoint).toPoint(); };

        // Drag from the middle of the title, 30 right and 9 down.
        QPointF start = canvas->objectPageRect(ref).center();
        // Pressing on the object must select it before the drag moves it.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(start));
        QCOMPARE(canvas->selection(), ref);
        QTest::mouseMove(canvas, at(start + QPointF(30, 9)));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(start + QPointF(30, 9)));
        QRectF moved = d.doc().report().findObject(u"prMemoObj2"_s)->rect;
        QCOMPARE(moved.topLeft(), QPointF(112, 16));   // 82+30, 8+9 on the 4-pixel grid
        // Moving must not change the object's size.
        QCOMPARE(moved.size(), before.size());

        // The bottom-right handle: 21 wider, 5 taller.
        start = canvas->objectPageRect(ref).bottomRight();
        // The press lands on the bottom-right corner, which starts a resize instead of a move.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(start));
        QTest::mouseMove(canvas, at(start + QPointF(21, 5)));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(start + QPointF(21, 5)));
        const QRectF resized = d.doc().report().findObject(u"prMemoObj2"_s)->rect;
        // Resizing from the bottom-right corner keeps the top-left in place.
        QCOMPARE(resized.topLeft(), moved.topLeft());
        QCOMPARE(resized.bottomRight(), QPointF(348, 52));   // 327+21 on the grid, 48+5 -> 52

        // The title band's bottom edge, 10 lower.
        const int title = refOf(d.doc().report(), u"prMemoObj2"_s).band;
        const QRectF band = canvas->bandRect(title);
        const QPointF edge(band.left() + 650, band.bottom());   // right of the column headings
        // Pressing on the band's bottom edge starts a height change of that band.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(edge));
        QTest::mouseMove(canvas, at(edge + QPointF(0, 10)));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(edge + QPointF(0, 10)));
        QCOMPARE(d.doc().report().pages[0].bands[title].height, 176.0);   // 167+10 on the grid

        // Move, resize and band height are three gestures and make exactly three undo steps.
        QCOMPARE(d.doc().undoStack().count(), 3);
    }

    // Page setup shows millimetres and keeps what was not edited exactly as it was; the text
    // picker writes each format's own expression syntax.
    void pageSetupAndFieldExpressions()
    {
        // 37.7 px is not a whole number of tenths of a millimetre, so any rounding through the
        // dialog's millimetre display would show.
        rpt::Page page = rpt::designerdefaults::page();
        page.margins.left = 37.7;   // not a whole number of tenths of a millimetre
        {
            rpt::PageSetupDialog dialog(page);
            // A dialog closed without edits must return the page unchanged, including that margin.
            QVERIFY(dialog.result() == page);
        }
        rpt::PageSetupDialog dialog(page);
        // Going by the checks below, index 1 is Landscape and margin(1) is the top margin.
        dialog.orientation()->setCurrentIndex(1);
        dialog.margin(1)->setValue(15);
        const rpt::Page changed = dialog.result();
        QCOMPARE(changed.orientation, rpt::Orientation::Landscape);
        QVERIFY(changed.width > changed.height);
        // 15 mm at 96 pixels per inch is 15 × 96 / 25.4 ≈ 56.69 px.
        QCOMPARE(changed.margins.top, 15 * 96 / 25.4);
        // The left margin was not touched and keeps 37.7 exactly.
        QCOMPARE(changed.margins.left, 37.7);

        Designer d;
        d.doc().newReport(rpt::TemplateFormat::Prt);
        // A Prt report writes a field as [dataset.field]. Fr3 quotes the field name, as in
        // [Curse."Data"]. A variable is just [name].
        QCOMPARE(d.window->properties()->fieldExpression(u"dm.adoCar"_s, u"SerialNumber"_s), QStringLiteral("[dm.adoCar.SerialNumber]"));
        d.doc().newReport(rpt::TemplateFormat::Fr3);
        QCOMPARE(d.window->properties()->fieldExpression(u"Curse"_s, u"Data"_s), QStringLiteral("[Curse.\"Data\"]"));
        QCOMPARE(d.window->properties()->variableExpression(u"operator"_s), QStringLiteral("[operator]"));
    }

    void undoAndRedo()
    {
        QTemporaryDir dir;
        Designer d;
        d.doc().open(copyOf(dir, u"masini.prt"_s));
        // A copy of the report as opened, to compare with after undoing.
        const rpt::Report original = d.doc().report();
        d.window->canvas()->setPage(0);
        d.select(u"prMemoObj10"_s);
        // Three keyboard moves of one object make one step; the text is a second.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d.window->canvas(), Qt::Key_Left);
        // The text typed after the moves counts as a second undo step, so there are two in all.
        QTest::keyClicks(d.text(), u"x"_s);
        QCOMPARE(d.doc().undoStack().count(), 2);
        const rpt::Report changed = d.doc().report();

        // The actions are looked up by object name, and their shortcuts must be Ctrl+Z and Ctrl+Y.
        QAction* undo = d.window->findChild<QAction*>(u"actUndo"_s);
        QAction* redo = d.window->findChild<QAction*>(u"actRedo"_s);
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        // Two undos return to the state as opened, which also clears the modified mark.
        undo->trigger();
        undo->trigger();
        QVERIFY(d.doc().report() == original);
        QVERIFY(!d.doc().isModified());
        // Two redos restore the edited report and mark it modified again.
        redo->trigger();
        redo->trigger();
        QVERIFY(d.doc().report() == changed);
        QVERIFY(d.doc().isModified());
    }

    void closingWithChangesAsks_data()
    {
        // Each row gives an answer to the save question, whether the window closes, and whether
        // the file on disk changes.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("Save") << int(rpt::DesignerPrompts::SaveAnswer::Save) << true << true;
        QTest::newRow("Discard") << int(rpt::DesignerPrompts::SaveAnswer::Discard) << true << false;
        QTest::newRow("Cancel") << int(rpt::DesignerPrompts::SaveAnswer::Cancel) << false << false;
    }
    void closingWithChangesAsks()
    {
        // The translation stays active only while this object lives, so the question text comes in
        // Romanian.
        const i18n::ScopedRomanian romanian;   // the question as the program shows it
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = copyOf(dir, u"cursa.fr3"_s);
        Designer d;
        d.doc().open(path);
        d.window->show();
        // With nothing changed, close succeeds without asking anything.
        QVERIFY(d.window->close());   // nothing changed: no question
        QVERIFY(d.prompts->asked.isEmpty());
        d.window->show();
        d.window->canvas()->setPage(0);
        d.select(u"Memo1"_s);
        // Typing one character modifies the document, so the next close has to ask.
        QTest::keyClicks(d.text(), u"!"_s);
        // Exactly one answer is queued. A second question would get Cancel.
        d.prompts->answers = {rpt::DesignerPrompts::SaveAnswer(answer)};
        // close returns whether the window closed: true for Save and Discard, false for Cancel.
        QCOMPARE(d.window->close(), closed);
        QCOMPARE(d.prompts->asked.size(), 1);
        QVERIFY(d.prompts->asked[0].contains(u"Salvati modificarile?"_s));
        QCOMPARE(d.window->isVisible(), !closed);
        // Only Save writes, so only then does the file differ from the shipped one.
        QCOMPARE(bytesOf(path) != bytesOf(shipped(u"cursa.fr3"_s)), written);
    }

    // A save that cannot be written leaves the old file whole and says so.
    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("obstacle");
        // A read-only directory and a file size limit each stop the save from being written.
        QTest::newRow("read-only directory") << "readonly";
        QTest::newRow("disk full") << "full";
    }
    void failedSaveLeavesTheOldFile()
    {
        const i18n::ScopedRomanian romanian;   // the message as the program shows it
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        const QString path = copyOf(dir, u"masini.prt"_s);
        const QByteArray old = bytesOf(path);
        Designer d;
        d.doc().open(path);
        d.window->canvas()->setPage(0);
        d.select(u"prMemoObj2"_s);
        QTest::keyClicks(d.text(), u" nou"_s);

        // Holds the original file size limit, so it can be put back.
        rlimit saved{};
        if (obstacle == u"readonly"_s) {
            // The directory is left readable and searchable but not writable, so no file can be
            // created in it.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(dir.filePath(u"probe"_s));
            // A user for whom the probe file can still be created is not stopped by permissions.
            // The probe is removed, write access restored, and the row skipped.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only directories");
            }
        } else {
            // Files may not grow beyond a few bytes, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // A 64-byte limit on files the process writes.
            small.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // The obstacle is removed before any check, because a failing QVERIFY returns at once.
        // Otherwise the limit or permissions would remain for the rest of the run.
        const bool result = d.window->save();
        if (obstacle == u"readonly"_s)
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            setrlimit(RLIMIT_FSIZE, &saved);

        // The save fails, the file keeps its old bytes, one error is shown, and the document stays
        // modified. No other file is left in the directory.
        QVERIFY(!result);
        QCOMPARE(bytesOf(path), old);
        QCOMPARE(d.prompts->errors.size(), 1);
        QVERIFY(d.prompts->errors[0].startsWith(u"Raportul nu a putut fi salvat."_s));
        QVERIFY(d.doc().isModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"masini.prt"_s});
    }

    // Save as keeps the format's own extension; a new report takes the designer's defaults.
    void newReportAndSaveAs()
    {
        QTemporaryDir dir;
        Designer d;
        d.doc().newReport(rpt::TemplateFormat::Fr3);
        const rpt::Page page = d.doc().report().pages.at(0);
        // A new report's first page uses paper size code 9, portrait, and 10 mm margins on every
        // side.
        QCOMPARE(page.paperSize, 9);
        QCOMPARE(page.orientation, rpt::Orientation::Portrait);
        // 10 mm at 96 pixels per inch is 10 × 96 / 25.4 ≈ 37.8 px.
        const double tenMm = 10 * 96 / 25.4;
        QCOMPARE(page.margins, (rpt::Margins{tenMm, tenMm, tenMm, tenMm}));
        // On the new, empty page the added title is band 0. The ref with object -1 selects that
        // band itself.
        d.window->bands()->addBand(rpt::BandKind::ReportTitle);
        d.window->canvas()->setSelection(rpt::DesignerRef{0, 0, -1});
        // With Text as the insert kind, a click in the band places a new text object there.
        d.window->canvas()->setInsertKind(rpt::ObjectKind::Text);
        const QRectF band = d.window->canvas()->bandRect(0);
        // The click at (21, 9) inside the band gives a top-left of (20, 8) once snapped.
        QTest::mouseClick(d.window->canvas(), Qt::LeftButton, {},
                          d.window->canvas()->toWidget(band.topLeft() + QPointF(21, 9)).toPoint());
        const rpt::Object& text = d.doc().report().pages[0].bands[0].objects.at(0);
        QCOMPARE(text.font.family, QStringLiteral("Arial"));
        // A new text object gets Arial at 13 pixels.
        QCOMPARE(text.font.pixelSize(), 13.0);
        QCOMPARE(text.rect.topLeft(), QPointF(20, 8));   // snapped to the grid
        // The name is given without an extension. With no file yet, save asks for a name and adds
        // ".fr3".
        d.prompts->saveName = dir.filePath(u"nou"_s);
        QVERIFY(d.window->save());                    // no file yet: save as
        QCOMPARE(d.doc().filePath(), dir.filePath(u"nou.fr3"_s));
        // The saved file is read back with its single band and single object.
        const rpt::Report reread = rpt::loadTemplate(dir.filePath(u"nou.fr3"_s));
        QCOMPARE(reread.pages.at(0).bands.size(), 1);
        QCOMPARE(reread.pages[0].bands[0].objects.size(), 1);

        // A new page takes the same defaults.
        d.window->findChild<QAction*>(u"actAddPage"_s)->trigger();
        // A second page has the same margins and paper size, and the canvas switches to it.
        QCOMPARE(d.doc().report().pages.size(), 2);
        QCOMPARE(d.doc().report().pages[1].margins, page.margins);
        QCOMPARE(d.doc().report().pages[1].paperSize, 9);
        QCOMPARE(d.window->canvas()->page(), 1);
    }

    // Group bands with their expression, reordering and deleting bands survive a save.
    void bandCommands()
    {
        QTemporaryDir dir;
        const QString path = copyOf(dir, u"masini.prt"_s);
        Designer d;
        d.doc().open(path);
        d.window->canvas()->setPage(0);
        rpt::DesignerBands* bands = d.window->bands();
        // The group header is added through the bands panel. The remaining edits are made on a
        // copy and committed by change as one step.
        bands->addBand(rpt::BandKind::GroupHeader);
        rpt::Report r = d.doc().report();
        // bandOrder gives band indices in the order shown on the page. The band after the group
        // header in that order must be the MasterData band.
        const QList<int> order = rpt::designeredits::bandOrder(r, 0);
        int header = -1;
        for (int i = 0; i < r.pages[0].bands.size(); ++i)
            if (r.pages[0].bands[i].kind == rpt::BandKind::GroupHeader)
                header = i;
        QVERIFY(header >= 0);
        // It lies after the page header, before the detail band.
        QCOMPARE(r.pages[0].bands[order[order.indexOf(header) + 1]].kind, rpt::BandKind::MasterData);
        // The expression is set while header still holds the index found above, before the
        // deletion alters the band list.
        rpt::designeredits::setGroupExpression(r, rpt::DesignerRef{0, header, -1}, u"dm.adoCar.ProductName"_s);
        rpt::designeredits::deleteBand(r, rpt::DesignerRef{0, 0, -1});   // the title
        // The edited copy becomes the document's report under the label "test".
        d.doc().change(u"test"_s, r);
        QVERIFY(d.window->save());
        const rpt::Report saved = rpt::loadTemplate(path);
        // The deleted title band is looked up by name and must be gone after reloading.
        QVERIFY(!saved.findBand(u"prHTitleBand1"_s));
        const rpt::Band* group = nullptr;
        for (const rpt::Band& b : saved.pages[0].bands)
            if (b.kind == rpt::BandKind::GroupHeader)
                group = &b;
        QVERIFY(group);
        // The group header found after reloading must still carry the expression.
        QCOMPARE(saved.groupExpression(*group), QStringLiteral("dm.adoCar.ProductName"));
    }

    // Vertical bands stand as columns across the stacked bands instead of being stacked
    // themselves, keep their place when the others move, and a table shows and is caught by
    // its cells.
    void verticalBandsAndTables()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"verticale.fr3"_s);
        // A fixture from the source tree is used rather than a shipped template.
        QVERIFY(QFile::copy(qEnvironmentVariable("ODEX_SOURCE_DIR") + u"/tests/report/fixtures/vertical_bands.fr3"_s, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Designer d;
        d.doc().open(path);
        rpt::DesignerCanvas* canvas = d.window->canvas();
        canvas->setPage(0);
        const rpt::Report& r = d.doc().report();
        // Finds a band on the first page by name; a name not found gives -1.
        auto indexOf = [&r](const QString& name) {
            for (int i = 0; i < r.pages[0].bands.size(); ++i)
                if (r.pages[0].bands[i].name == name)
                    return i;
            return -1;
        };
        // Five millimetres in pixels, the page margin the fixture's band positions are measured
        // from.
        const double margin = rpt::units::mmToPx(5);
        QCOMPARE(canvas->bandRect(indexOf(u"Titlu"_s)).top(), margin);
        QCOMPARE(canvas->bandRect(indexOf(u"Randuri"_s)).top(), margin + 30); // the columns take no room down the page
        // A vertical band starts at the top margin, beside the stacked bands, and is 90 high.
        QCOMPARE(canvas->bandRect(indexOf(u"Coloane"_s)), QRectF(margin + 80, margin, 80, 90));
        QCOMPARE(canvas->bandRect(indexOf(u"CapeteVerticale"_s)), QRectF(margin + 10, margin, 60, 90));
        const QList<int> order = rpt::designeredits::bandOrder(r, 0);
        // Stacked bands come first in bandOrder. Entries from the third onward are the two
        // vertical bands, in this order.
        QCOMPARE(order.mid(2), (QList<int>{indexOf(u"CapeteVerticale"_s), indexOf(u"Coloane"_s)}));

        const rpt::DesignerRef table = refOf(r, u"Capete"_s);
        // The table's rectangle lies within the vertical band holding it, 30 below that band's
        // top.
        QCOMPARE(canvas->objectPageRect(table), QRectF(margin + 10, margin + 30, 60, 40));
        const QPointF inCell = canvas->objectPageRect(table).center();
        // A click in the middle of the table, which falls in one of its cells, selects the table.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toWidget(inCell).toPoint());
        QCOMPARE(canvas->selection(), table);

        rpt::Report changed = r;
        const double columnTop = changed.findBand(u"Coloane"_s)->top;
        // Moving the vertical band up by one returns a ref with the same band index.
        QCOMPARE(rpt::designeredits::moveBand(changed, rpt::DesignerRef{0, indexOf(u"Coloane"_s), -1}, -1).band, indexOf(u"Coloane"_s));
        // The title is made 50 high. The vertical band keeps its top, and the stacked band below
        // moves down to make room.
        rpt::designeredits::setBandHeight(changed, rpt::DesignerRef{0, indexOf(u"Titlu"_s), -1}, 50);
        QCOMPARE(changed.findBand(u"Coloane"_s)->top, columnTop);
        QVERIFY(changed.findBand(u"Randuri"_s)->top >= changed.findBand(u"Titlu"_s)->top + 50); // the stacked ones made room
    }
};

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
