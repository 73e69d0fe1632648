/*
 * Builds the band panel and keeps it in step with the designer document. The list shows the
 * selected page's bands in designeredits::bandOrder order, and each item carries the band's index
 * in page.bands. The form below it edits the selected band. Every command and form edit copies the
 * whole report, changes the copy through designeredits and hands it to DesignerDocument::change
 * with a caption. refresh rebuilds the list and form from the document, with their signals
 * blocked, whenever the document reports a change; the selection is kept in m_selection and goes
 * out through bandSelected.
 */
#include "reportui/designerbands.h"

#include "reportui/designerdocument.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rpt {

namespace {

// The kinds offered by the Add button's menu, in menu order; SubdetailData is not among them.
const BandKind addableKinds[] = {BandKind::ReportTitle, BandKind::PageHeader,  BandKind::MasterData,
                                 BandKind::DetailData,  BandKind::GroupHeader, BandKind::GroupFooter,
                                 BandKind::PageFooter,  BandKind::ReportSummary};

// Group headers and footers are the only bands whose group expression field refresh enables.
bool isGroupBand(BandKind kind)
{
    return kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
}

} // namespace

DesignerBands::DesignerBands(DesignerDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("designerBands"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("bandList"));
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add"));
    m_add->setObjectName(QStringLiteral("bandAdd"));
    auto* kinds = new QMenu(m_add);
    for (BandKind kind : addableKinds)
        kinds->addAction(designeredits::bandKindCaption(kind), this, [this, kind] { addBand(kind); });
    m_add->setMenu(kinds);
    m_delete = new QPushButton(tr("Delete"));
    m_delete->setObjectName(QStringLiteral("bandDelete"));
    m_up = new QPushButton(tr("Up"));
    m_up->setObjectName(QStringLiteral("bandUp"));
    m_down = new QPushButton(tr("Down"));
    m_down->setObjectName(QStringLiteral("bandDown"));
    for (QPushButton* b : {m_add, m_delete, m_up, m_down})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    auto* form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("bandName"));
    form->addRow(tr("Name"), m_name);
    m_height = new QDoubleSpinBox;
    m_height->setObjectName(QStringLiteral("bandHeight"));
    m_height->setRange(0, 5000);
    m_height->setDecimals(1);
    // With keyboard tracking off, a typed height emits valueChanged only when editing ends, so it
    // becomes one document change rather than one per keystroke.
    m_height->setKeyboardTracking(false);
    form->addRow(tr("Height"), m_height);
    m_dataSet = new QComboBox;
    m_dataSet->setObjectName(QStringLiteral("bandDataSet"));
    // Editable so that a data set the provider does not list can be typed; NoInsert keeps typed
    // names out of the item list, which refresh rebuilds anyway.
    m_dataSet->setEditable(true);
    m_dataSet->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(tr("Dataset"), m_dataSet);
    m_expression = new QLineEdit;
    m_expression->setObjectName(QStringLiteral("bandGroupExpression"));
    form->addRow(tr("Group expression"), m_expression);
    layout->addLayout(form);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        // Rows follow layout order, not storage order, so the band index is read from the item's
        // UserRole data rather than taken from the row.
        const int band = m_list->item(row)->data(Qt::UserRole).toInt();
        // Only a different band is acted on; refresh rebuilds the list with its signals blocked,
        // so setting the current row there cannot loop back here.
        if (band != m_selection.band) {
            m_selection = DesignerRef{m_selection.page, band, -1};
            emit bandSelected(m_selection);
            refresh();
        }
    });
    connect(m_delete, &QPushButton::clicked, this, &DesignerBands::deleteBand);
    connect(m_up, &QPushButton::clicked, this, [this] { moveBand(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveBand(1); });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        // The name is trimmed before it is stored, so "  Header " becomes "Header".
        const QString name = m_name->text().trimmed();
        editBand(tr("Band name"), [&](Report& r, const DesignerRef& ref) { designeredits::renameBand(r, ref, name); });
    });
    connect(m_height, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        editBand(tr("Band height"), [&](Report& r, const DesignerRef& ref) { designeredits::setBandHeight(r, ref, h); });
    });
    auto setDataSet = [this] {
        const QString name = m_dataSet->currentText().trimmed();
        editBand(tr("Dataset"), [&](Report& r, const DesignerRef& ref) {
            Band* b = designeredits::band(r, ref);
            if (b->dataSet != name) {
                b->dataSet = name;
                // The wrapper component named beside a .fr3 data set belongs to the old one.
                b->dataSetComponent.clear();
            }
        });
    };
    connect(m_dataSet, &QComboBox::activated, this, setDataSet);
    connect(m_dataSet->lineEdit(), &QLineEdit::editingFinished, this, setDataSet);
    connect(m_expression, &QLineEdit::editingFinished, this, [this] {
        const QString expression = m_expression->text();
        editBand(tr("Group expression"), [&](Report& r, const DesignerRef& ref) { designeredits::setGroupExpression(r, ref, expression); });
    });
    // Any change the document reports redraws the panel from the report.
    connect(&m_document, &DesignerDocument::reportChanged, this, &DesignerBands::refresh);
    refresh();
}

