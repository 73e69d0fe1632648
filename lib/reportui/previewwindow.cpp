/*
 * Builds a main window around one prepared report that it holds by value. The window contains a
 * page view inside a scroll area and a tool bar whose controls drive page turning, zoom, find,
 * print, export and editing. Every page change goes through setCurrentPage, which clamps the
 * index, tells the view and resyncs the page box with its signals blocked. The zoom mode and
 * percent are kept here and turned into a pixels-per-page-unit scale for the view, and fitting
 * modes are recomputed whenever the scroll viewport resizes. Exports ask a replaceable file-name
 * provider for a path and remember the folder of the last success for the next proposal.
 */
#include "previewwindow.h"

#include "report/pdfexport.h"
#include "report/render.h"
#include "report/units.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace rpt {

// The report is moved into m_report before the view is made. The view is then given a reference to
// that member, not to the argument.
PreviewWindow::PreviewWindow(PreparedReport report, QWidget* parent)
    : QMainWindow(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(m_report.title.isEmpty() ? tr("Preview") : m_report.title);
    m_view = new PreviewPageView(m_report, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    setCentralWidget(m_scroll);
    // The viewport's resize events reach eventFilter below, which refits the page-width and
    // whole-page zooms.
    m_scroll->viewport()->installEventFilter(this);
    buildToolBar();
    // This is a default size, which is then shrunk to the screen. fitIntoScreen runs again in
    // showEvent, once the real frame size is known.
    resize(900, 1000);
    fitIntoScreen();
    // The default provider is the platform save dialog, opened on the proposed name. An empty
    // result means the user cancelled, and the export slots then do nothing.
    m_fileNames = [this](const QString& caption, const QString& filter, const QString& proposed) {
        return QFileDialog::getSaveFileName(this, caption, proposed, filter);
    };
    // The page is set before the zoom because updateZoom reads the current page's size. Both calls
    // return at once for a report with no pages.
    setCurrentPage(0);
    updateZoom();
}

void PreviewWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(tr("Preview"));
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setMovable(false);
    // Adds a named tool bar action whose triggered signal runs `slot`. Passing `this` as the
    // context means the connection ends with the window.
    auto action = [&](const QString& name, const QString& text, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(QStringLiteral("actFirst"), QStringLiteral("|<"), [this] { firstPage(); })->setToolTip(tr("First page"));
    QAction* prior = action(QStringLiteral("actPrior"), QStringLiteral("<"), [this] { priorPage(); });
    prior->setToolTip(tr("Previous page"));
    prior->setShortcut(QKeySequence::MoveToPreviousPage);
    bar->addWidget(new QLabel(tr(" Page "), bar));
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    // A spin box cannot have an empty range, so a report with no pages still offers 1..1.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    bar->addWidget(m_pageBox);
    // The box shows 1-based numbers, while setCurrentPage takes 0-based ones.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    m_pageCountLabel = new QLabel(tr(" of %1 ").arg(pageCount()), bar);
    m_pageCountLabel->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCountLabel);
    QAction* next = action(QStringLiteral("actNext"), QStringLiteral(">"), [this] { nextPage(); });
    next->setToolTip(tr("Next page"));
    next->setShortcut(QKeySequence::MoveToNextPage);
    action(QStringLiteral("actLast"), QStringLiteral(">|"), [this] { lastPage(); })->setToolTip(tr("Last page"));
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->addItem(tr("Page width"));
    m_zoomBox->addItem(tr("Whole page"));
    // Each fixed percent carries its number as item data. The first two items carry none, so the
    // handler below tells them apart by index.
    for (int p : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(p), p);
    // Index 1 matches the initial m_zoomMode, WholePage.
    m_zoomBox->setCurrentIndex(1);
    bar->addWidget(m_zoomBox);
    // activated fires only on a user's choice, so the index changes made in setZoom do not come
    // back here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        if (i == 0) setZoom(ZoomMode::FitWidth);
        else if (i == 1) setZoom(ZoomMode::WholePage);
        else setZoom(ZoomMode::Percent, m_zoomBox->itemData(i).toDouble());
    });
    bar->addSeparator();

    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("findText"));
    m_findEdit->setPlaceholderText(tr("Find text"));
    m_findEdit->setMaximumWidth(160);
    bar->addWidget(m_findEdit);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findText(m_findEdit->text()); });
    action(QStringLiteral("actFind"), tr("Find"), [this] { findText(m_findEdit->text()); });
    bar->addSeparator();

    action(QStringLiteral("actPrint"), tr("Print"), [this] { print(); })->setShortcut(QKeySequence::Print);
    action(QStringLiteral("actExportPdf"), tr("Export PDF"), [this] { exportPdf(); });
    action(QStringLiteral("actExportPng"), tr("Export PNG"), [this] { exportPng(); });
    // The checked state is only a request. setEditing may refuse it, and then it unchecks the
    // action again.
    m_editAction = action(QStringLiteral("actEdit"), tr("Edit"), [this] { setEditing(m_editAction->isChecked()); });
    m_editAction->setCheckable(true);
    m_editAction->setVisible(m_report.settings.canUserEdit);
    bar->addSeparator();
    // The keyboard reaches everything: Escape closes (a modal preview too), Page Up / Page Down
    // turn the pages, Ctrl+F goes to the search box.
    action(QStringLiteral("actClose"), tr("Close"), [this] { close(); })->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, m_findEdit, [this] { m_findEdit->setFocus(Qt::ShortcutFocusReason); });
    addAction(focusFind);
}

