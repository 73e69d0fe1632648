#pragma once

// The design page of the template designer: the page of the report with its bands stacked as
// they print, their captions on a strip at the left, and the objects drawn as they will print
// (expressions shown as their text). Objects are selected, moved and resized with the mouse or
// the arrow keys (Shift+arrows resize), snapping to a grid; a band's height follows its bottom
// edge when dragged. Every finished gesture becomes one undoable change of the document.

#include "reportui/designeredits.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>

namespace rpt {

class DesignerDocument;

class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignerDocument& document, QWidget* parent = nullptr);

    DesignerRef selection() const { return m_selection; }
    void setSelection(const DesignerRef& ref);

    int page() const { return m_page; }
    void setPage(int page);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Grid step in page pixels and whether positions snap to it.
    double gridStep() const { return m_grid; }
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on);

    // The next click in a band places a new object of this kind there.
    void setInsertKind(std::optional<ObjectKind> kind);
    std::optional<ObjectKind> insertKind() const { return m_insertKind; }

    // Where band `index` of the current page lies, in page pixels from the paper's corner.
    QRectF bandRect(int band) const;
    // The widget point of a point in page pixels, and back.
    QPointF toWidget(const QPointF& pagePoint) const;
    QPointF toPage(const QPointF& widgetPoint) const;
    // Object rectangle on the page (its band's place added), in page pixels.
    QRectF objectPageRect(const DesignerRef& ref) const;

    // The keyboard moves and resizes of the selected object (also bound to the arrow keys).
    void nudgeSelection(int dx, int dy, bool resize, bool fine = false);
    void deleteSelection();
    // Draws the selected object above (or below) the others of its band.
    void reorderSelection(bool toFront);

    QSize sizeHint() const override;

signals:
    void selectionChanged(const rpt::DesignerRef& ref);
    void insertFinished();
    // A double click on a text object: its text is to be edited.
    void textEditRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    enum Handle { HandleNone = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    void documentChanged();
    double snap(double value) const;
    QRectF paperRect() const;            // in page pixels
    QPointF origin() const;              // widget position of the paper's corner
    QList<QRectF> handleRects(const QRectF& widgetRect) const;
    Handle handleAt(const QPointF& widgetPoint) const;
    DesignerRef objectAt(const QPointF& pagePoint) const;
    int bandAt(const QPointF& pagePoint) const;
    int bandEdgeAt(const QPointF& widgetPoint) const;
    void paintObject(QPainter& painter, const Object& object, const QRectF& pageRect);
    void paintBandStrip(QPainter& painter);
    void paintVerticalBands(QPainter& painter);
    QImage pictureOf(const Object& object);
    void updateCursor(const QPointF& widgetPoint);

    DesignerDocument& m_document;
    DesignerRef m_selection;
    int m_page = 0;
    double m_zoom = 1.0;
    double m_grid = 4.0;
    bool m_snap = true;
    std::optional<ObjectKind> m_insertKind;

    Drag m_drag = Drag::None;
    Handle m_handle = HandleNone;
    QPointF m_dragStart;                 // page pixels
    QRectF m_dragOriginal;
    std::optional<QRectF> m_dragRect;    // the selected object's rectangle while dragged
    int m_dragBand = -1;
    double m_dragBandHeight = 0;

    QHash<QByteArray, QImage> m_pictures;
};

} // namespace rpt
