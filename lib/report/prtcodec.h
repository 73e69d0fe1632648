#pragma once

// The PReport text template (.prt): a TprReport object stream with pages,
// bands, memo/image/shape objects with their versions, groups, variables and
// aggregate values.

#include "report/codec.h"

namespace rpt {

class PrtCodec : public Codec {
public:
    TemplateFormat format() const override { return TemplateFormat::Prt; }
    bool recognizes(const QByteArray& data) const override;
    using Codec::read;
    void read(const QByteArray& data, const QString& fileName, Report& report) const override;
    QByteArray write(const Report& report) const override;
};

} // namespace rpt