void DesignerBands::setSelection(const DesignerRef& ref)
{
    // The reference is stored as given and only shown; nothing is emitted back.
    m_selection = ref;
    refresh();
}

void DesignerBands::editBand(const QString& text, const std::function<void(Report&, const DesignerRef&)>& change)
{
    // Edits work on a copy, and if the selected band no longer exists the copy is dropped and the
    // document is left alone; the object part is forced to -1 so the lookup names the band itself.
    Report changed = m_document.report();
    const DesignerRef ref{m_selection.page, m_selection.band, -1};
    if (!designeredits::band(changed, ref))
        return;
    change(changed, ref);
    m_document.change(text, changed);
}

void DesignerBands::addBand(BandKind kind)
{
    Report changed = m_document.report();
    if (changed.pages.isEmpty())
        return;
    // A negative page in the selection falls back to page 0, which exists because pages is not
    // empty.
    const DesignerRef ref = designeredits::addBand(changed, std::max(0, m_selection.page), kind);
    m_document.change(tr("New band"), changed);
    // The selection moves to the new band after the change, and the explicit refresh then shows it
    // selected.
    m_selection = ref;
    emit bandSelected(ref);
    refresh();
}

void DesignerBands::deleteBand()
{
    Report changed = m_document.report();
    const DesignerRef ref{m_selection.page, m_selection.band, -1};
    if (!designeredits::band(changed, ref))
        return;
    designeredits::deleteBand(changed, ref);
    // Band and object are cleared before the change, so anything redrawn from the selection finds
    // no band.
    m_selection.band = -1;
    m_selection.object = -1;
    m_document.change(tr("Delete band"), changed);
    emit bandSelected(m_selection);
}

void DesignerBands::moveBand(int step)
{
    Report changed = m_document.report();
    const DesignerRef ref{m_selection.page, m_selection.band, -1};
    if (!designeredits::band(changed, ref))
        return;
    // The selection follows the band, using the place moveBand answers for it.
    const DesignerRef moved = designeredits::moveBand(changed, ref, step);
    m_selection = moved;
    m_document.change(tr("Move band"), changed);
    emit bandSelected(moved);
    refresh();
}

void DesignerBands::refresh()
{
    const Report& report = m_document.report();
    // Blocked so that clearing and refilling the list do not fire currentRowChanged and change the
    // selection.
    QSignalBlocker blockList(m_list);
    m_list->clear();
    const QList<int> order = designeredits::bandOrder(report, m_selection.page);
    for (int index : order) {
        const Band& band = report.pages[m_selection.page].bands[index];
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(band.name, designeredits::bandKindCaption(band.kind)));
        item->setData(Qt::UserRole, index);
        m_list->addItem(item);
        if (index == m_selection.band)
            m_list->setCurrentItem(item);
    }
    const Band* band = designeredits::band(report, DesignerRef{m_selection.page, m_selection.band, -1});
    // Without a selected band every editor except the expression is disabled; the expression also
    // needs a group band.
    for (QWidget* w : std::initializer_list<QWidget*>{m_delete, m_up, m_down, m_name, m_height, m_dataSet})
        w->setEnabled(band != nullptr);
    m_expression->setEnabled(band && isGroupBand(band->kind));
    // Filling the editors must not write back; setValue alone would otherwise emit valueChanged
    // and record a new band height.
    QSignalBlocker b1(m_name), b2(m_height), b3(m_dataSet), b4(m_expression);
    if (!band) {
        m_name->clear();
        m_expression->clear();
        return;
    }
    m_name->setText(band->name);
    m_height->setValue(band->height);
    m_dataSet->clear();
    // An empty first entry lets a band have no data set.
    m_dataSet->addItem(QString());
    if (m_fields)
        for (const DesignerDataSet& set : m_fields())
            m_dataSet->addItem(set.name);
    // Because the combo is editable, this shows the band's data set even when the provider does
    // not list it.
    m_dataSet->setCurrentText(band->dataSet);
    m_expression->setText(designeredits::groupExpression(report, DesignerRef{m_selection.page, m_selection.band, -1}));
}

} // namespace rpt
