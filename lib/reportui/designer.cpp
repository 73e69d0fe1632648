/*
 * Builds the report designer dialog: a canvas in a scroll area, a tab widget with the properties
 * and bands panels, a menu bar, a toolbar and a status line, all sharing one DesignerDocument. The
 * document's signals drive the title, the page chooser and the refresh of the selection panels
 * after each report change. Menu edits copy the document's report, change the copy and hand it
 * back through the document's change() with a caption. New, open, close and reject all pass
 * through maybeSave first. designReport runs the dialog modally over a given report, and
 * previewTemplate prepares a report and shows it in a window of its own.
 */
#include "reportui/designer.h"

#include "report/codec.h"
#include "reportui/designerbands.h"
#include "reportui/designercanvas.h"
#include "reportui/designerdialogs.h"
#include "reportui/designerproperties.h"
#include "report/prepare.h"
#include "reportui/previewwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace rpt {

DesignerWindow::DesignerWindow(DesignerOptions options, QWidget* parent)
    : QDialog(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    resize(1200, 820);
    // A missing prompts object is replaced by a default one, so every later call through
    // m_options.prompts has a target.
    if (!m_options.prompts)
        m_options.prompts = std::make_shared<DesignerPrompts>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The canvas, the properties panel and the bands panel are all built over the same m_document,
    // so an edit made in one is seen by the others through the document.
    m_canvas = new DesignerCanvas(m_document);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("designerScroll"));
    m_scroll->setWidget(m_canvas);
    // Not resizable: the canvas keeps its own size, which is set from its size hint after each
    // report change, and the scroll area scrolls over it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setBackgroundRole(QPalette::Mid);

    m_properties = new DesignerProperties(m_document, *m_options.prompts);
    m_properties->setFieldProvider(m_options.fields);
    m_bands = new DesignerBands(m_document);
    m_bands->setFieldProvider(m_options.fields);
    m_panels = new QTabWidget;
    m_panels->setObjectName(QStringLiteral("designerPanels"));
    auto* propertiesScroll = new QScrollArea;
    propertiesScroll->setWidget(m_properties);
    propertiesScroll->setWidgetResizable(true);
    propertiesScroll->setFrameShape(QFrame::NoFrame);
    m_panels->addTab(propertiesScroll, tr("Properties"));
    m_panels->addTab(m_bands, tr("Bands"));
    m_panels->setMinimumWidth(400);

    // buildMenus runs only after the canvas, bands and panels exist, because its actions connect
    // to them; it also creates m_zoom, m_pages and m_previewAction and needs the layout made above
    // for the menu bar.
    buildMenus();

    auto* splitter = new QSplitter;
    splitter->addWidget(m_scroll);
    splitter->addWidget(m_panels);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({860, 420});
    layout->addWidget(splitter, 1);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("designerStatus"));
    m_status->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(m_status);

    // The canvas selection fans out to both panels and the status line; a band chosen in the bands
    // panel becomes the canvas selection, which then comes back here.
    connect(m_canvas, &DesignerCanvas::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_canvas, &DesignerCanvas::textEditRequested, this, [this] {
        m_panels->setCurrentIndex(0);
        m_properties->focusText();
    });
    connect(m_bands, &DesignerBands::bandSelected, m_canvas, &DesignerCanvas::setSelection);
    connect(&m_document, &DesignerDocument::fileChanged, this, &DesignerWindow::updateTitle);
    // cleanChanged keeps the " *" in the title in step with saves, undos and redos.
    connect(&m_document.undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    // After any report change, the page chooser is rebuilt, the canvas takes its new size and the
    // panels are pointed again at the current selection, whose object may have changed or gone.
    connect(&m_document, &DesignerDocument::reportChanged, this, [this] {
        updatePages();
        m_canvas->resize(m_canvas->sizeHint());
        selectionChanged(m_canvas->selection());
    });
    // Sets the first title before any signal has fired.
    updateTitle();
}

DesignerWindow::~DesignerWindow() = default;

QAction* DesignerWindow::addAction(QMenu* menu, const QString& objectName, const QString& text,
                                   const QKeySequence& shortcut, const std::function<void()>& slot)
{
    // The action is owned by the window; adding it to the window as well lets its shortcut fire
    // whether or not it sits in a visible menu, and WindowShortcut keeps that shortcut to this
    // window.
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, slot);
    if (menu)
        menu->addAction(action);
    QWidget::addAction(action);
    return action;
}

