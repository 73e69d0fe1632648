/*
 * Relays a data source's dataset, scroll, state and record signals as refreshNeeded, held back
 * while the link itself writes, and turns writes into the field into an error text. The pending
 * writer is stored here and registered with whichever source is bound, keyed by this link.
 */
#include "fieldlink.h"
#include "errortext.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/error.h"
#include "dataset/field.h"

namespace dw {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::bind(ds::DataSource* source, const QString& fieldName)
{
    // The old source's connections and the pending writer registered with it are dropped first, so
    // a rebind never leaves the link listening to, or saving through, two sources.
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
        m_source->removePendingWriter(this);
    }
    m_source = source;
    m_fieldName = fieldName;
    if (source && m_pendingWriter)
        source->setPendingWriter(this, m_pendingWriter);
    if (source) {
        connect(source, &ds::DataSource::datasetChanged, this, &FieldLink::notify);
        connect(source, &ds::DataSource::scrolled, this, &FieldLink::notify);
        connect(source, &ds::DataSource::stateChanged, this, &FieldLink::notify);
        connect(source, &ds::DataSource::recordChanged, this, &FieldLink::onRecordChanged);
    }
    // Signals at once so the editor shows the newly bound field without waiting for a change.
    notify();
}

ds::Dataset* FieldLink::openDataset() const
{
    ds::Dataset* d = m_source ? m_source->dataset() : nullptr;
    return d && d->isOpen() ? d : nullptr;
}

ds::Field* FieldLink::field() const
{
    ds::Dataset* d = openDataset();
    return d ? d->findField(m_fieldName) : nullptr;
}

bool FieldLink::canEdit() const
{
    ds::Field* f = field();
    return f && f->dataset().canModify() && !f->isReadOnly();
}

QString FieldLink::write(const std::function<void(ds::Field&)>& write)
{
    ds::Field* f = field();
    if (!f)
        return QString();
    // While this is set, notify swallows the signals this write causes, so the editor is not
    // refreshed from its own change.
    m_writing = true;
    QString error;
    try {
        ds::Dataset& d = f->dataset();
        if (!d.isEditing())
            d.edit();
        write(*f);
    } catch (const ds::FieldError& e) {
        error = m_caption.isEmpty() ? errorText(e) : e.textFor(m_caption);
    } catch (const ds::Error& e) {
        error = errorText(e);
    }
    m_writing = false;
    return error;
}

void FieldLink::setPendingWriter(std::function<void()> write)
{
    m_pendingWriter = std::move(write);
    if (m_source)
        m_source->setPendingWriter(this, m_pendingWriter);
}

void FieldLink::onRecordChanged(ds::Field* field)
{
    // A null field stands for the whole record; names match regardless of case.
    if (!field || field->name().compare(m_fieldName, Qt::CaseInsensitive) == 0)
        notify();
}

void FieldLink::notify()
{
    if (!m_writing)
        emit refreshNeeded();
}

} // namespace dw
