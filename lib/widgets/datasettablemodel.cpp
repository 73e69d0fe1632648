/*
 * Presents the open dataset behind a data source as a flat Qt table whose rows are the dataset's
 * rows and whose columns are either its visible fields or an own column list. The model follows
 * the source's notices: a dataset change or the source's destruction resets everything, a record
 * change repaints one row or one field's cells, and a cursor or state move repaints only the
 * vertical header. Each of these handlers first compares the row count with the one shown and
 * resets instead when they differ. Cells read straight from the dataset, with lookups, computed
 * column texts and row marks layered on top, and edits go through writeValue into the field.
 */
#include "datasettablemodel.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/field.h"

namespace dw {

DatasetTableModel::DatasetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetTableModel::~DatasetTableModel() = default;

void DatasetTableModel::setDataSource(ds::DataSource* source)
{
    // Dropping every connection from the previous source keeps its later notices from reaching
    // this model after rebinding.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &ds::DataSource::datasetChanged, this, &DatasetTableModel::reset);
        connect(source, &ds::DataSource::recordChanged, this, &DatasetTableModel::onRecordChanged);
        connect(source, &ds::DataSource::scrolled, this, &DatasetTableModel::onCursorOrState);
        connect(source, &ds::DataSource::stateChanged, this, &DatasetTableModel::onCursorOrState);
        connect(source, &QObject::destroyed, this, &DatasetTableModel::reset);
    }
    // Resetting even for a null source leaves an unbound model with no rows and no columns.
    reset();
}

ds::Dataset* DatasetTableModel::dataset() const
{
    if (!m_source)
        return nullptr;
    ds::Dataset* d = m_source->dataset();
    // A closed dataset counts as none, so rows and cell data are empty while it is closed;
    // rebuildColumns reads m_source->dataset() directly, so a closed dataset's fields can still
    // give columns.
    return d && d->isOpen() ? d : nullptr;
}

void DatasetTableModel::setColumns(const QList<GridColumn>& columns)
{
    m_ownColumns = columns;
    reset();
}

void DatasetTableModel::setColumnLookup(const QString& field, const LookupSpec& lookupSpec)
{
    // Keys are lower-cased so lookupForColumn finds the spec whatever the case of the field name;
    // setting a spec for the same field again replaces the old one.
    m_lookups.insert(field.toLower(), lookupSpec);
    // UniqueConnection makes several lookups on the same source connect it once, so one change of
    // that source repaints once.
    if (lookupSpec.source)
        connect(lookupSpec.source, &ds::DataSource::datasetChanged, this, &DatasetTableModel::onLookupChanged,
                Qt::UniqueConnection);
    onLookupChanged();
}

const LookupSpec* DatasetTableModel::lookupForColumn(int column) const
{
    ds::Field* field = fieldAt(column);
    if (!field)
        return nullptr;
    auto it = m_lookups.constFind(field->name().toLower());
    return it == m_lookups.constEnd() ? nullptr : &it.value();
}

void DatasetTableModel::setEditable(bool editable)
{
    m_editable = editable;
    // Without rows or columns index(m_rows - 1, ...) would be invalid, so nothing is signalled
    // then.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

ds::Field* DatasetTableModel::fieldAt(int column) const
{
    // An out-of-range column, such as the -1 columnForField gives for a field not shown, yields
    // nullptr.
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).field : nullptr;
}

int DatasetTableModel::columnForField(const QString& name) const
{
    // The first column showing the field wins when an own column list names it twice.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DatasetTableModel::widthCharsAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).widthChars : 0;
}

