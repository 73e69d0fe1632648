/*
 * Implements the cursor-based Dataset: fetchRows() loads every row into d->rows, d->view lists the
 * indexes of rows passing the optional filter, and d->pos is the cursor into that view. Edit and
 * Insert work on a copy in d->buffer, with d->changed marking touched fields, until post() stores
 * it and puts the stored row back into rows and view, or cancel() drops it. Each change reaches
 * the attached DataSources and their details through notify(), held back while controls are
 * disabled; event handlers run at fixed points.
 */
#include "dataset.h"

#include "connection.h"
#include "dataset_p.h"
#include "datasource.h"
#include "error.h"
#include "storage.h"

#include <algorithm>

namespace ds {

Dataset::Dataset(Connection& connection, const QString& name, const QList<FieldDef>& fields, QObject* parent)
    : QObject(parent), m_connection(connection), m_name(name), d(std::make_unique<Impl>())
{
    setObjectName(name);
    m_fields.reserve(std::size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(*this, i, fields.at(i)));
        // Names are looked up case-folded; of two fields with the same folded name, the later one
        // holds the index.
        d->fieldIndex.insert(fields.at(i).name.toCaseFolded(), i);
        d->order.append(m_fields.back().get());
    }
}

Dataset::~Dataset()
{
    // Each source loses its back pointer so it no longer reaches this dataset; the loop runs over
    // a copy of the list.
    const auto sources = m_sources;
    for (DataSource* source : sources)
        source->m_dataset = nullptr;
}

// ---------------------------------------------------------------- helpers

void Dataset::ensureOpen() const
{
    if (m_state == State::Inactive)
        throw Error(tr("Dataset %1 is closed").arg(m_name));
}

void Dataset::ensureModifiable() const
{
    ensureOpen();
    if (!canModify())
        throw Error(tr("Dataset %1 is read-only").arg(m_name));
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify(Notice::State);
}

void Dataset::notify(Notice notice, Field* field)
{
    // While controls are disabled notices are dropped, not queued; enableControls() sends a full
    // set once the count is back to zero.
    if (m_disableCount > 0)
        return;
    // A copy, so a handler that attaches or detaches a source does not disturb the loop.
    const auto sources = m_sources;
    for (DataSource* source : sources) {
        switch (notice) {
        case Notice::Dataset: emit source->datasetChanged(); break;
        case Notice::Record: emit source->recordChanged(field); break;
        case Notice::Scroll: emit source->scrolled(); break;
        case Notice::State: emit source->stateChanged(); break;
        }
        const auto details = source->m_details;
        // Every notice also tells each live detail of the source that its master changed; null
        // entries are skipped.
        for (const auto& detail : details)
            if (detail)
                detail->masterChanged();
    }
}

void Dataset::detailsSavePending()
{
    if (m_disableCount > 0)
        return;
    const auto sources = m_sources;
    for (DataSource* source : sources) {
        const auto details = source->m_details;
        for (const auto& detail : details)
            if (detail)
                detail->masterSavePending();
    }
}

void Dataset::runAfterScroll()
{
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
}

void Dataset::layoutChanged()
{
    notify(Notice::Dataset);
}

void Dataset::rebuildView()
{
    // Rows stay in fetch order and the view holds indexes into them: rows 0..4 with rows 1 and 3
    // filtered out give view [0, 2, 4].
    d->view.clear();
    d->view.reserve(d->rows.size());
    for (std::size_t i = 0; i < d->rows.size(); ++i)
        if (!d->filter || d->filter->matches(d->rows[i].values))
            d->view.push_back(int(i));
}

int Dataset::viewIndexOfRowId(qint64 rowId) const
{
    for (std::size_t i = 0; i < d->view.size(); ++i)
        if (d->rows[std::size_t(d->view[i])].rowId == rowId)
            return int(i);
    return -1;
}

QVariant Dataset::currentValue(int fieldIndex) const
{
    if (isEditing())
        return d->buffer.at(fieldIndex);
    // No row, as when the view is empty: a null value.
    if (d->pos < 0 || m_state == State::Inactive)
        return QVariant();
    return d->rows[std::size_t(d->view[std::size_t(d->pos)])].values.at(fieldIndex);
}

