#pragma once

// The template designer: one modal window for both template formats (.prt and .fr3). The design
// page with its bands and objects, the property and band panels, page setup, variables, undo
// and redo, preview over the caller's data, and open / save / save as, saving atomically.
// Closing with unsaved changes asks whether to save them.

#include "reportui/designerdocument.h"
#include "reportui/designeredits.h"
#include "reportui/designerfields.h"
#include "reportui/designerprompts.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;

namespace rpt {

class DataRegistry;
class DesignerBands;
class DesignerCanvas;
class DesignerProperties;

struct DesignerOptions {
    // The data sets and fields the text picker and the band panel offer; none when empty.
    DesignerFieldProvider fields;
    // Prepares the template as the designer holds it over the live data and shows it; the
    // preview button is disabled when none is given.
    std::function<void(const Report&, QWidget* parent)> preview;
    // Questions and file dialogs; Qt's own when none is given.
    std::shared_ptr<DesignerPrompts> prompts;
};

class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    explicit DesignerWindow(DesignerOptions options = {}, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    DesignerDocument& document() { return m_document; }
    DesignerCanvas* canvas() const { return m_canvas; }
    DesignerProperties* properties() const { return m_properties; }
    DesignerBands* bands() const { return m_bands; }

    // The file commands. Each answers whether it did what it was asked (false: cancelled, or
    // failed with its error shown).
    bool newReport();
    bool openFile();
    bool save();
    bool saveAs();
    void preview();
    void pageSetup();
    void editVariables();

    // Asks whether to save unsaved changes; false when the user cancels (or the save fails).
    bool maybeSave();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QAction* addAction(QMenu* menu, const QString& objectName, const QString& text, const QKeySequence& shortcut,
                       const std::function<void()>& slot);
    void buildMenus();
    void updateTitle();
    void updatePages();
    void selectionChanged(const DesignerRef& ref);
    QString formatFilter() const;

    DesignerOptions m_options;
    DesignerDocument m_document;
    DesignerCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    DesignerProperties* m_properties = nullptr;
    DesignerBands* m_bands = nullptr;
    QTabWidget* m_panels = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_zoom = nullptr;
    QComboBox* m_pages = nullptr;
    QAction* m_previewAction = nullptr;
    bool m_closing = false;
};

// Opens the designer modally on `report` (read from `path`; empty for a template not yet
// saved) and returns when the user closes it, answering the template as the designer left it.
Report designReport(const Report& report, const QString& path, const DesignerOptions& options, QWidget* parent);

// A preview of `report` prepared over `data`, shown in its own window (freed when closed);
// preparation errors are raised as ReportError.
void previewTemplate(const Report& report, const DataRegistry* data, QWidget* parent);

} // namespace rpt