void PreviewWindow::setCurrentPage(int index)
{
    if (m_report.pages.empty())
        return;
    // Out-of-range requests from the arrow actions are clamped, so Previous on the first page or
    // Next on the last stays put. The box is still resynced.
    index = std::clamp(index, 0, pageCount() - 1);
    if (index != m_view->page())
        m_view->setPage(index);
    updateNavigation();
}

void PreviewWindow::updateNavigation()
{
    if (m_pageBox) {
        // Blocking signals keeps setValue from re-entering setCurrentPage through valueChanged.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(currentPage() + 1);
    }
}

void PreviewWindow::setZoom(ZoomMode mode, double percent)
{
    m_zoomMode = mode;
    m_zoomPercent = percent;
    if (m_zoomBox) {
        // With signals blocked, setting the index does not emit the combo box's signals back into
        // this window.
        const QSignalBlocker block(m_zoomBox);
        if (mode == ZoomMode::FitWidth) m_zoomBox->setCurrentIndex(0);
        else if (mode == ZoomMode::WholePage) m_zoomBox->setCurrentIndex(1);
        else {
            // Only a percent present in the list is selected. For 120 the box keeps its previous
            // entry, while the scale still uses 120.
            const int i = m_zoomBox->findData(int(percent));
            if (i >= 0) m_zoomBox->setCurrentIndex(i);
        }
    }
    updateZoom();
}

void PreviewWindow::updateZoom()
{
    if (m_report.pages.empty())
        return;
    const QSizeF page = m_report.pages[std::size_t(currentPage())].size;
    // Keeps 24 pixels of the viewport free in each direction. For example, an 876-pixel-wide area
    // and a page 794 units wide give a fit-width scale of about 1.10.
    const QSize area = m_scroll->viewport()->size() - QSize(24, 24);
    double scale = 1;
    switch (m_zoomMode) {
    case ZoomMode::FitWidth:
        scale = area.width() / page.width();
        break;
    case ZoomMode::WholePage:
        scale = std::min(area.width() / page.width(), area.height() / page.height());
        break;
    case ZoomMode::Percent:
        // scale = percent / 100 × the screen's logical DPI / units::pixelsPerInch. At 150% on a
        // screen whose logical DPI equals units::pixelsPerInch, the scale is 1.5.
        scale = m_zoomPercent / 100.0 * logicalDpiX() / units::pixelsPerInch;
        break;
    }
    m_view->setScale(scale);
}

// Fitting zooms follow the visible area of the page, which is laid out after the window.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A percent zoom does not depend on the viewport size, so only the fitting modes are
    // recomputed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoomMode != ZoomMode::Percent)
        updateZoom();
    return QMainWindow::eventFilter(watched, event);
}

bool PreviewWindow::findText(const QString& text)
{
    if (text.isEmpty() || m_report.pages.empty())
        return false;
    // A new text starts from object 0 of the current page. Repeating the same text continues after
    // the last hit.
    if (text != m_lastFind) {
        m_lastFind = text;
        m_foundPage = currentPage();
        m_foundObject = -1;
    }
    const int pages = pageCount();
    int page = m_foundPage;
    int start = m_foundObject + 1;
    // Makes pages + 1 passes, so the starting page is visited again from object 0 and hits before
    // the last match on it are found after wrapping. With 3 pages starting on page 1, the order is
    // 1, 2, 0, 1.
    for (int visited = 0; visited <= pages; ++visited) {
        const auto& objects = m_report.pages[std::size_t(page)].objects;
        for (int i = start; i < int(objects.size()); ++i) {
            if (objects[std::size_t(i)].text.contains(text, Qt::CaseInsensitive)) {
                m_foundPage = page;
                m_foundObject = i;
                setCurrentPage(page);
                m_view->setFound(page, i);
                const QPoint at = m_view->toWidget(objects[std::size_t(i)].rect.center());
                m_scroll->ensureVisible(at.x(), at.y());
                return true;
            }
        }
        page = (page + 1) % pages;
        start = 0;
    }
    // With no match, the view's mark is cleared. m_foundPage and m_foundObject are kept, so the
    // same text searched again resumes after the previous hit.
    m_view->setFound(-1, -1);
    return false;
}

void PreviewWindow::setEditing(bool on)
{
    if (!m_report.settings.canUserEdit)
        on = false;
    m_view->setEditing(on);
    if (m_editAction && m_editAction->isChecked() != on)
        m_editAction->setChecked(on);
}

