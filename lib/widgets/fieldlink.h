#pragma once

#include "dataset/dataset.h"   // before datasource.h, whose inline dataset() needs the full type
#include "dataset/datasource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace ds {
class DataSource;
class Dataset;
class Field;
}

namespace dw {

// Ties an editor to one field of the current record of a data source: tells it when to show
// the field again, and writes into the field, starting the record's editing first.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    void bind(ds::DataSource* source, const QString& fieldName);
    ds::DataSource* dataSource() const { return m_source; }
    const QString& fieldName() const { return m_fieldName; }

    ds::Dataset* openDataset() const;   // the dataset when it is open and has a current record
    ds::Field* field() const;           // the bound field of an open dataset, else nullptr
    bool canEdit() const;

    // Starts editing the record when it is browsed and runs `write` on the field. Returns the
    // error text of the dataset layer (empty when the write went through); a refused value is
    // named by the caption when one is set.
    QString write(const std::function<void(ds::Field&)>& write);

    // How the editor names its field to the user (its label); empty: the field's display label.
    void setCaption(const QString& caption) { m_caption = caption; }

    // The editor can hold a value its field refused: `write` writes it again when the record is
    // saved, and throws ds::Error while it is still refused (see DataSource::setPendingWriter).
    void setPendingWriter(std::function<void()> write);

signals:
    // The field's value, the record or the dataset's state changed: show the field again.
    void refreshNeeded();

private:
    void onRecordChanged(ds::Field* field);
    void notify();

    QPointer<ds::DataSource> m_source;
    QString m_fieldName;
    QString m_caption;
    std::function<void()> m_pendingWriter;
    bool m_writing = false;
};

} // namespace dw
