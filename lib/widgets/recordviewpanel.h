#pragma once

#include "dataset/dataset.h"   // before datasource.h, whose inline dataset() needs the full type
#include "dataset/datasource.h"

#include "lookupspec.h"

#include <QPointer>
#include <QScrollArea>

class QGridLayout;
class QLabel;

namespace ds {
class DataSource;
}

namespace dw {

// One labelled editor per field of the current record, one below the other in the order the
// rows are added: the labels form one column as wide as the widest label, 4 pixels lie between
// two rows and 20 pixels before the labels; each editor is as wide as its width in characters.
class RecordViewPanel : public QScrollArea {
    Q_OBJECT
public:
    enum EditorKind { Edit, LookupDialog, RichEdit };

    explicit RecordViewPanel(QWidget* parent = nullptr);

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return m_source; }

    // Adds a row and returns its editor (a DbEdit, DbLookupComboDlg or DbRichEdit) named
    // `editorName` when given. A lookup row needs `lookup`.
    QWidget* addRow(const QString& field, const QString& label, int widthChars, EditorKind kind = Edit,
                    const QString& editorName = QString(), const LookupSpec& lookup = LookupSpec());

    int rowCount() const { return int(m_rows.size()); }
    QLabel* labelAt(int row) const;
    QWidget* editorAt(int row) const;

    static constexpr int RowSpacing = 4;
    static constexpr int LeftMargin = 20;

private:
    struct Row {
        QString field;
        QLabel* label;
        QWidget* editor;
    };
    void bindRow(const Row& row);

    QPointer<ds::DataSource> m_source;
    QWidget* m_body;
    QGridLayout* m_grid;
    QList<Row> m_rows;
};

} // namespace dw
