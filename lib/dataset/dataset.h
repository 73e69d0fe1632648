#pragma once

#include "field.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ds {

class Connection;
class DataSource;

enum class State { Inactive, Browse, Edit, Insert };

// Handlers run synchronously inside the operation that fires them; an exception thrown by a
// handler goes on to the caller of the operation.
struct DatasetEvents {
    std::function<void(Dataset&)> beforeInsert;
    std::function<void(Dataset&)> newRecord;
    std::function<void(Dataset&)> beforePost;   // may throw to refuse the row; it stays in edit
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> beforeDelete; // runs in one transaction with the row's removal
    std::function<void(Dataset&)> afterDelete;
    std::function<void(Dataset&)> afterScroll;
};

// Identifies a row by the store's own row identity; valid across requery and refresh.
struct Bookmark {
    qint64 rowId = 0;
    bool valid = false;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// Rows read at the last open / requery / refresh, held in memory, with a cursor, a state and an
// edit buffer. Operations and the order of their events:
//  - open: reads the rows, cursor on the first; afterScroll when not empty. Opening an open
//    dataset does nothing.
//  - insert / append: save a pending change of the current row (post it when modified, else
//    cancel), beforeInsert, an empty row in Insert state (before the current row / at the end),
//    newRecord (when it throws, the new row is abandoned and the error goes on), afterScroll.
//  - edit on an empty dataset starts an insertion.
//  - post: the controls' pending values (updateRecord), beforePost, write the row, afterPost. A
//    refused value or a failed write keeps the row in its state.
//    Saving a change (or deleting) a row that another connection changed or deleted since it
//    was read is refused with RecordConflict; the row stays in edit with the user's values.
//  - delete: on a row being inserted it only cancels; on an empty dataset it throws; else
//    beforeDelete + removal in one transaction, afterDelete, afterScroll.
//  - moves (first, prior, next, last, moveBy, moveTo, locate, gotoBookmark) save a pending
//    change first and run afterScroll when the cursor lands on another row (first / last always).
//  - requery: save a pending change, run the command again, cursor on the first row; afterScroll.
//  - refresh: save a pending change, re-read the rows held, cursor stays on its row.
//  - filter switched on / off or changed while on: save a pending change, cursor on the first
//    visible row; afterScroll.
// Details of these rules:
//  - values written by the newRecord handler do not make the new row modified: a row nobody
//    touched after that is cancelled, not posted, when the cursor leaves it.
//  - a posted new row keeps the place where it was inserted until the rows are read again; a
//    posted row that no longer matches the filter leaves the view (the cursor takes the row now
//    at its place, with afterScroll).
//  - a failed write keeps the row in its edit or insert state with its values.
//  - a dataset is the master of the detail datasets linked to its data sources: before it
//    leaves its row, they save their pending changes; when its row, rows or state change they
//    re-read when the master value differs from the one they hold. While its controls are
//    disabled its details wait, and catch up when controls are enabled again.
class Dataset : public QObject {
    Q_OBJECT
public:
    Dataset(Connection& connection, const QString& name, const QList<FieldDef>& fields,
            QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return m_name; }   // "adoCar"
    Connection& connection() const { return m_connection; }
    DatasetEvents& events() { return m_events; }

    // --- open state
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    void requery();
    void refresh();

    // --- fields
    // A field's index is the place of its value in every row and never changes. The order in
    // which controls list the fields is a separate display order, the definition order until
    // moveField() changes it; moving a field leaves rows, edit buffer, filter and locate alone.
    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const { return m_fields.at(std::size_t(index)).get(); }
    QList<Field*> fields() const;                   // by index (definition order)
    QList<Field*> orderedFields() const;            // in display order
    // Puts `field` at `position` of the display order (clamped to the list); bound controls
    // are told that the dataset changed. Throws ds::Error for a field of another dataset.
    void moveField(Field* field, int position);
    int fieldPosition(const Field* field) const;    // place in the display order, -1: not ours
    Field* findField(const QString& name) const;   // any letter case; nullptr when absent
    Field& fieldByName(const QString& name) const; // throws ds::Error when absent

