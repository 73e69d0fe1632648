#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace ds {

class Dataset;
class Field;

// What data-aware controls bind to. It relays what happens to its dataset; nothing is relayed
// while the dataset's controls are disabled (a report walking it), and one datasetChanged()
// follows when they are enabled again.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return m_dataset; }
    void setDataset(Dataset* dataset);

    // A control that can hold a value not yet in the record (a cell editor still open, text its
    // field refused) registers how to write it; the dataset runs these before it saves the
    // record (Dataset::updateRecord). `write` throws ds::Error when the field refuses the value,
    // and the record is then not saved. One writer per control, dropped when the control goes.
    void setPendingWriter(QObject* control, std::function<void()> write);
    void removePendingWriter(QObject* control);

signals:
    // The rows changed as a whole: opened, closed, re-read, filtered, a row inserted, posted or
    // deleted. Views reset from the dataset.
    void datasetChanged();
    // A value of the current record changed (field is null when several did).
    void recordChanged(ds::Field* field);
    // The cursor moved to another row.
    void scrolled();
    // The dataset's state changed (inactive, browse, edit, insert).
    void stateChanged();

private:
    friend class Dataset;
    friend class TableDataset;
    QPointer<Dataset> m_dataset;
    QList<QPointer<Dataset>> m_details;   // detail datasets that follow this source's dataset
    struct PendingWriter {
        QPointer<QObject> control;
        std::function<void()> write;
    };
    QList<PendingWriter> m_pendingWriters;
    void writePending();
};

} // namespace ds