void DesignerWindow::buildMenus()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("designerMenu"));
    // The menu bar takes the layout's menu-bar slot, so it stays above the splitter and toolbar.
    layout()->setMenuBar(bar);

    QMenu* file = bar->addMenu(tr("File"));
    QAction* actNew = addAction(file, QStringLiteral("actNew"), tr("New"), QKeySequence::New, [this] { newReport(); });
    QAction* actOpen = addAction(file, QStringLiteral("actOpen"), tr("Open..."), QKeySequence::Open, [this] { openFile(); });
    QAction* actSave = addAction(file, QStringLiteral("actSave"), tr("Save"), QKeySequence::Save, [this] { save(); });
    addAction(file, QStringLiteral("actSaveAs"), tr("Save as..."), QKeySequence(), [this] { saveAs(); });
    file->addSeparator();
    m_previewAction = addAction(file, QStringLiteral("actPreview"), tr("Preview"), QKeySequence(Qt::Key_F5), [this] { preview(); });
    // Preview is enabled only when the caller supplied a preview function.
    m_previewAction->setEnabled(bool(m_options.preview));
    file->addSeparator();
    addAction(file, QStringLiteral("actClose"), tr("Close"), QKeySequence(), [this] { close(); });

    QMenu* edit = bar->addMenu(tr("Edit"));
    QAction* undo = addAction(edit, QStringLiteral("actUndo"), tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              [this] { m_document.undoStack().undo(); });
    QAction* redo = addAction(edit, QStringLiteral("actRedo"), tr("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              [this] { m_document.undoStack().redo(); });
    // Undo and redo start disabled; the stack's canUndoChanged and canRedoChanged signals then
    // keep them in step.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_document.undoStack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_document.undoStack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    // Built without addAction: it gets no shortcut and calls the canvas directly.
    QAction* remove = new QAction(tr("Delete object"), this);
    remove->setObjectName(QStringLiteral("actDelete"));
    connect(remove, &QAction::triggered, m_canvas, &DesignerCanvas::deleteSelection);
    edit->addAction(remove);

    QMenu* insert = bar->addMenu(tr("Insert"));
    QList<QAction*> inserts;
    const std::pair<ObjectKind, const char*> kinds[] = {{ObjectKind::Text, "actInsertText"}, {ObjectKind::Picture, "actInsertPicture"},
                                                        {ObjectKind::Line, "actInsertLine"}, {ObjectKind::Shape, "actInsertShape"}};
    for (const auto& entry : kinds) {
        const ObjectKind kind = entry.first;
        // Each insert action is checkable and puts the canvas into insert mode for its kind,
        // giving the canvas focus so the next click places the object.
        QAction* a = addAction(insert, QString::fromLatin1(entry.second), designeredits::objectKindCaption(kind), QKeySequence(),
                               [this, kind] { m_canvas->setInsertKind(kind); m_canvas->setFocus(); });
        a->setCheckable(true);
        inserts.append(a);
    }
    // The lambda holds its own copy of the action list, since the local list ends with this
    // method; all insert actions are unchecked when the canvas finishes an insert.
    connect(m_canvas, &DesignerCanvas::insertFinished, this, [inserts] {
        for (QAction* a : inserts)
            a->setChecked(false);
    });
    insert->addSeparator();
    QMenu* bands = insert->addMenu(tr("Band"));
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData, BandKind::DetailData,
                          BandKind::GroupHeader, BandKind::GroupFooter, BandKind::PageFooter, BandKind::ReportSummary})
        bands->addAction(designeredits::bandKindCaption(kind), this, [this, kind] { m_bands->addBand(kind); });

    QMenu* report = bar->addMenu(tr("Report"));
    QAction* page = addAction(report, QStringLiteral("actPageSetup"), tr("Page..."), QKeySequence(), [this] { pageSetup(); });
    QAction* variables = addAction(report, QStringLiteral("actVariables"), tr("Variables..."), QKeySequence(), [this] { editVariables(); });
    report->addSeparator();
    // Adds a page to a copy of the report, commits it, shows the new page, then rebuilds the
    // chooser so the entry for the page now shown is the current one.
    addAction(report, QStringLiteral("actAddPage"), tr("New page"), QKeySequence(), [this] {
        Report changed = m_document.report();
        const int added = designeredits::addPage(changed);
        m_document.change(tr("New page"), changed);
        m_canvas->setPage(added);
        updatePages();
    });
    addAction(report, QStringLiteral("actDeletePage"), tr("Delete page"), QKeySequence(), [this] {
        Report changed = m_document.report();
        // Removes the page the canvas shows and falls back to page 0.
        designeredits::deletePage(changed, m_canvas->page());
        m_document.change(tr("Delete page"), changed);
        m_canvas->setPage(0);
        updatePages();
    });

    auto* tools = new QToolBar;
    tools->setObjectName(QStringLiteral("designerTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({actNew, actOpen, actSave});
    tools->addSeparator();
    tools->addActions({undo, redo});
    tools->addSeparator();
    tools->addActions(inserts);
    tools->addAction(remove);
    tools->addSeparator();
    tools->addActions({page, variables});
    tools->addSeparator();
    QAction* grid = tools->addAction(tr("Grid"));
    grid->setObjectName(QStringLiteral("actGrid"));
    grid->setCheckable(true);
    grid->setChecked(true);
    grid->setToolTip(tr("Snap to grid"));
    connect(grid, &QAction::toggled, m_canvas, &DesignerCanvas::setSnapToGrid);
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("designerZoom"));
    // Each item carries its zoom factor as data, so "125%" passes 1.25 to the canvas.
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is the 100% entry; it is set before the connect below, so this choice does not call
    // setZoom.
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { m_canvas->setZoom(m_zoom->currentData().toDouble()); });
    tools->addWidget(m_zoom);
    m_pages = new QComboBox;
    m_pages->setObjectName(QStringLiteral("designerPages"));
    m_pages->setToolTip(tr("Report page"));
    // activated fires only on a user's choice, not on the refill in updatePages; the item's data
    // is the page's index in the report, not its place in the list.
    connect(m_pages, &QComboBox::activated, this, [this] { m_canvas->setPage(m_pages->currentData().toInt()); });
    tools->addWidget(m_pages);
    tools->addSeparator();
    // The same action object as in the File menu, so its enabled state is shared.
    tools->addAction(m_previewAction);
    layout()->addWidget(tools);
}

