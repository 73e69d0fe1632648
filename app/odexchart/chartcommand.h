#pragma once

#include <QStringList>

// odexchart KIND [--car NR] [--from zz.ll.aaaa --to zz.ll.aaaa] --png|--svg|--pdf FILE
// [--size LxI] [--db FILE]: writes one of the program's charts without a window. Needs a
// QApplication (the charts are graphics items). Returns the exit code: 0 written, 1 failed,
// 2 a bad command line.
int chartCommand(const QStringList& arguments);
