/*
 * Shows and edits the properties of the one object selected on the designer page. The controls are
 * built once, grouped by object kind; refresh() reads the selected object from the document into
 * them with signals blocked and shows only the groups that fit its kind. Each control's signal
 * calls edit(), which changes a copy of the report and hands it to DesignerDocument::change() as
 * one undo step; the resulting reportChanged signal runs refresh() again, which is also how undo
 * and redo reach the controls. The selection comes from outside through setSelection().
 */
#include "reportui/designerproperties.h"

#include "reportui/designerdocument.h"
#include "reportui/designerprompts.h"
#include "report/picturedata.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace rpt {

namespace {

QDoubleSpinBox* spin(double min, double max, int decimals, const QString& objectName)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(objectName);
    box->setRange(min, max);
    box->setDecimals(decimals);
    // Without keyboard tracking, valueChanged fires when typing is committed or the value is
    // stepped, not on every keystroke, so each entry is one undo step.
    box->setKeyboardTracking(false);
    return box;
}

void setSpin(QDoubleSpinBox* box, double value)
{
    // Adding 1 keeps the fuzzy comparison meaningful near 0. Writing only on a real difference,
    // with signals blocked, keeps refresh() from feeding values back into edit().
    if (!qFuzzyCompare(box->value() + 1, value + 1)) {
        QSignalBlocker block(box);
        box->setValue(value);
    }
}

void paintSwatch(QPushButton* button, const QColor& colour)
{
    QPixmap swatch(16, 16);
    // An invalid colour, such as no fill, is shown as white.
    swatch.fill(colour.isValid() ? colour : QColor(Qt::white));
    button->setIcon(QIcon(swatch));
}

} // namespace

DesignerProperties::DesignerProperties(DesignerDocument& document, DesignerPrompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("designerProperties"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    m_empty = new QLabel(tr("Select an object on the page to see its properties."));
    m_empty->setWordWrap(true);
    outer->addWidget(m_empty);
    m_body = new QWidget;
    outer->addWidget(m_body);
    outer->addStretch();
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buildGeneral());
    layout->addWidget(buildTextGroup());
    layout->addWidget(buildFrameGroup());
    layout->addWidget(buildPictureGroup());
    layout->addWidget(buildPenGroup());
    // Undo, redo and edits made on the page all emit reportChanged, so the panel follows every
    // change.
    connect(&m_document, &DesignerDocument::reportChanged, this, &DesignerProperties::refresh);
    refresh();
}

// Every control below writes its value into the selected object.

// Name, place and size.
QLayout* DesignerProperties::buildGeneral()
{
    auto* general = new QFormLayout;
    m_kind = new QLabel;
    QFont bold = m_kind->font();
    bold.setBold(true);
    m_kind->setFont(bold);
    general->addRow(m_kind);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("propName"));
    general->addRow(tr("Name"), m_name);
    m_left = spin(-2000, 5000, 1, QStringLiteral("propLeft"));
    m_top = spin(-2000, 5000, 1, QStringLiteral("propTop"));
    m_width = spin(0, 5000, 1, QStringLiteral("propWidth"));
    m_height = spin(0, 5000, 1, QStringLiteral("propHeight"));
    auto* place = new QHBoxLayout;
    place->addWidget(m_left);
    place->addWidget(m_top);
    general->addRow(tr("Left, top"), place);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    general->addRow(tr("Width, height"), size);

    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        // A name that is empty after trimming is ignored.
        const QString name = m_name->text().trimmed();
        if (!name.isEmpty())
            edit(tr("Name"), [&](Object& o) { o.name = name; });
    });
    // rectEdit ties one box to an adjustment of the rect: moveLeft and moveTop keep the size,
    // setWidth and setHeight keep the top-left corner. The lambdas given to edit() capture locals
    // by reference, which works because edit() calls them before it returns.
    auto rectEdit = [this](QDoubleSpinBox* box, auto apply) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, apply](double v) {
            edit(tr("Position and size"), [&](Object& o) { apply(o.rect, v); });
        });
    };
    rectEdit(m_left, [](QRectF& r, double v) { r.moveLeft(v); });
    rectEdit(m_top, [](QRectF& r, double v) { r.moveTop(v); });
    rectEdit(m_width, [](QRectF& r, double v) { r.setWidth(v); });
    rectEdit(m_height, [](QRectF& r, double v) { r.setHeight(v); });
    return general;
}