void DatasetTableModel::rebuildColumns()
{
    m_columns.clear();
    ds::Dataset* d = m_source ? m_source->dataset() : nullptr;
    if (!d)
        return;
    // An empty own list shows the visible fields in the dataset's order, each with its display
    // width and label.
    if (m_ownColumns.isEmpty()) {
        for (ds::Field* f : d->orderedFields())
            if (f->isVisible())
                m_columns.append({f, f->displayWidth(), f->displayLabel()});
        return;
    }
    for (const GridColumn& c : m_ownColumns) {
        ds::Field* f = d->findField(c.field);
        if (!f)
            continue;   // a column naming no field of this dataset shows nothing
        // GridColumn{"price", 0, ""} takes the field's display width and label;
        // GridColumn{"price", 12, "Cost"} is 12 characters wide and titled "Cost".
        m_columns.append({f, c.widthChars > 0 ? c.widthChars : f->displayWidth(),
                          c.title.isEmpty() ? f->displayLabel() : c.title});
    }
}

void DatasetTableModel::reset()
{
    // The reset begins before m_columns changes, so views drop their indexes into the old columns
    // first.
    beginResetModel();
    rebuildColumns();
    ds::Dataset* d = dataset();
    // Columns can exist with zero rows, since the row count is read only from an open dataset.
    m_rows = d ? d->rowCount() : 0;
    endResetModel();
}

bool DatasetTableModel::syncRowCount()
{
    ds::Dataset* d = dataset();
    const int rows = d ? d->rowCount() : 0;
    if (rows == m_rows)
        return false;
    reset();
    return true;
}

void DatasetTableModel::onRecordChanged(ds::Field* field)
{
    // An insert or delete changes the count; the full reset then covers the record too, so no
    // per-cell signal follows.
    if (syncRowCount())
        return;
    ds::Dataset* d = dataset();
    const int row = d ? d->currentRow() : -1;
    // With no open dataset the row is -1 and nothing is signalled.
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    // A null field means the whole record changed (a cancel, for example), so the whole row
    // repaints.
    if (!field) {
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        return;
    }
    // A field shown in more than one column signals each of them.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field == field)
            emit dataChanged(index(row, c), index(row, c));
}

