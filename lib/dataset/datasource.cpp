/*
 * Binds this source to one dataset by keeping it in that dataset's m_sources list, tells linked
 * detail datasets when the bound dataset changes, and holds the per-control writers that
 * Dataset::updateRecord runs before a save.
 */
#include "datasource.h"

#include "dataset.h"

namespace ds {

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->m_sources.removeAll(this);
}

void DataSource::setDataset(Dataset* dataset)
{
    if (m_dataset == dataset)
        return;
    if (m_dataset)
        m_dataset->m_sources.removeAll(this);
    m_dataset = dataset;
    if (dataset)
        dataset->m_sources.append(this);
    // Details re-check their master value against the new dataset; the loop walks a copy and skips
    // details already destroyed.
    emit datasetChanged();
    const auto details = m_details;
    for (const auto& detail : details)
        if (detail)
            detail->masterChanged();
}

void DataSource::setPendingWriter(QObject* control, std::function<void()> write)
{
    removePendingWriter(control);
    if (control && write)
        m_pendingWriters.append({control, std::move(write)});
}

void DataSource::removePendingWriter(QObject* control)
{
    // Also drops writers whose control was destroyed, since the QPointer then reads null.
    m_pendingWriters.removeIf([control](const PendingWriter& w) { return !w.control || w.control == control; });
}

void DataSource::writePending()
{
    const auto writers = m_pendingWriters;   // a writer may change the list
    for (const PendingWriter& w : writers)
        if (w.control)
            w.write();
}

} // namespace ds
