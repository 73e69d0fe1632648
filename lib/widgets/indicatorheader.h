#pragma once

#include <QHeaderView>

namespace dw {

// Narrow row header of a grid that marks the current row: a triangle while browsing, a pencil
// while it is edited, a star while it is being inserted (the marks of DatasetTableModel).
class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
};

} // namespace dw