void DesignerWindow::selectionChanged(const DesignerRef& ref)
{
    m_properties->setSelection(ref);
    m_bands->setSelection(ref);
    const Report& report = m_document.report();
    QString text;
    // An object takes precedence: its kind, name and rectangle are shown with one decimal;
    // otherwise a band shows its name, kind and height; any other selection clears the status
    // line.
    if (const Object* o = designeredits::object(report, ref))
        text = tr("%1 %2: left %3, top %4, width %5, height %6")
                   .arg(designeredits::objectKindCaption(o->kind), o->name)
                   .arg(o->rect.left(), 0, 'f', 1)
                   .arg(o->rect.top(), 0, 'f', 1)
                   .arg(o->rect.width(), 0, 'f', 1)
                   .arg(o->rect.height(), 0, 'f', 1);
    else if (const Band* b = designeredits::band(report, ref))
        text = tr("%1 (%2), height %3").arg(b->name, designeredits::bandKindCaption(b->kind)).arg(b->height, 0, 'f', 1);
    // Selecting an object brings the Properties tab forward; selecting only a band leaves the
    // current tab.
    if (ref.hasObject() && m_panels->currentIndex() != 0)
        m_panels->setCurrentIndex(0);
    m_status->setText(text);
}

// The report pages of the template, for the page chooser.
void DesignerWindow::updatePages()
{
    // Blocked so that clearing and refilling emit no index-change signals.
    const QSignalBlocker block(m_pages);
    m_pages->clear();
    const Report& report = m_document.report();
    // Pages of other kinds are skipped and numbering counts only report pages, so with a
    // non-report page at index 0, "Page 1" holds index 1 and "Page 2" holds index 2.
    for (int i = 0; i < report.pages.size(); ++i)
        if (report.pages[i].kind == PageKind::Report) {
            m_pages->addItem(tr("Page %1").arg(m_pages->count() + 1), i);
            if (i == m_canvas->page())
                m_pages->setCurrentIndex(m_pages->count() - 1);
        }
}

void DesignerWindow::updateTitle()
{
    const QString path = m_document.filePath();
    // A document never saved shows "(new)." plus its format's extension; a " *" follows while it
    // is modified.
    const QString name = path.isEmpty() ? tr("(new).") + m_document.extension() : QFileInfo(path).fileName();
    setWindowTitle(tr("Report design - %1%2").arg(name, m_document.isModified() ? QStringLiteral(" *") : QString()));
}

QString DesignerWindow::formatFilter() const
{
    // The save dialog offers only the current format's filter, matching the extension that saveAs
    // enforces.
    return m_document.report().format == TemplateFormat::Fr3 ? tr("FastReport report (*.fr3)")
                                                              : tr("Model design (*.prt)");
}

bool DesignerWindow::maybeSave()
{
    // Returns whether the caller may go on: true when unmodified, discarded or saved, and false on
    // cancel or on a failed save.
    if (!m_document.isModified())
        return true;
    switch (m_options.prompts->askSaveChanges(this, tr("The changes to the report have not been saved. Save the changes?"))) {
    case DesignerPrompts::SaveAnswer::Save: return save();
    case DesignerPrompts::SaveAnswer::Discard: return true;
    case DesignerPrompts::SaveAnswer::Cancel: break;
    }
    return false;
}

bool DesignerWindow::newReport()
{
    if (!maybeSave())
        return false;
    // A new report keeps the current document's format.
    m_document.newReport(m_document.report().format);
    m_canvas->setPage(0);
    return true;
}