// The row id of a view row (rowCount() numbering); 0 for the row being inserted.
qint64 Dataset::rowIdAtRow(int row) const
{
    // The row being inserted takes insertPos in rowCount() numbering and pushes later rows down
    // one: with insertPos 2, row 3 is view row 2.
    if (m_state == State::Insert) {
        if (row == d->insertPos)
            return 0;
        if (row > d->insertPos)
            --row;
    }
    if (row < 0 || row >= int(d->view.size()))
        return 0;
    return d->rows[std::size_t(d->view[std::size_t(row)])].rowId;
}

// Puts the cursor on a view row; notifies and runs afterScroll when it lands on another row
// (or always, when asked). Returns whether it moved.
bool Dataset::moveToView(int viewIndex, bool scrollAlways)
{
    const int size = int(d->view.size());
    // Example: with 5 rows, 7 clamps to 4 and -3 to 0; an empty view gives -1.
    viewIndex = size == 0 ? -1 : std::clamp(viewIndex, 0, size - 1);
    const bool moved = viewIndex != d->pos;
    d->pos = viewIndex;
    if (moved)
        notify(Notice::Scroll);
    if (moved || scrollAlways)
        runAfterScroll();
    return moved;
}

void Dataset::placeCursor(int viewIndex)
{
    const int size = int(d->view.size());
    // The same clamping as moveToView, but silent: callers send their own notices.
    d->pos = size == 0 ? -1 : std::clamp(viewIndex, 0, size - 1);
}

// ---------------------------------------------------------------- open state

void Dataset::open()
{
    if (isOpen())
        return;
    d->rows = fetchRows();
    m_state = State::Browse;
    m_modified = false;
    d->insertPos = -1;
    rebuildView();
    placeCursor(0);
    // The cursor starts on the first row; afterScroll runs only when there is a row to land on.
    d->bof = true;
    d->eof = d->view.empty();
    notify(Notice::State);
    notify(Notice::Dataset);
    if (!d->view.empty())
        runAfterScroll();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    m_state = State::Inactive;
    m_modified = false;
    d->rows.clear();
    d->view.clear();
    d->buffer.clear();
    d->changed.clear();
    d->pos = -1;
    d->insertPos = -1;
    d->bof = d->eof = true;
    notify(Notice::State);
    notify(Notice::Dataset);
}

void Dataset::load(bool keepPosition, bool scrollAlways)
{
    ensureOpen();
    checkBrowseMode();
    // The current row is remembered by row id, since its view index can change with the reload.
    const qint64 oldId = d->pos >= 0 ? d->rows[std::size_t(d->view[std::size_t(d->pos)])].rowId : 0;
    const int oldPos = d->pos;
    d->rows = fetchRows();
    rebuildView();
    if (keepPosition) {
        int idx = oldPos >= 0 ? viewIndexOfRowId(oldId) : 0;
        // The row is gone or filtered out: the same view index is kept, clamped, so old index 4
        // with 3 rows left lands on 2.
        if (idx < 0)
            idx = oldPos;
        placeCursor(idx);
        if (d->view.empty())
            d->bof = d->eof = true;
        notify(Notice::Dataset);
        const qint64 newId = d->pos >= 0 ? d->rows[std::size_t(d->view[std::size_t(d->pos)])].rowId : 0;
        // afterScroll runs only when the cursor ended on a different row.
        if (newId != oldId && d->pos >= 0)
            runAfterScroll();
    } else {
        placeCursor(0);
        d->bof = true;
        d->eof = d->view.empty();
        notify(Notice::Dataset);
        // requery() and reloadFromFirst() want afterScroll even on an empty result.
        if (scrollAlways || !d->view.empty())
            runAfterScroll();
    }
}

void Dataset::requery()
{
    load(false, true);
}

void Dataset::refresh()
{
    load(true, false);
}