// Text, font and layout of the text.
QGroupBox* DesignerProperties::buildTextGroup()
{
    m_textGroup = new QGroupBox(tr("Text"));
    auto* text = new QFormLayout(m_textGroup);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("propText"));
    m_text->setMaximumHeight(70);
    text->addRow(m_text);
    m_pick = new QPushButton(tr("Field or variable..."));
    m_pick->setObjectName(QStringLiteral("propPickField"));
    text->addRow(m_pick);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString plain = m_text->toPlainText();
        // Text changes arrive per keystroke; the merge key, which edit() makes distinct for each
        // object, joins a run of typing into one undo step.
        edit(tr("Text"), [&](Object& o) { o.text = plain; }, QStringLiteral("text"));
    });
    connect(m_pick, &QPushButton::clicked, this, &DesignerProperties::showFieldMenu);
    buildFontRows(text);
    buildAlignmentRows(text);
    buildFormatRow(text);
    return m_textGroup;
}

void DesignerProperties::buildFontRows(QFormLayout* form)
{
    // The families as templates name them first (they are drawn with metric-compatible faces),
    // then the faces of this system.
    m_family = new QComboBox;
    m_family->setObjectName(QStringLiteral("propFontFamily"));
    // Editable but NoInsert: a typed family is applied to the object without being added to the
    // list.
    m_family->setEditable(true);
    m_family->setInsertPolicy(QComboBox::NoInsert);
    m_family->addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                        QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("MS Sans Serif")});
    m_family->insertSeparator(m_family->count());
    m_family->addItems(QFontDatabase::families());
    form->addRow(tr("Font"), m_family);
    auto* style = new QHBoxLayout;
    m_size = spin(1, 200, 2, QStringLiteral("propFontSize"));
    m_size->setSuffix(QStringLiteral(" pt"));
    style->addWidget(m_size);
    auto toggle = [&](const QString& caption, const QString& objectName) {
        auto* b = new QToolButton;
        b->setObjectName(objectName);
        b->setText(caption);
        b->setCheckable(true);
        style->addWidget(b);
        return b;
    };
    m_bold = toggle(QStringLiteral("B"), QStringLiteral("propBold"));
    m_italic = toggle(QStringLiteral("I"), QStringLiteral("propItalic"));
    m_underline = toggle(QStringLiteral("U"), QStringLiteral("propUnderline"));
    m_colour = new QPushButton(tr("Colour"));
    m_colour->setObjectName(QStringLiteral("propFontColour"));
    style->addWidget(m_colour);
    form->addRow(tr("Size"), style);

    auto setFamily = [this] {
        const QString family = m_family->currentText().trimmed();
        if (!family.isEmpty())
            edit(tr("Font"), [&](Object& o) { o.font.family = family; });
    };
    // Picking from the list and finishing typing both apply the family; an empty text is ignored.
    connect(m_family, &QComboBox::activated, this, setFamily);
    connect(m_family->lineEdit(), &QLineEdit::editingFinished, this, setFamily);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double pt) {
        edit(tr("Font size"), [&](Object& o) {
            // The box shows points, while pixel-sized fonts store pixels at 96 per inch: 10 pt
            // becomes 13.33 px. refresh() reads the value back through font.pointSize().
            if (o.font.unit == FontUnit::Pixel)
                o.font.size = pt * 96.0 / 72.0;
            else
                o.font.size = pt;
        });
    });
    // toggled also fires on setChecked, which is why refresh() blocks these buttons.
    connect(m_bold, &QToolButton::toggled, this, [this](bool on) { edit(tr("Bold"), [&](Object& o) { o.font.bold = on; }); });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) { edit(tr("Italic"), [&](Object& o) { o.font.italic = on; }); });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) { edit(tr("Underline"), [&](Object& o) { o.font.underline = on; }); });
    connect(m_colour, &QPushButton::clicked, this, [this] { chooseColour(false); });
}