bool DesignerWindow::openFile()
{
    if (!maybeSave())
        return false;
    const QString directory = QFileInfo(m_document.filePath()).absolutePath();
    const QString path = m_options.prompts->openFileName(
        this, directory, tr("Reports (*.prt *.fr3);;Model design (*.prt);;FastReport report (*.fr3);;All files (*)"));
    // An empty path is taken as a cancelled choice.
    if (path.isEmpty())
        return false;
    try {
        // Errors while opening come as exceptions; they are shown and the current page is left
        // alone.
        m_document.open(path);
    } catch (const std::exception& error) {
        m_options.prompts->showError(this, QString::fromUtf8(error.what()));
        return false;
    }
    m_canvas->setPage(0);
    return true;
}

bool DesignerWindow::save()
{
    // A document with no file path goes through Save as instead.
    if (m_document.filePath().isEmpty())
        return saveAs();
    try {
        m_document.save();
    } catch (const std::exception& error) {
        m_options.prompts->showError(this, tr("The report could not be saved.\n%1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    return true;
}

bool DesignerWindow::saveAs()
{
    const QFileInfo current(m_document.filePath());
    QString path = m_options.prompts->saveFileName(this, current.absolutePath(),
                                                   current.fileName().isEmpty() ? tr("report.") + m_document.extension()
                                                                                : current.fileName(),
                                                   formatFilter());
    if (path.isEmpty())
        return false;
    // A template keeps its format's own extension.
    if (QFileInfo(path).suffix().compare(m_document.extension(), Qt::CaseInsensitive) != 0)
        path += u'.' + m_document.extension();
    try {
        m_document.saveAs(path);
    } catch (const std::exception& error) {
        m_options.prompts->showError(this, tr("The report could not be saved.\n%1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    return true;
}

void DesignerWindow::preview()
{
    if (!m_options.preview)
        return;
    try {
        // The document's current report, including unsaved edits, is previewed; errors from the
        // callback are shown instead of leaving the dialog.
        m_options.preview(m_document.report(), this);
    } catch (const std::exception& error) {
        m_options.prompts->showError(this, QString::fromUtf8(error.what()));
    }
}

void DesignerWindow::pageSetup()
{
    const int index = m_canvas->page();
    // An index past the page list returns without opening the dialog.
    if (index >= m_document.report().pages.size())
        return;
    // The dialog edits its own page value; only on accept is the report copied with that page
    // replaced and committed as one change.
    PageSetupDialog dialog(m_document.report().pages[index], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Report changed = m_document.report();
    changed.pages[index] = dialog.result();
    m_document.change(tr("Page"), changed);
}

void DesignerWindow::editVariables()
{
    VariablesDialog dialog(m_document.report(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // As with pages, the variables replace those in a copy that is committed only on accept.
    Report changed = m_document.report();
    changed.variables = dialog.result();
    m_document.change(tr("Variables"), changed);
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    // A window close asks through maybeSave unless a close is already under way; a cancel or
    // failed save keeps the window open.
    if (!m_closing && !maybeSave()) {
        event->ignore();
        return;
    }
    // QDialog closes through reject(), which must not ask a second time.
    m_closing = true;
    QDialog::closeEvent(event);
    // Cleared again so a later close asks afresh.
    m_closing = false;
}

void DesignerWindow::reject()
{
    // Escape and the close button both end here; m_closing set means closeEvent has already asked.
    if (!m_closing && !maybeSave())
        return;
    m_closing = true;
    QDialog::reject();
    m_closing = false;
}

Report designReport(const Report& report, const QString& path, const DesignerOptions& options, QWidget* parent)
{
    // The dialog lives on the stack and runs modal until closed; the report is then returned as
    // the document holds it, whether or not it was saved.
    DesignerWindow window(options, parent);
    window.document().setReport(report, path);
    window.canvas()->setPage(0);
    window.setWindowModality(Qt::ApplicationModal);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    return window.document().report();
}

void previewTemplate(const Report& report, const DataRegistry* data, QWidget* parent)
{
    PreparedReport prepared;
    PrepareOptions options;
    options.data = data;
    // A false return from preparation ends quietly with no window; a report that prepares to no
    // pages is thrown to the caller as an error.
    if (!prepareReport(report, options, prepared))
        return;
    if (prepared.pages.empty())
        throw ReportError(QCoreApplication::translate("rpt::ReportEngine", "Report is empty"));
    // The window takes the prepared pages by move, opens as a top-level window modal to its parent
    // and deletes itself on close, so this function returns at once without owning it.
    auto* window = new PreviewWindow(std::move(prepared), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::WindowModal);
    window->show();
}

} // namespace rpt