void Dataset::reloadKeepingPosition()
{
    load(true, false);
}

void Dataset::reloadFromFirst()
{
    load(false, true);
}

// ---------------------------------------------------------------- fields

QList<Field*> Dataset::fields() const
{
    QList<Field*> out;
    out.reserve(fieldCount());
    for (const auto& f : m_fields)
        out.append(f.get());
    return out;
}

QList<Field*> Dataset::orderedFields() const { return d->order; }

int Dataset::fieldPosition(const Field* field) const
{
    return int(d->order.indexOf(const_cast<Field*>(field)));
}

void Dataset::moveField(Field* field, int position)
{
    const int from = fieldPosition(field);
    if (from < 0)
        throw Error(tr("Dataset %1 has no such field").arg(m_name));
    // Positions past either end are clamped, so moveField(f, 99) puts f last.
    const int to = std::clamp(position, 0, fieldCount() - 1);
    if (from == to)
        return;
    d->order.move(from, to);
    layoutChanged();
}

Field* Dataset::findField(const QString& name) const
{
    const auto it = d->fieldIndex.constFind(name.toCaseFolded());
    return it == d->fieldIndex.constEnd() ? nullptr : m_fields[std::size_t(*it)].get();
}

Field& Dataset::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw Error(tr("Dataset %1 has no field '%2'").arg(m_name, name));
}

void Dataset::setFieldValue(Field& field, const QVariant& value)
{
    ensureOpen();
    if (!isEditing())
        throw Error(tr("Field '%1': dataset %2 is not being edited").arg(field.name(), m_name));
    if (field.isReadOnly())
        throw Error(tr("Field '%1' is read-only").arg(field.name()));
    // The value is converted to the held form before it replaces the buffered one; the record
    // notice names the field.
    d->buffer[field.index()] = storage::toHeld(field.def(), value);
    d->changed[field.index()] = true;
    m_modified = true;
    notify(Notice::Record, &field);
}

// ---------------------------------------------------------------- cursor

void Dataset::first()
{
    ensureOpen();
    checkBrowseMode();
    d->bof = true;
    d->eof = d->view.empty();
    // first() and last() run afterScroll even when the cursor stays where it was.
    moveToView(0, true);
}

void Dataset::last()
{
    ensureOpen();
    checkBrowseMode();
    d->eof = true;
    d->bof = d->view.empty();
    moveToView(int(d->view.size()) - 1, true);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

int Dataset::moveBy(int distance)
{
    ensureOpen();
    checkBrowseMode();
    const int size = int(d->view.size());
    if (size == 0) {
        d->bof = d->eof = true;
        return 0;
    }
    if (distance == 0)
        return 0;
    // Read after checkBrowseMode, since posting a pending edit can move the cursor.
    const int from = d->pos;
    int target = from + distance;
    d->bof = d->eof = false;
    if (target < 0) {
        target = 0;
        d->bof = true;
    }
    if (target >= size) {
        target = size - 1;
        d->eof = true;
    }
    moveToView(target, false);
    // Returns the distance actually moved: from row 3 of 5, moveBy(10) lands on 4, sets eof and
    // returns 1.
    return target - from;
}

void Dataset::moveTo(int row)
{
    ensureOpen();
    if (row < 0 || row >= rowCount() || row == currentRow())
        return;
    // The id is taken before checkBrowseMode because posting can renumber the view; the row is
    // then found again by id, and nothing happens if it left the view.
    const qint64 rowId = rowIdAtRow(row);
    checkBrowseMode();
    const int idx = viewIndexOfRowId(rowId);
    if (idx < 0)
        return;
    d->bof = d->eof = false;
    moveToView(idx, false);
}

bool Dataset::bof() const
{
    return m_state == State::Inactive || d->bof;
}

bool Dataset::eof() const
{
    return m_state == State::Inactive || d->eof;
}

bool Dataset::atFirst() const
{
    // A currentRow() of -1 (no row) counts as both first and last.
    return currentRow() <= 0;
}

bool Dataset::atLast() const
{
    return currentRow() < 0 || currentRow() == rowCount() - 1;
}

bool Dataset::isEmpty() const
{
    return d->view.empty();
}

int Dataset::recordCount() const
{
    return int(d->view.size());
}

int Dataset::rowCount() const
{
    return int(d->view.size()) + (m_state == State::Insert ? 1 : 0);
}

int Dataset::currentRow() const
{
    return m_state == State::Insert ? d->insertPos : d->pos;
}

QVariant Dataset::heldAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || row < 0 || row >= rowCount())
        return QVariant();
    // The row being edited or inserted shows its buffered values, not the stored ones.
    if (isEditing() && row == currentRow())
        return d->buffer.at(fieldIndex);
    if (m_state == State::Insert && row > d->insertPos)
        --row;
    return d->rows[std::size_t(d->view[std::size_t(row)])].values.at(fieldIndex);
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    const QVariant held = heldAt(row, fieldIndex);
    return held.isNull() ? held : storage::toPublic(field(fieldIndex)->type(), held);
}