void DesignerProperties::buildAlignmentRows(QFormLayout* form)
{
    auto* align = new QHBoxLayout;
    m_hAlign = new QComboBox;
    m_hAlign->setObjectName(QStringLiteral("propHAlign"));
    m_hAlign->addItems({tr("Left"), tr("Centre"), tr("Right"), tr("Justified")});
    m_vAlign = new QComboBox;
    m_vAlign->setObjectName(QStringLiteral("propVAlign"));
    m_vAlign->addItems({tr("Up"), tr("Middle"), tr("Down")});
    align->addWidget(m_hAlign);
    align->addWidget(m_vAlign);
    form->addRow(tr("Alignment"), align);
    m_wordWrap = new QCheckBox(tr("Wrap words onto the next line"));
    m_wordWrap->setObjectName(QStringLiteral("propWordWrap"));
    form->addRow(m_wordWrap);

    connect(m_hAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Combo index and enum value are taken as equal, here and in refresh(), so the items must
        // stay in HAlign and VAlign order.
        edit(tr("Alignment"), [&](Object& o) { o.hAlign = HAlign(i); });
    });
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, [this](int i) {
        edit(tr("Alignment"), [&](Object& o) { o.vAlign = VAlign(i); });
    });
    connect(m_wordWrap, &QCheckBox::toggled, this, [this](bool on) { edit(tr("Word wrap"), [&](Object& o) { o.wordWrap = on; }); });
}

void DesignerProperties::buildFormatRow(QFormLayout* form)
{
    auto* format = new QHBoxLayout;
    m_formatKind = new QComboBox;
    m_formatKind->setObjectName(QStringLiteral("propFormatKind"));
    // Each item carries the format kind as stored in the template; None stores an empty kind.
    m_formatKind->addItem(tr("None"), QString());
    m_formatKind->addItem(tr("Number"), QStringLiteral("fkNumeric"));
    m_formatKind->addItem(tr("Date/time"), QStringLiteral("fkDateTime"));
    m_formatKind->addItem(tr("Text"), QStringLiteral("fkText"));
    m_formatKind->addItem(tr("Boolean"), QStringLiteral("fkBoolean"));
    m_format = new QLineEdit;
    m_format->setObjectName(QStringLiteral("propFormat"));
    m_format->setPlaceholderText(QStringLiteral("dd.mm.yyyy, %2.2f..."));
    format->addWidget(m_formatKind);
    format->addWidget(m_format);
    form->addRow(tr("Display format"), format);

    connect(m_formatKind, &QComboBox::currentIndexChanged, this, [this] {
        const QString kind = m_formatKind->currentData().toString();
        edit(tr("Display format"), [&](Object& o) { o.displayFormat.kind = kind; });
    });
    connect(m_format, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_format->text();
        // Only the format text is written; the kind is set separately by the combo.
        edit(tr("Display format"), [&](Object& o) { o.displayFormat.format = text; });
    });
}

