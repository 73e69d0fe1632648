#pragma once

// The property panel of the template designer ("Proprietati"): name, place and size, text with
// a picker of the data sets' fields and of the variables, font, colour, alignment, frame lines,
// fill, word wrap, display format, picture from a file, and the pen and shape of lines and
// shapes. Every edit is one undoable change of the document; typing in the text merges into one.

#include "reportui/designeredits.h"
#include "reportui/designerfields.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace rpt {

class DesignerDocument;
class DesignerPrompts;

class DesignerProperties : public QWidget {
    Q_OBJECT
public:
    DesignerProperties(DesignerDocument& document, DesignerPrompts& prompts, QWidget* parent = nullptr);

    void setFieldProvider(DesignerFieldProvider provider) { m_fields = std::move(provider); }
    void setSelection(const DesignerRef& ref);

    // The texts the picker offers for the document's format: "[dm.adoCar.SerialNumber]",
    // "[Curse.\"Data\"]", "[operator]".
    QString fieldExpression(const QString& dataSet, const QString& field) const;
    QString variableExpression(const QString& variable) const;
    // Inserts an expression at the cursor of the text editor (and so into the object).
    void insertIntoText(const QString& expression);
    void focusText();

private:
    // One function per group of properties: each makes its controls and connects them.
    QLayout* buildGeneral();
    QGroupBox* buildTextGroup();
    void buildFontRows(QFormLayout* form);
    void buildAlignmentRows(QFormLayout* form);
    void buildFormatRow(QFormLayout* form);
    QGroupBox* buildFrameGroup();
    QGroupBox* buildPictureGroup();
    QGroupBox* buildPenGroup();

    void refresh();
    void edit(const QString& text, const std::function<void(Object&)>& change, const QString& mergeKey = QString());
    void showFieldMenu();
    void chooseColour(bool fill);
    void loadPicture();

    DesignerDocument& m_document;
    DesignerPrompts& m_prompts;
    DesignerFieldProvider m_fields;
    DesignerRef m_selection;

    QLabel* m_kind = nullptr;
    QLineEdit* m_name = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QGroupBox* m_textGroup = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_pick = nullptr;
    QComboBox* m_family = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QPushButton* m_colour = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QComboBox* m_formatKind = nullptr;
    QLineEdit* m_format = nullptr;
    QGroupBox* m_frameGroup = nullptr;
    QCheckBox* m_frame[4] = {};
    QDoubleSpinBox* m_frameWidth = nullptr;
    QCheckBox* m_filled = nullptr;
    QPushButton* m_fill = nullptr;
    QGroupBox* m_pictureGroup = nullptr;
    QPushButton* m_loadPicture = nullptr;
    QComboBox* m_pictureMode = nullptr;
    QGroupBox* m_penGroup = nullptr;
    QDoubleSpinBox* m_penWidth = nullptr;
    QComboBox* m_shape = nullptr;
    QWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
};

} // namespace rpt