QString Dataset::displayTextAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    return storage::displayText(field(fieldIndex)->type(), heldAt(row, fieldIndex));
}

// ---------------------------------------------------------------- editing

bool Dataset::canModify() const
{
    return isOpen() && !m_readOnly && isWritable();
}

void Dataset::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    notify(Notice::State);
}

void Dataset::checkBrowseMode()
{
    if (!isOpen())
        return;
    // Details save their pending edits before this dataset's own row is posted or dropped.
    detailsSavePending();
    if (!isEditing())
        return;
    updateRecord();   // a value still in a control makes the row modified
    // An untouched edit is cancelled rather than written.
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::edit()
{
    ensureOpen();
    if (isEditing())
        return;
    ensureModifiable();
    // Editing an empty dataset starts an insert instead.
    if (d->view.empty()) {
        insert();
        return;
    }
    // The buffer starts as a copy of the stored row with no field marked, so posting an untouched
    // edit writes nothing.
    d->buffer = d->rows[std::size_t(d->view[std::size_t(d->pos)])].values;
    d->changed = QList<bool>(fieldCount(), false);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::insert()
{
    startInsert(false);
}

void Dataset::append()
{
    startInsert(true);
}

void Dataset::startInsert(bool append)
{
    ensureModifiable();
    checkBrowseMode();
    if (m_events.beforeInsert)
        m_events.beforeInsert(*this);
    d->buffer = QList<QVariant>(fieldCount());
    d->changed = QList<bool>(fieldCount(), false);
    initNewRow(d->buffer);
    // append() places the new row after the last; insert() at the cursor, or at 0 when there is no
    // row.
    d->insertPos = append ? int(d->view.size()) : std::max(d->pos, 0);
    m_modified = false;
    m_state = State::Insert;
    notify(Notice::State);
    notify(Notice::Dataset);
    try {
        if (m_events.newRecord)
            m_events.newRecord(*this);
    } catch (...) {
        // A throwing newRecord handler undoes the insert before the exception goes on.
        abandonInsert();
        throw;
    }
    // Values set by the new-record handler do not count as the user's change: leaving the
    // row untouched cancels it.
    m_modified = false;
    notify(Notice::Scroll);
    runAfterScroll();
}

void Dataset::abandonInsert()
{
    d->insertPos = -1;
    d->buffer.clear();
    d->changed.clear();
    m_modified = false;
    m_state = State::Browse;
    notify(Notice::State);
    notify(Notice::Dataset);
}

void Dataset::updateRecord()
{
    if (!isEditing())
        return;
    const auto sources = m_sources;
    for (DataSource* source : sources)
        source->writePending();
}

void Dataset::post()
{
    ensureOpen();
    if (!isEditing())
        return;
    updateRecord();
    if (m_events.beforePost)
        m_events.beforePost(*this);
    bool landedElsewhere = false;
    if (m_state == State::Insert) {
        // The stored row is read back after insertRow; if that read fails, the buffer stands in
        // under the new id.
        const qint64 rowId = insertRow(d->buffer);
        Row row;
        try {
            row = fetchRow(rowId);
        } catch (const Error&) {
            row.rowId = rowId;
            row.values = d->buffer;
        }
        // The new row keeps the place at which it was inserted.
        const int slot = d->insertPos;
        // Example: view [0, 2, 5] with slot 1 puts the row at rows index 2; slot 3, past the end,
        // puts it at 6; an empty view appends to rows.
        const int rowsIndex = slot < int(d->view.size()) ? d->view[std::size_t(slot)]
                              : d->view.empty()         ? int(d->rows.size())
                                                        : d->view.back() + 1;
        d->rows.insert(d->rows.begin() + rowsIndex, std::move(row));
        // View entries at or after the new index shift up so they still point at the same rows.
        for (int& v : d->view)
            if (v >= rowsIndex)
                ++v;
        // A new row the filter rejects stays in rows but not in the view; the cursor goes to the
        // row now at that slot, and afterScroll follows below when there is one.
        if (!d->filter || d->filter->matches(d->rows[std::size_t(rowsIndex)].values)) {
            d->view.insert(d->view.begin() + slot, rowsIndex);
            d->pos = slot;
        } else {
            placeCursor(slot);
            landedElsewhere = d->pos >= 0;
        }
        d->insertPos = -1;
    } else {
        const std::size_t rowsIndex = std::size_t(d->view[std::size_t(d->pos)]);
        // Only an edit that changed some field reaches the store; lock and update share one
        // transaction, so both happen or neither.
        if (d->changed.contains(true)) {
            m_connection.transaction([&] {
                lockUnchanged(d->rows[rowsIndex].rowId, d->rows[rowsIndex].values);
                updateRow(d->rows[rowsIndex].rowId, d->buffer, d->changed);
            });
            Row row;
            try {
                row = fetchRow(d->rows[rowsIndex].rowId);
            } catch (const Error&) {
                row.rowId = d->rows[rowsIndex].rowId;
                row.values = d->buffer;
            }
            d->rows[rowsIndex] = std::move(row);
            // An edited row that no longer passes the filter leaves the view, and the cursor moves
            // to the row taking its place.
            if (d->filter && !d->filter->matches(d->rows[rowsIndex].values)) {
                d->view.erase(d->view.begin() + d->pos);
                placeCursor(d->pos);
                landedElsewhere = d->pos >= 0;
            }
        }
    }
    d->buffer.clear();
    d->changed.clear();
    m_modified = false;
    m_state = State::Browse;
    if (d->view.empty())
        d->bof = d->eof = true;
    notify(Notice::State);
    notify(Notice::Dataset);
    // afterPost runs before the scroll notices for a row that left the view.
    if (m_events.afterPost)
        m_events.afterPost(*this);
    if (landedElsewhere) {
        notify(Notice::Scroll);
        runAfterScroll();
    }
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        abandonInsert();
        return;
    }
    d->buffer.clear();
    d->changed.clear();
    m_modified = false;
    m_state = State::Browse;
    notify(Notice::State);
    // The record notice names no field: every value may have reverted.
    notify(Notice::Record);
}

void Dataset::deleteRecord()
{
    ensureOpen();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    ensureModifiable();
    if (d->view.empty())
        throw Error(tr("Cannot delete from dataset %1: it has no rows").arg(m_name));
    detailsSavePending();
    const int rowsIndex = d->view[std::size_t(d->pos)];
    const qint64 rowId = d->rows[std::size_t(rowsIndex)].rowId;
    // beforeDelete runs inside the transaction after the lock, so a handler that throws leaves the
    // row in place.
    m_connection.transaction([&] {
        lockUnchanged(rowId, d->rows[std::size_t(rowsIndex)].values);
        if (m_events.beforeDelete)
            m_events.beforeDelete(*this);
        deleteRow(rowId);
    });
    d->rows.erase(d->rows.begin() + rowsIndex);
    d->view.erase(d->view.begin() + d->pos);
    // Rows after the removed one move up a place, so view entries past it drop by one.
    for (int& v : d->view)
        if (v > rowsIndex)
            --v;
    // The cursor keeps its index, landing on the next row, or on the new last row when the last
    // was deleted.
    placeCursor(d->pos);
    if (d->view.empty())
        d->bof = d->eof = true;
    d->buffer.clear();
    d->changed.clear();
    m_modified = false;
    m_state = State::Browse;
    notify(Notice::State);
    notify(Notice::Dataset);
    notify(Notice::Scroll);
    if (m_events.afterDelete)
        m_events.afterDelete(*this);
    runAfterScroll();
}

// ---------------------------------------------------------------- positioning

Bookmark Dataset::bookmark() const
{
    // No bookmark for the unsaved insert row or when there is no row.
    if (m_state == State::Inactive || m_state == State::Insert || d->pos < 0)
        return {};
    return {d->rows[std::size_t(d->view[std::size_t(d->pos)])].rowId, true};
}

bool Dataset::gotoBookmark(const Bookmark& bookmark)
{
    ensureOpen();
    // Checked before checkBrowseMode so an unknown bookmark leaves a pending edit alone, and again
    // after it because posting can take the row out of the view.
    if (!bookmark.valid || viewIndexOfRowId(bookmark.rowId) < 0)
        return false;
    checkBrowseMode();
    const int idx = viewIndexOfRowId(bookmark.rowId);
    if (idx < 0)
        return false;
    d->bof = d->eof = false;
    moveToView(idx, false);
    return true;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    ensureOpen();
    const Field& f = fieldByName(fieldName);
    QVariant wanted;
    try {
        wanted = storage::toHeld(f.def(), value);
    } catch (const Error&) {
        return false;   // a value the field cannot hold is in no row
    }
    checkBrowseMode();
    for (std::size_t i = 0; i < d->view.size(); ++i) {
        // A linear scan that stops at the first match, compared by the field type's equality.
        if (storage::equal(f.type(), d->rows[std::size_t(d->view[i])].values.at(f.index()), wanted)) {
            d->bof = d->eof = false;
            moveToView(int(i), false);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- filter

// Switches the filter on (with `expression`) or off. A malformed expression throws and leaves
// every row visible.
void Dataset::applyFilter(const QString& expression, bool on)
{
    std::unique_ptr<filter::Filter> compiled;
    if (on && !expression.trimmed().isEmpty()) {
        try {
            // The resolver gives the filter each field's index and type; an unknown name yields no
            // value.
            compiled = std::make_unique<filter::Filter>(expression, [this](const QString& name) {
                std::optional<filter::FieldRef> ref;
                if (const Field* f = findField(name))
                    ref = filter::FieldRef{f->index(), f->type()};
                return ref;
            });
        } catch (const Error&) {
            // On a bad expression an active filter is switched off first, so every row shows, then
            // the error goes on.
            if (m_filtered)
                applyFilter(QString(), false);
            throw;
        }
    }
    if (isOpen())
        checkBrowseMode();
    d->filter = std::move(compiled);
    // Switched on with an empty expression, no filter is compiled and every row stays visible.
    m_filtered = on;
    // A closed dataset only keeps the setting; open() builds its view with it.
    if (!isOpen())
        return;
    rebuildView();
    placeCursor(0);
    d->bof = true;
    d->eof = d->view.empty();
    notify(Notice::Dataset);
    notify(Notice::Scroll);
    runAfterScroll();
}

void Dataset::setFilter(const QString& expression)
{
    m_filterText = expression;
    // The text is kept while filtering is off and takes effect at setFiltered(true).
    if (m_filtered)
        applyFilter(expression, true);
}

void Dataset::setFiltered(bool on)
{
    if (on != m_filtered)
        applyFilter(m_filterText, on);
}

// ---------------------------------------------------------------- bound controls

void Dataset::disableControls()
{
    ++m_disableCount;
}

void Dataset::enableControls()
{
    // Calls nest; an extra enableControls is ignored, so the count never goes below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    notify(Notice::State);
    notify(Notice::Dataset);
    notify(Notice::Scroll);
}

} // namespace ds