// Frame lines and fill.
QGroupBox* DesignerProperties::buildFrameGroup()
{
    m_frameGroup = new QGroupBox(tr("Frame and fill"));
    auto* frame = new QFormLayout(m_frameGroup);
    auto* sides = new QHBoxLayout;
    const char* names[4] = {"propFrameLeft", "propFrameTop", "propFrameRight", "propFrameBottom"};
    const QString captions[4] = {tr("Left"), tr("Top"), tr("Right"), tr("Bottom")};
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(captions[i]);
        m_frame[i]->setObjectName(QString::fromLatin1(names[i]));
        sides->addWidget(m_frame[i]);
    }
    frame->addRow(tr("Lines"), sides);
    m_frameWidth = spin(0.1, 20, 1, QStringLiteral("propFrameWidth"));
    frame->addRow(tr("Thickness"), m_frameWidth);
    auto* fill = new QHBoxLayout;
    m_filled = new QCheckBox(tr("Fill"));
    m_filled->setObjectName(QStringLiteral("propFilled"));
    m_fill = new QPushButton(tr("Fill colour"));
    m_fill->setObjectName(QStringLiteral("propFillColour"));
    fill->addWidget(m_filled);
    fill->addWidget(m_fill);
    frame->addRow(fill);

    for (int i = 0; i < 4; ++i)
        connect(m_frame[i], &QCheckBox::toggled, this, [this, i](bool on) {
            edit(tr("Frame"), [&](Object& o) {
                // The checkbox index picks the side in the order left, top, right, bottom, the
                // same order as the names and captions above.
                LineStyle* objectSides[4] = {&o.frame.left, &o.frame.top, &o.frame.right, &o.frame.bottom};
                objectSides[i]->show = on;
            });
        });
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this, [this](double w) {
        edit(tr("Frame thickness"), [&](Object& o) {
            // One thickness is applied to all four sides; refresh() shows the left side's.
            for (LineStyle* side : {&o.frame.left, &o.frame.top, &o.frame.right, &o.frame.bottom})
                side->width = w;
        });
    });
    connect(m_filled, &QCheckBox::toggled, this, [this](bool on) {
        // Filling starts with white; clearing stores an invalid colour, which refresh() reads as
        // no fill, as it does a fully transparent one.
        edit(tr("Fill"), [&](Object& o) { o.fill = on ? QColor(Qt::white) : QColor(); });
    });
    connect(m_fill, &QPushButton::clicked, this, [this] { chooseColour(true); });
    return m_frameGroup;
}

// Picture.
QGroupBox* DesignerProperties::buildPictureGroup()
{
    m_pictureGroup = new QGroupBox(tr("Picture"));
    auto* picture = new QFormLayout(m_pictureGroup);
    m_loadPicture = new QPushButton(tr("Load from file..."));
    m_loadPicture->setObjectName(QStringLiteral("propLoadPicture"));
    picture->addRow(m_loadPicture);
    m_pictureMode = new QComboBox;
    m_pictureMode->setObjectName(QStringLiteral("propPictureMode"));
    m_pictureMode->addItems({tr("Own size"), tr("Stretched"), tr("Fitted")});
    picture->addRow(tr("Display"), m_pictureMode);

    connect(m_loadPicture, &QPushButton::clicked, this, &DesignerProperties::loadPicture);
    connect(m_pictureMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        edit(tr("Picture display"), [&](Object& o) {
            // Indexes 0, 1 and 2 map to own size, stretch and fit, the same mapping refresh() uses
            // in reverse.
            o.pictureMode = i == 0 ? PictureMode::OwnSize : i == 1 ? PictureMode::Stretch : PictureMode::Fit;
        });
    });
    return m_pictureGroup;
}

// Pen and shape.
QGroupBox* DesignerProperties::buildPenGroup()
{
    m_penGroup = new QGroupBox(tr("Line"));
    auto* pen = new QFormLayout(m_penGroup);
    m_penWidth = spin(0.1, 20, 1, QStringLiteral("propPenWidth"));
    pen->addRow(tr("Thickness"), m_penWidth);
    m_shape = new QComboBox;
    m_shape->setObjectName(QStringLiteral("propShape"));
    m_shape->addItems({tr("Rectangle"), tr("Rounded rectangle"), tr("Ellipse"),
                       tr("Triangle"), tr("Diamond"), tr("Horizontal line"),
                       tr("Vertical line")});
    pen->addRow(tr("Shape"), m_shape);

    connect(m_penWidth, &QDoubleSpinBox::valueChanged, this, [this](double w) {
        // Setting a thickness also turns the pen on.
        edit(tr("Line thickness"), [&](Object& o) { o.pen.width = w; o.pen.show = true; });
    });
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is cast to ShapeType, so the seven items follow its order from 0; refresh()
        // clamps the shown index to 0..6.
        edit(tr("Shape"), [&](Object& o) { o.shape = ShapeType(i); });
    });
    return m_penGroup;
}

void DesignerProperties::setSelection(const DesignerRef& ref)
{
    m_selection = ref;
    // The reference is stored unchecked; refresh() and edit() validate it on each use.
    refresh();
}

