#pragma once

#include "report/prepared.h"

#include <QString>
#include <QStringList>

namespace rpt {

// Writes all pages to a PDF file, each page at its own paper size. Answers false with the
// reason in `error` when the file cannot be written.
bool exportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr);

// Writes every page as a PNG image at `dpi`: "name.png" for a one-page report, otherwise
// "name-1.png", "name-2.png"... Answers the files written; empty with `error` set on failure.
QStringList exportPng(const PreparedReport& report, const QString& path, int dpi = 96, QString* error = nullptr);

} // namespace rpt
