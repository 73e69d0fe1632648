#pragma once

#include "report/prepared.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace rpt {

// Handlers for the mouse over a prepared page. `userData` is the datum of the object under
// the mouse, if it has one.
using PreviewMouseMoveHandler = std::function<void(std::optional<qint32> userData, Qt::CursorShape& cursor, bool& highlight)>;
using PreviewMousePressHandler = std::function<void(std::optional<qint32> userData, Qt::MouseButton button,
                                                    Qt::KeyboardModifiers modifiers, bool doubleClick)>;

// Shows one prepared page at a zoom factor; reports the mouse with the object under it and,
// in edit mode, lets the user move, resize and retype objects.
class PreviewPageView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPageView(PreparedReport& report, QWidget* parent = nullptr);

    void setPage(int index);
    int page() const { return m_page; }
    void setScale(double pixelsPerPageUnit);
    double scale() const { return m_scale; }

    void setEditing(bool on);
    bool isEditing() const { return m_editing; }
    int selectedObject() const { return m_selected; }
    void setFound(int page, int object);

    void setMouseMoveHandler(PreviewMouseMoveHandler h) { m_moveHandler = std::move(h); }
    void setMousePressHandler(PreviewMousePressHandler h) { m_pressHandler = std::move(h); }
    // Asks for a new text when an object is retyped; nothing keeps the old text.
    void setTextEditor(std::function<std::optional<QString>(const QString&)> editor) { m_textEditor = std::move(editor); }

    // Index of the topmost object of the shown page at a point of the widget, or -1.
    int objectAt(const QPoint& widgetPos) const;
    QPointF toPage(const QPoint& widgetPos) const;
    QPoint toWidget(const QPointF& pagePos) const;
    int highlighted() const { return m_highlight; }

    QSize sizeHint() const override;

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QRectF pageRectInWidget() const;
    bool nearResizeHandle(const QPointF& pagePos) const;

    PreparedReport& m_report;
    int m_page = 0;
    double m_scale = 1;
    bool m_editing = false;
    int m_highlight = -1;
    int m_selected = -1;
    int m_foundPage = -1;
    int m_foundObject = -1;
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPointF m_dragStart;
    QRectF m_rectAtStart;
    PreviewMouseMoveHandler m_moveHandler;
    PreviewMousePressHandler m_pressHandler;
    std::function<std::optional<QString>(const QString&)> m_textEditor;
};

} // namespace rpt
