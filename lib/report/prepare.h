#pragma once

// Preparation: one pass over the bands of a template and the rows of its data sets, producing
// the prepared pages. A second pass runs when the total page count is printed.

#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepared.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <stdexcept>

namespace rpt {

// Raised when a report cannot be prepared or shown; the text names the object or band.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Progress of a preparation, for a window with a Cancel button.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin() {}
    // Called after every data row and every new page; answering false cancels.
    virtual bool step(int pages, int rows) = 0;
    virtual void end() {}
};

// Called once for every object placed on a prepared page, with the template object and its
// placed record; what it answers becomes the placed object's user datum.
using UserDataCallback = std::function<std::optional<qint32>(const Object&, PlacedObject&)>;

struct PrepareOptions {
    const DataRegistry* data = nullptr;
    UserDataCallback userData;
    Progress* progress = nullptr;
    // The moment the preparation began; taken once (now) when left invalid.
    QDateTime startMoment;
    // When set, an expression that cannot be evaluated prints empty and its error is passed
    // here once per distinct text; when not set, preparation fails with the error.
    std::function<void(const QString&)> expressionErrors;
};

// Prepares `report` into `out`. Answers false when the progress cancelled it (then `out` holds
// no page). Throws ReportError for an unknown data set, field, variable or function and for a
// faulty expression, naming the object.
bool prepareReport(const Report& report, const PrepareOptions& options, PreparedReport& out);

} // namespace rpt
