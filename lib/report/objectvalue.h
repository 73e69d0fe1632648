#pragma once

// What an object prints, as a text with bracketed expressions, for preparation to evaluate: a
// text object's text (its bound field when it has none), what a barcode encodes, whether a
// check box is checked. Pictures, lines and shapes print no value.

#include "report/model.h"

namespace rpt {

bool printsValue(ObjectKind kind);

// The source text of the object's value; an expression of a barcode or check box is put in
// brackets, a bound field is written as [DataSet."Field"].
QString valueSource(const Object& object);

} // namespace rpt
