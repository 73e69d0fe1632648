#pragma once

// The FastReport 4 XML template (.fr3): TfrxReport with its data set list,
// variables, script, data/dialog/report pages, bands and views.

#include "report/codec.h"

namespace rpt {

class Fr3Codec : public Codec {
public:
    TemplateFormat format() const override { return TemplateFormat::Fr3; }
    bool recognizes(const QByteArray& data) const override;
    using Codec::read;
    void read(const QByteArray& data, const QString& fileName, Report& report) const override;
    QByteArray write(const Report& report) const override;
};

// The cells of a .fr3 table object (TfrxTableObject), as text objects laid out in the table's
// columns and rows in its band's coordinates; empty for any other object.
QList<Object> fr3TableCells(const Object& table);

} // namespace rpt
