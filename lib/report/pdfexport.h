#pragma once

#include "report/prepared.h"

#include <QString>
#include <QStringList>

namespace rpt {

// How a PDF is made: the quickest way (pages of framed single lines written directly, the others
// painted), or every page through the painter.
enum class PdfWriting { Quickest, Painter };

// Writes all pages to a PDF file, each page at its own paper size. Answers false with the
// reason in `error` when the file cannot be written.
bool exportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr,
               PdfWriting how = PdfWriting::Quickest);

// Writes every page as a PNG image at `dpi`: "name.png" for a one-page report, otherwise
// "name-1.png", "name-2.png"... Answers the files written; empty with `error` set on failure.
QStringList exportPng(const PreparedReport& report, const QString& path, int dpi = 96, QString* error = nullptr);

} // namespace rpt
