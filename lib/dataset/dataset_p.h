#pragma once

#include "dataset.h"
#include "filter.h"

#include <QHash>

namespace ds {

// The rows a dataset holds and where its cursor stands.
//  - rows: everything read at the last open / requery / refresh, in the order shown.
//  - view: indexes into rows of the rows visible under the filter, ascending.
//  - pos: the current saved row as an index into view (-1: none).
//  - insertPos: while inserting, the view slot at which the new row is shown; the rows at
//    and after it appear one place further down.
struct Dataset::Impl {
    std::vector<Row> rows;
    std::vector<int> view;
    int pos = -1;
    int insertPos = -1;
    QList<QVariant> buffer;       // edit buffer, one value per field
    QList<bool> changed;          // which buffer values were written since edit / insert
    bool bof = true;
    bool eof = true;
    std::unique_ptr<filter::Filter> filter;   // null: every row visible
    QHash<QString, int> fieldIndex;           // case-folded name -> field index
    QList<Field*> order;                      // the fields in display order
};

} // namespace ds
