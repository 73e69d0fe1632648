#pragma once

#include "dataset/dataset.h"   // before datasource.h, whose inline dataset() needs the full type
#include "dataset/datasource.h"

#include "lookupspec.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

namespace ds {
class DataSource;
class Dataset;
class Field;
}

namespace dw {

// A column of a grid's own column list.
struct GridColumn {
    QString field;
    int widthChars = 0;   // 0: the field's display width
    QString title;        // empty: the field's display label
};

// A mark on a row of a grid: a background for its cells, a sign in the row's indicator column
// (where the current row's state is not shown) and a tooltip for both.
struct RowMark {
    QColor background;
    QString indicator;
    QString toolTip;
};

// The rows of the dataset behind a data source, one column per field shown: the dataset's
// visible fields in their order, or the list set with setColumns(). Rows are the dataset's rows
// (a row being inserted included); the vertical header tells the state of the current row.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Vertical header text of the current row in each state.
    static inline const QString BrowseMark = QStringLiteral("\u25B6");
    static inline const QString EditMark = QStringLiteral("\u270E");
    static inline const QString InsertMark = QStringLiteral("I");

    explicit DatasetTableModel(QObject* parent = nullptr);
    ~DatasetTableModel() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return m_source; }
    // The bound dataset when it is open, else nullptr.
    ds::Dataset* dataset() const;

    // Own column list; an empty list shows the dataset's visible fields.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_ownColumns; }
    // Cells of `field` show and edit their value through a lookup.
    void setColumnLookup(const QString& field, const LookupSpec& lookupSpec);
    const LookupSpec* lookupForColumn(int column) const;

    // Whether the vertical header marks the dataset's current row (a list that selects rows
    // without moving the cursor shows no mark).
    void setCursorMarked(bool marked) { m_cursorMarked = marked; }

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // Asks `marker` for the mark of each row shown (an empty function: no marks); after the
    // marks changed, refreshRowMarks() repaints them.
    void setRowMarker(std::function<RowMark(int row)> marker);
    void refreshRowMarks();

    // Cells of `field` show what `text` gives for their row instead of the field's value, left
    // aligned and never edited (a column that tells something about the row in words); after
    // the texts changed, refreshColumnTexts() repaints them. An empty function: the field's value.
    void setColumnText(const QString& field, std::function<QString(int row)> text);
    void refreshColumnTexts();

    ds::Field* fieldAt(int column) const;
    int columnForField(const QString& name) const;   // -1 when not shown
    int widthCharsAt(int column) const;

    // Writes `value` into the cell's field: moves to its row and starts editing the record when
    // needed. A text is parsed the way the field shows its values. Throws ds::Error when the
    // field refuses the value (the record stays in edit).
    void writeValue(const QModelIndex& index, const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Re-reads columns and rows from the dataset.
    void reset();

private:
    struct Column {
        ds::Field* field;
        int widthChars;
        QString title;
    };
    void rebuildColumns();
    bool syncRowCount();   // resets when the dataset's row count differs from the one shown
    void onRecordChanged(ds::Field* field);
    void onCursorOrState();
    void onLookupChanged();

    QPointer<ds::DataSource> m_source;
    QList<GridColumn> m_ownColumns;
    QHash<QString, LookupSpec> m_lookups;   // by lower-case field name
    QList<Column> m_columns;
    int m_rows = 0;
    bool m_editable = false;
    bool m_cursorMarked = true;
    std::function<RowMark(int row)> m_rowMarker;
    QHash<QString, std::function<QString(int row)>> m_columnTexts;   // by lower-case field name
    const std::function<QString(int row)>* columnText(int column) const;
};

} // namespace dw
