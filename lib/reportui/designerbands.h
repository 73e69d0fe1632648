#pragma once

// The band panel of the template designer ("Benzi"): the bands of the page in their layout
// order; adding, deleting and reordering them; a band's name, height, data set and, for group
// bands, the group's expression.

#include "reportui/designeredits.h"
#include "reportui/designerfields.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace rpt {

class DesignerDocument;

class DesignerBands : public QWidget {
    Q_OBJECT
public:
    explicit DesignerBands(DesignerDocument& document, QWidget* parent = nullptr);

    void setFieldProvider(DesignerFieldProvider provider) { m_fields = std::move(provider); }
    void setSelection(const DesignerRef& ref);

    // The band commands, also reached from the designer's menu.
    void addBand(BandKind kind);
    void deleteBand();
    void moveBand(int step);

signals:
    void bandSelected(const rpt::DesignerRef& ref);

private:
    void refresh();
    void editBand(const QString& text, const std::function<void(Report&, const DesignerRef&)>& change);

    DesignerDocument& m_document;
    DesignerFieldProvider m_fields;
    DesignerRef m_selection;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QLineEdit* m_name = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QComboBox* m_dataSet = nullptr;
    QLineEdit* m_expression = nullptr;
};

} // namespace rpt