void DesignerProperties::edit(const QString& text, const std::function<void(Object&)>& change, const QString& mergeKey)
{
    // Works on a copy, so the document keeps the unchanged report as the step's before; with no
    // selected object, or a stale selection, nothing changes.
    Report changed = m_document.report();
    Object* o = designeredits::object(changed, m_selection);
    if (!o)
        return;
    // The name is read before the change, so a renamed object's step and merge key carry its old
    // name. Typing into Memo1 gives the step "Text Memo1" with the key text:Memo1, while another
    // object gets its own key.
    const QString name = o->name;
    change(*o);
    // An empty mergeKey stays empty, so the step is never merged.
    m_document.change(text + u' ' + name, changed, mergeKey.isEmpty() ? QString() : mergeKey + u':' + name);
}

void DesignerProperties::refresh()
{
    const Object* o = designeredits::object(m_document.report(), m_selection);
    m_empty->setVisible(!o);
    m_body->setVisible(o != nullptr);
    if (!o)
        return;
    const bool text = o->kind == ObjectKind::Text;
    const bool picture = o->kind == ObjectKind::Picture;
    const bool pen = o->kind == ObjectKind::Line || o->kind == ObjectKind::Shape;
    m_textGroup->setVisible(text);
    m_frameGroup->setVisible(text || picture);
    m_pictureGroup->setVisible(picture);
    m_penGroup->setVisible(pen);
    // The shape combo sits in the pen group but applies only to shapes; lines hide it.
    m_shape->setVisible(o->kind == ObjectKind::Shape);

    const QList<QWidget*> all{m_name, m_text, m_family, m_bold, m_italic, m_underline, m_hAlign, m_vAlign, m_wordWrap,
                              m_formatKind, m_format, m_filled, m_pictureMode, m_shape};
    // The blockers cover the controls whose signals would fire on a programmatic set; the spin
    // boxes are handled by setSpin. reserve sizes the vector for all the blockers at once, and
    // they unblock when it is destroyed on return.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(all.size() + 4);
    for (QWidget* w : all)
        blockers.emplace_back(w);
    for (QCheckBox* c : m_frame)
        blockers.emplace_back(c);

    m_kind->setText(designeredits::objectKindCaption(o->kind) + QStringLiteral(" (") +
                    (o->className.isEmpty() ? tr("new", "an object not yet saved") : o->className) + u')');
    if (m_name->text() != o->name)
        m_name->setText(o->name);
    setSpin(m_left, o->rect.left());
    setSpin(m_top, o->rect.top());
    setSpin(m_width, o->rect.width());
    setSpin(m_height, o->rect.height());
    // The text is replaced only when it differs, so typing keeps its cursor; after a replacement
    // the cursor goes to the end.
    if (m_text->toPlainText() != o->text) {
        m_text->setPlainText(o->text);
        m_text->moveCursor(QTextCursor::End);
    }
    if (m_family->currentText() != o->font.family)
        m_family->setCurrentText(o->font.family);
    setSpin(m_size, o->font.pointSize());
    m_bold->setChecked(o->font.bold);
    m_italic->setChecked(o->font.italic);
    m_underline->setChecked(o->font.underline);
    paintSwatch(m_colour, o->font.color);
    m_hAlign->setCurrentIndex(int(o->hAlign));
    m_vAlign->setCurrentIndex(int(o->vAlign));
    m_wordWrap->setChecked(o->wordWrap);
    const int kind = m_formatKind->findData(o->displayFormat.kind);
    // A kind not in the list shows as None without writing anything back.
    m_formatKind->setCurrentIndex(kind < 0 ? 0 : kind);
    if (m_format->text() != o->displayFormat.format)
        m_format->setText(o->displayFormat.format);
    const LineStyle* sides[4] = {&o->frame.left, &o->frame.top, &o->frame.right, &o->frame.bottom};
    for (int i = 0; i < 4; ++i)
        m_frame[i]->setChecked(sides[i]->show);
    setSpin(m_frameWidth, o->frame.left.width);
    m_filled->setChecked(o->fill.isValid() && o->fill.alpha() > 0);
    paintSwatch(m_fill, o->fill);
    m_pictureMode->setCurrentIndex(o->pictureMode == PictureMode::OwnSize ? 0 : o->pictureMode == PictureMode::Stretch ? 1 : 2);
    setSpin(m_penWidth, o->pen.width);
    // Clamping keeps a shape value beyond the seven items from leaving the combo on no item.
    m_shape->setCurrentIndex(std::clamp(int(o->shape), 0, 6));
}