void PreviewWindow::printTo(QPrinter& printer) const
{
    if (m_report.pages.empty())
        return;
    // Each page's own size goes to the printer in millimetres, so a report with pages of mixed
    // sizes prints on matching paper.
    auto pageSizeOf = [](const PreparedPage& p) {
        return QPageSize(QSizeF(units::pxToMm(p.size.width()), units::pxToMm(p.size.height())), QPageSize::Millimeter);
    };
    // In full-page mode the painter's origin is the paper corner, and the whole paper rect is
    // painted, not just the printable area.
    printer.setFullPage(true);
    // The first page's size must be set before begin(); later sizes are set before each newPage().
    printer.setPageSize(pageSizeOf(m_report.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (std::size_t i = 0; i < m_report.pages.size(); ++i) {
        if (i > 0) {
            printer.setPageSize(pageSizeOf(m_report.pages[i]));
            printer.newPage();
        }
        paintPageInto(painter, m_report, m_report.pages[i], printer.paperRect(QPrinter::DevicePixel));
    }
    painter.end();
}

void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString wanted = m_report.settings.printerName;
    // The report's printer name is used only when that printer is installed. Otherwise the dialog
    // starts on the default printer.
    if (!wanted.isEmpty() && QPrinterInfo::printerInfo(wanted).isNull() == false)
        printer.setPrinterName(wanted);
    printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

bool PreviewWindow::exportPdfTo(const QString& path, QString* error) const
{
    return rpt::exportPdf(m_report, path, error);
}

QStringList PreviewWindow::exportPngTo(const QString& path, int dpi, QString* error) const
{
    return rpt::exportPng(m_report, path, dpi, error);
}

QString PreviewWindow::proposedFileName(const QString& suffix) const
{
    // Characters that a file name cannot hold on the desktops in use become a hyphen or go.
    QString name = m_report.title.isEmpty() ? windowTitle() : m_report.title;
    // Slashes become hyphens, so "Sales 1/2" becomes "Sales 1-2". The other listed characters are
    // dropped, and runs of spaces collapse.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\]")), QStringLiteral("-"));
    name.remove(QRegularExpression(QStringLiteral("[:*?\"<>|]")));
    name = name.simplified();
    // The date is the day the report was prepared when known, otherwise today.
    const QDate day = m_report.preparedAt.isValid() ? m_report.preparedAt.date() : QDate::currentDate();
    const QString file = name + u' ' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + suffix;
    QString folder = m_lastExportFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When no documents folder is known, a bare file name is proposed.
    return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

void PreviewWindow::exported(const QString& path)
{
    // Remembering the folder makes the next proposedFileName start where this export went.
    m_lastExportFolder = QFileInfo(path).absolutePath();
    statusBar()->showMessage(tr("Saved to %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void PreviewWindow::exportPdf()
{
    QString path = m_fileNames(tr("Export PDF"), tr("PDF files (*.pdf)"), proposedFileName(QStringLiteral("pdf")));
    if (path.isEmpty())
        return;
    // ".pdf" is appended only when missing, compared without case, so "report.PDF" is kept as it
    // is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdfTo(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
    else
        exported(path);
}

void PreviewWindow::exportPng()
{
    QString path = m_fileNames(tr("Export PNG"), tr("PNG images (*.png)"), proposedFileName(QStringLiteral("png")));
    if (path.isEmpty())
        return;
    QString error;
    // Exports at 150 DPI. An empty list of written files means failure, with the message in
    // `error`; otherwise the first file written is reported.
    const QStringList written = exportPngTo(path, 150, &error);
    if (written.isEmpty())
        QMessageBox::warning(this, windowTitle(), error);
    else
        exported(written.first());
}

// The window fits the screen's available area, whatever size its pages would like.
void PreviewWindow::fitIntoScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect available = s->availableGeometry();
    // Room for the frame the window system adds around the window.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    // The window only ever shrinks: a window already smaller than the available area keeps its
    // size.
    const QSize fitting(std::min(width(), available.width() - frame.width()),
                        std::min(height(), available.height() - frame.height()));
    if (fitting != size())
        resize(fitting);
    if (isVisible() && !available.contains(frameGeometry())) {
        QRect placed = frameGeometry();
        // The upper bound is kept at least the left edge. This way a window wider than the screen
        // aligns to the left instead of giving std::clamp an inverted range; the same holds
        // vertically.
        placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() + 1)));
        move(placed.topLeft());
    }
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once shown, the real frame size is known and the window's screen may have changed, so the
    // fit is redone.
    fitIntoScreen();
}

void PreviewWindow::showAsReportSays()
{
    // Only Fr3 reports honour the modal option; every other report is shown modelessly.
    const bool modal = m_report.format == TemplateFormat::Fr3 && m_report.settings.previewModal;
    if (!modal) {
        show();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    // Wait here until the window closes, as a modal preview does.
    QPointer<PreviewWindow> self(this);
    QEventLoop loop;
    // destroyed ends the loop even if no Close or Hide event reaches the watcher first.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct CloseWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
                loop->quit();
            // Returning false lets the close and hide proceed as usual.
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    installEventFilter(&watcher);
    // Blocks this call, while events keep being processed, until the window closes, hides or is
    // destroyed.
    loop.exec();
    if (self)
        removeEventFilter(&watcher);
}

} // namespace rpt
