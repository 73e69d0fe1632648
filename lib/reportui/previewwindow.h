#pragma once

#include "report/prepared.h"
#include "reportui/previewpageview.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace rpt {

// The preview of a prepared report: page navigation, zoom, find, print, export to PDF and
// PNG and, when the report allows it, editing of the prepared pages before printing.
class PreviewWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class ZoomMode { FitWidth, WholePage, Percent };

    explicit PreviewWindow(PreparedReport report, QWidget* parent = nullptr);

    const PreparedReport& prepared() const { return m_report; }
    PreparedReport& prepared() { return m_report; }
    PreviewPageView* pageView() const { return m_view; }

    int pageCount() const { return int(m_report.pages.size()); }
    int currentPage() const { return m_view->page(); } // 0-based
    void setCurrentPage(int index);
    void firstPage() { setCurrentPage(0); }
    void priorPage() { setCurrentPage(currentPage() - 1); }
    void nextPage() { setCurrentPage(currentPage() + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }

    void setZoom(ZoomMode mode, double percent = 100);
    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoomFactor() const { return m_view->scale(); }

    // Finds the next object whose text contains `text` (any letter case), from the one found
    // last, across pages; shows its page and marks it. Answers whether one was found.
    bool findText(const QString& text);

    void setEditing(bool on);
    bool isEditing() const { return m_view->isEditing(); }

    // Prints every page on `printer` as it is set up.
    void printTo(QPrinter& printer) const;
    bool exportPdfTo(const QString& path, QString* error = nullptr) const;
    QStringList exportPngTo(const QString& path, int dpi = 96, QString* error = nullptr) const;

    // Where file names for exports come from; by default the platform's save dialog, which
    // proposes `proposed` (the report's name and the day it was prepared).
    using FileNameProvider = std::function<QString(const QString& caption, const QString& filter, const QString& proposed)>;
    void setFileNameProvider(FileNameProvider provider) { m_fileNames = std::move(provider); }
    void setFileNameProvider(std::function<QString(const QString& caption, const QString& filter)> provider)
    {
        m_fileNames = [provider](const QString& caption, const QString& filter, const QString&) {
            return provider(caption, filter);
        };
    }
    // The file an export proposes: "<report name> <yyyy-MM-dd>.<suffix>" in the folder of the
    // last export (the user's documents at first).
    QString proposedFileName(const QString& suffix) const;
    void setMouseMoveHandler(PreviewMouseMoveHandler h) { m_view->setMouseMoveHandler(std::move(h)); }
    void setMousePressHandler(PreviewMousePressHandler h) { m_view->setMousePressHandler(std::move(h)); }

    // Shows the window, modally when the report's preview options say so.
    void showAsReportSays();

public slots:
    void print();
    void exportPdf();
    void exportPng();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void updateZoom();
    void updateNavigation();
    void fitIntoScreen();
    void exported(const QString& path);

    PreparedReport m_report;
    PreviewPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QAction* m_editAction = nullptr;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    double m_zoomPercent = 100;
    int m_foundPage = 0;
    int m_foundObject = -1;
    QString m_lastFind;
    FileNameProvider m_fileNames;
    QString m_lastExportFolder;
};

} // namespace rpt