QString DesignerProperties::fieldExpression(const QString& dataSet, const QString& field) const
{
    // .fr3 quotes the field name: data set Curse and field Nr give [Curse."Nr"], while .prt gives
    // [Curse.Nr].
    if (m_document.report().format == TemplateFormat::Fr3)
        return QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
    return QStringLiteral("[%1.%2]").arg(dataSet, field);
}

QString DesignerProperties::variableExpression(const QString& variable) const
{
    return u'[' + variable + u']';
}

void DesignerProperties::insertIntoText(const QString& expression)
{
    // Inserting fires textChanged, which records the change through edit() under the text merge
    // key.
    m_text->insertPlainText(expression);
}

void DesignerProperties::focusText()
{
    m_text->setFocus();
    m_text->selectAll();
}

void DesignerProperties::showFieldMenu()
{
    QMenu menu(this);
    // Without a field provider the menu holds only the report's variables and the system entries.
    const QList<DesignerDataSet> dataSets = m_fields ? m_fields() : QList<DesignerDataSet>();
    for (const DesignerDataSet& set : dataSets) {
        QMenu* sub = menu.addMenu(set.name);
        for (const QString& field : set.fields)
            sub->addAction(field, this, [this, set, field] { insertIntoText(fieldExpression(set.name, field)); });
    }
    QMenu* variables = menu.addMenu(tr("Variables"));
    for (const Variable& v : m_document.report().variables)
        if (!v.isCategory())
            variables->addAction(v.name, this, [this, name = v.name] { insertIntoText(variableExpression(name)); });
    QMenu* system = menu.addMenu(tr("System"));
    // Names of built-in values, inserted in brackets like variables.
    for (const char* name : {"Page", "PagesCount", "StartDateTime", "Date", "Time"})
        system->addAction(QString::fromLatin1(name), this,
                          [this, name] { insertIntoText(variableExpression(QString::fromLatin1(name))); });
    // Opened below the button; exec blocks until an entry is chosen or the menu closes.
    menu.exec(m_pick->mapToGlobal(QPoint(0, m_pick->height())));
}

void DesignerProperties::chooseColour(bool fill)
{
    const Object* o = designeredits::object(m_document.report(), m_selection);
    if (!o)
        return;
    // The dialog starts at the current fill or font colour; an invalid answer means it was
    // cancelled.
    const QColor colour = QColorDialog::getColor(fill ? o->fill : o->font.color, this);
    if (!colour.isValid())
        return;
    if (fill)
        edit(tr("Fill colour"), [&](Object& obj) { obj.fill = colour; });
    else
        edit(tr("Colour"), [&](Object& obj) {
            // Text objects take the colour on their font; other objects on their pen.
            if (obj.kind == ObjectKind::Text)
                obj.font.color = colour;
            else
                obj.pen.color = colour;
        });
}

void DesignerProperties::loadPicture()
{
    const QString path = m_prompts.pictureFileName(this, QString());
    if (path.isEmpty())
        return;
    QFile file(path);
    QByteArray picture;
    // A file that does not open leaves the data empty and gets the same error as one that is not
    // an image.
    if (file.open(QIODevice::ReadOnly))
        picture = file.readAll();
    if (picture.isEmpty() || QImage::fromData(picture).isNull()) {
        m_prompts.showError(this, tr("The file %1 is not a picture.").arg(path));
        return;
    }
    edit(tr("Picture"), [&](Object& o) {
        o.image = picture;
        // The bytes are stored as read, with the class that picturedata::classFor answers for
        // them.
        o.imageClass = picturedata::classFor(picture);
    });
}

} // namespace rpt
