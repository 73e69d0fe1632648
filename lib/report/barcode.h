#pragma once

// Barcodes, encoded by libzint and drawn as filled rectangles, so that they stay sharp at any
// resolution: Code 39, Code 128, EAN-8/13, UPC-A, interleaved 2 of 5, ITF-14, Code 93,
// Codabar, QR Code, Data Matrix and PDF417.

#include "report/model.h"

#include <QString>

class QPainter;

namespace rpt {

// Whether a symbology named as templates name it ("bcCode128C", "bcCodeQR") can be drawn.
bool barcodeTypeKnown(const QString& type);

// Draws `data` as a barcode of the object's symbology into `rect` (page units), turned by the
// object's rotation, with the human-readable text in the object's font where it asks for it.
// Answers false, drawing nothing, when the data cannot be encoded in that symbology (empty
// data, letters in an EAN, a wrong check digit...).
bool paintBarcode(QPainter& painter, const QRectF& rect, const Object& object, const QString& data);

} // namespace rpt
