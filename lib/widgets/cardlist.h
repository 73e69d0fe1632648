#pragma once

#include "dataset/dataset.h"   // before datasource.h, whose inline dataset() needs the full type
#include "dataset/datasource.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QMenu;

namespace ds {
class DataSource;
class Dataset;
}

namespace dw {

// Read-only cards of the records behind a data source, one per record in dataset order, laid
// out left to right and top to bottom. Each card has a caption (a field's text, centred) and
// "label / value" items with a fixed label column. The current record's card is drawn selected;
// a click makes a card's record current. There is no scroll bar: the list scrolls to keep the
// current card in sight. Page Up / Page Down move nine cards, arrows one, Home / End to the ends.
class CardList : public QWidget {
    Q_OBJECT
public:
    explicit CardList(QWidget* parent = nullptr);

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return m_source; }
    void setCaptionField(const QString& field);
    void addItem(const QString& label, const QString& field);
    void setLabelWidth(int pixels);
    int labelWidth() const { return m_labelWidth; }
    // The narrowest width of a card; the cards of a row share the list's width.
    void setCardWidth(int pixels);
    void setContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* contextMenu() const { return m_menu; }

    int cardCount() const { return int(m_cards.size()); }
    QString cardCaption(int card) const;
    QStringList cardValues(int card) const;
    int currentCard() const { return m_current; }
    int firstVisibleCard() const;
    QRect cardRect(int card) const;   // where a card is drawn now (may be outside the widget)
    int cardAt(const QPoint& pos) const;

    static constexpr int PageCards = 9;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Item {
        QString label;
        QString field;
    };
    struct Card {
        QString caption;
        QStringList values;
    };
    ds::Dataset* openDataset() const;
    Card readCard(int row) const;
    void rebuild();
    void refreshCurrent();
    void followCursor();
    void ensureCurrentVisible();
    void moveTo(int row);
    void moveBy(int distance);
    int columns() const;
    int visibleRows() const;
    int cardHeight() const;
    int cardWidth() const;
    void paintCard(QPainter& painter, const QRect& rect, const Card& card, bool selected, bool hovered) const;

    QPointer<ds::DataSource> m_source;
    QPointer<QMenu> m_menu;
    QString m_captionField;
    QList<Item> m_items;
    QList<Card> m_cards;
    int m_labelWidth = 118;
    int m_cardWidth = 240;   // the narrowest a card gets; cards share the width of a row
    int m_current = -1;
    int m_topRow = 0;
    int m_hover = -1;
};

} // namespace dw