    // --- cursor
    void first();
    void prior();
    void next();
    void last();
    int moveBy(int distance);          // returns how far it moved
    void moveTo(int row);              // row index among rowCount() rows
    bool bof() const;                  // iteration flags: set after open/first, a prior at the
    bool eof() const;                  // first row / a next at the last row; both when empty
    bool atFirst() const;              // current row is the first visible row (or none)
    bool atLast() const;               // current row is the last visible row (or none)
    bool isEmpty() const;              // no saved visible row (a row being inserted does not count)
    int recordCount() const;           // saved rows visible under master link and filter
    int rowCount() const;              // rows a view shows: recordCount() plus a row being inserted
    int currentRow() const;            // index of the current row among rowCount() rows, -1: none
    // Value of a field in any visible row without moving the cursor (the edit buffer for the
    // current row while editing).
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;

    // --- editing
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();            // post when modified (after updateRecord), else cancel; nothing in Browse
    // Has the bound controls write the values they still hold into the record (see
    // DataSource::setPendingWriter); throws the first refusal. Post runs it first.
    void updateRecord();
    bool isModified() const { return m_modified; }
    bool canModify() const;            // open and not read-only
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // --- positioning
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& bookmark);  // false (cursor unmoved) when the row is gone
    bool locate(const QString& fieldName, const QVariant& value);

    // --- filter: evaluated in memory, never turned into SQL (see filter.h for the grammar)
    void setFilter(const QString& expression);    // throws on a malformed expression while filtered
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);                    // throws on a malformed expression; stays off then
    bool isFiltered() const { return m_filtered; }

    // --- bound controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

protected:
    // How a concrete dataset reads and writes its rows.
    struct Row {
        qint64 rowId = 0;
        QList<QVariant> values;   // one per field, in the held form of storage.h
    };
    virtual std::vector<Row> fetchRows() = 0;                 // in the order to show
    virtual Row fetchRow(qint64 rowId) = 0;                   // re-read one row after a write
    virtual qint64 insertRow(const QList<QVariant>& values) = 0;  // returns the new row id
    virtual void updateRow(qint64 rowId, const QList<QVariant>& values,
                           const QList<bool>& changed) = 0;
    virtual void deleteRow(qint64 rowId) = 0;
    // Runs inside the transaction of a save or delete of an existing row, before it: locks the
    // row and throws RecordConflict when it no longer holds `readValues`, the values read at the
    // last open / requery / refresh / save.
    virtual void lockUnchanged(qint64 rowId, const QList<QVariant>& readValues) = 0;
    virtual bool isWritable() const = 0;
    // Called before a new row gets its newRecord handler: fill master links and the like.
    virtual void initNewRow(QList<QVariant>& values) { Q_UNUSED(values); }

    // For concrete datasets: tell the rest of the program that the rows were re-read.
    void reloadKeepingPosition();   // refresh semantics
    void reloadFromFirst();         // requery semantics

private:
    friend class Field;
    friend class DataSource;
    friend class TableDataset;

    // Called on a detail dataset linked to a master data source: before the master leaves its
    // row (save a pending change) and after the master's row, rows or state changed.
    virtual void masterSavePending() {}
    virtual void masterChanged() {}

    void ensureOpen() const;
    void ensureModifiable() const;
    QVariant currentValue(int fieldIndex) const;   // held form (see storage.h)
    QVariant heldAt(int row, int fieldIndex) const;
    void setFieldValue(Field& field, const QVariant& value);
    void layoutChanged();
    void load(bool keepPosition, bool scrollAlways);
    void rebuildView();
    void placeCursor(int viewIndex);
    void applyFilter(const QString& expression, bool on);
    void startInsert(bool append);
    void abandonInsert();
    bool moveToView(int viewIndex, bool scrollAlways);
    int viewIndexOfRowId(qint64 rowId) const;
    qint64 rowIdAtRow(int row) const;
    void runAfterScroll();
    void setState(State state);
    enum class Notice { Dataset, Record, Scroll, State };
    void notify(Notice notice, Field* field = nullptr);
    void detailsSavePending();

    Connection& m_connection;
    QString m_name;
    DatasetEvents m_events;
    std::vector<std::unique_ptr<Field>> m_fields;
    State m_state = State::Inactive;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_filtered = false;
    QString m_filterText;
    int m_disableCount = 0;
    QList<DataSource*> m_sources;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ds