// The row marks follow the cursor and the state; values follow their own notices (a cancel
// tells its record changed), so that an editor just opened keeps what is being typed.
void DatasetTableModel::onCursorOrState()
{
    if (syncRowCount())
        return;
    // Only the header changes: it holds the cursor's state mark and the row marks' indicators.
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

void DatasetTableModel::onLookupChanged()
{
    // Only the display role changes: lookup texts depend on the lookup source, while stored values
    // stay the same.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1), {Qt::DisplayRole});
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

static bool isNumeric(ds::FieldType type)
{
    switch (type) {
    case ds::FieldType::AutoInc:
    case ds::FieldType::Integer:
    case ds::FieldType::SmallInt:
    case ds::FieldType::Currency:
    case ds::FieldType::Float:
        return true;
    default:
        return false;
    }
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    ds::Dataset* d = dataset();
    // The shown row count can lag the dataset's until the next sync, so a row past the dataset's
    // end gives an empty value.
    if (!d || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= d->rowCount())
        return QVariant();
    ds::Field* field = m_columns.at(index.column()).field;
    switch (role) {
    case Qt::DisplayRole: {
        // A computed text comes before a lookup, which comes before the field's own display text.
        if (const auto* computed = columnText(index.column()))
            return (*computed)(index.row());
        const QString text = d->displayTextAt(index.row(), field->index());
        // The lookup gets the raw value to match and the field's text to fall back on.
        if (const LookupSpec* lookupSpec = lookupForColumn(index.column()))
            return lookupDisplayText(*lookupSpec, d->valueAt(index.row(), field->index()), text);
        return text;
    }
    case Qt::EditRole:
        // Editors start from the stored value, not from the text shown.
        return d->valueAt(index.row(), field->index());
    case Qt::TextAlignmentRole:
        // Numbers are right-aligned unless a lookup or computed text shows words in their place.
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (isNumeric(field->type()) && !lookupForColumn(index.column()) && !columnText(index.column())
                                          ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // The marker is called anew for each cell and role asked, so it should be cheap.
        if (m_rowMarker) {
            const QColor background = m_rowMarker(index.row()).background;
            if (background.isValid())
                return background;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (m_rowMarker) {
            const QString tip = m_rowMarker(index.row()).toolTip;
            if (!tip.isEmpty())
                return tip;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

void DatasetTableModel::setRowMarker(std::function<RowMark(int row)> marker)
{
    m_rowMarker = std::move(marker);
    refreshRowMarks();
}

void DatasetTableModel::setColumnText(const QString& field, std::function<QString(int row)> text)
{
    // An empty function removes the entry, so the column shows the field's value again and can be
    // edited again (see flags).
    if (text)
        m_columnTexts[field.toLower()] = std::move(text);
    else
        m_columnTexts.remove(field.toLower());
    refreshColumnTexts();
}

const std::function<QString(int row)>* DatasetTableModel::columnText(int column) const
{
    const ds::Field* field = fieldAt(column);
    // The early return for an empty map spares lower-casing a field name on every cell.
    if (!field || m_columnTexts.isEmpty())
        return nullptr;
    auto it = m_columnTexts.constFind(field->name().toLower());
    return it == m_columnTexts.constEnd() ? nullptr : &it.value();
}

void DatasetTableModel::refreshColumnTexts()
{
    // Each computed column gets its own dataChanged over all rows; the loop stops at once when
    // there are no rows.
    for (int c = 0; c < m_columns.size() && m_rows > 0; ++c)
        if (columnText(c))
            emit dataChanged(index(0, c), index(m_rows - 1, c), {Qt::DisplayRole});
}

void DatasetTableModel::refreshRowMarks()
{
    if (m_rows > 0 && !m_columns.isEmpty()) {
        // Cells and vertical header both repaint, because a mark has a background and tooltip for
        // cells and an indicator for the header.
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole});
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool markedRow = orientation == Qt::Vertical && m_rowMarker && section >= 0 && section < m_rows;
    // A header tooltip comes from the row mark whether or not the row is the current one.
    if (role == Qt::ToolTipRole && markedRow) {
        const QString tip = m_rowMarker(section).toolTip;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section).title) : QVariant();
    ds::Dataset* d = dataset();
    // With cursor marks on and the current row at 3 in Edit, section 3 shows EditMark while
    // section 2 shows its marker's indicator, or an empty string without a marker.
    if (!m_cursorMarked || !d || section < 0 || section >= m_rows || section != d->currentRow())
        return markedRow && d ? QVariant(m_rowMarker(section).indicator) : QVariant(QString());
    switch (d->state()) {
    case ds::State::Edit: return EditMark;
    case ds::State::Insert: return InsertMark;
    default: return BrowseMark;
    }
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    ds::Dataset* d = dataset();
    ds::Field* field = m_columns.at(index.column()).field;
    // A cell is editable only if the model is editable, the dataset is open and modifiable, the
    // field is not read-only and no computed text replaces the column.
    if (m_editable && d && d->canModify() && !field->isReadOnly() && !columnText(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void DatasetTableModel::writeValue(const QModelIndex& index, const QVariant& value)
{
    ds::Dataset* d = dataset();
    ds::Field* field = fieldAt(index.column());
    if (!d || !field || index.row() >= d->rowCount())
        return;
    // Fields write into the current record, so the cursor moves to the cell's row and the record
    // enters edit before the write.
    if (d->currentRow() != index.row())
        d->moveTo(index.row());
    if (!d->isEditing())
        d->edit();
    const bool textual = field->type() == ds::FieldType::Text || field->type() == ds::FieldType::Memo;
    // A string for a non-text field goes through setText, so "12" for an Integer field is parsed
    // as the field reads typed text; an int 12 goes straight through setValue.
    if (value.typeId() == QMetaType::QString && !textual)
        field->setText(value.toString());
    else
        field->setValue(value);
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags makes a read-only or computed cell refuse a write even when a caller skips
    // the view's own check.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        writeValue(index, value);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace dw
