/*
 * A strip of tool buttons that drives a dataset: each Button record holds its kind, hint, name
 * suffix, handler and widget, and m_rowOf keeps its layout row at the same index as m_buttons.
 * rebuild and addCustomButton create buttons, placeButtons lays them out by row and orientation,
 * and updateButtons enables them from the open dataset's position and state on every notice from
 * the source. A click runs a custom handler or, for the standard kinds, first commits or discards
 * a focused grid's pending cell edit and then acts on the dataset, showing dataset errors in a
 * message box.
 */
#include "dbnavigator.h"
#include "errortext.h"

#include "datagrid.h"
#include "filterdialog.h"
#include "locatedialog.h"
#include "messagebox.h"
#include "navigatoricons.h"
#include "recordviewdialog.h"
#include "searchdialog.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/error.h"

#include <QApplication>
#include <QGridLayout>
#include <QMetaEnum>
#include <QToolButton>

namespace dw {

QString DbNavigator::kindName(Kind kind)
{
    // Custom buttons take the suffix "Button"; the others take their enum key's text, such as
    // "Next", appended to the navigator's object name.
    if (kind == Custom)
        return QStringLiteral("Button");
    return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(kind));
}

QString DbNavigator::defaultHint(Kind kind)
{
    switch (kind) {
    case First: return tr("Move to first record");
    case Prior: return tr("Move to prior record");
    case Next: return tr("Move to next record");
    case Last: return tr("Move to last record");
    case Insert: return tr("Insert new record");
    case Delete: return tr("Delete current record");
    case Edit: return tr("Edit current record");
    case Post: return tr("Post changes of current record");
    case Cancel: return tr("Cancel changes made to current record");
    case FilterDialog: return tr("Filter the dataset");
    case RecordViewDialog: return tr("View current record");
    case LocateDialog: return tr("Locate a specific record");
    case SearchDialog: return tr("Search the dataset");
    case Custom: break;
    }
    return QString();
}

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0); // eight buttons of 25 pixels make a strip of 200
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    // Renaming the navigator renames every button to keep the prefix.
    connect(this, &QObject::objectNameChanged, this, &DbNavigator::rename);
}

DbNavigator::~DbNavigator() { qDeleteAll(m_buttons); }

void DbNavigator::setDataSource(ds::DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &ds::DataSource::datasetChanged, this, &DbNavigator::updateButtons);
        connect(source, &ds::DataSource::scrolled, this, &DbNavigator::updateButtons);
        connect(source, &ds::DataSource::stateChanged, this, &DbNavigator::updateButtons);
        connect(source, &ds::DataSource::recordChanged, this, &DbNavigator::updateButtons);
        // Queued, the update runs after the deletion has finished, when m_source reads null and
        // every standard button disables.
        connect(source, &QObject::destroyed, this, &DbNavigator::updateButtons, Qt::QueuedConnection);
    }
    updateButtons();
}

void DbNavigator::setButtons(const QList<Kind>& kinds) { rebuild({kinds}); }

void DbNavigator::setLayoutRows(const QList<QList<Kind>>& rows) { rebuild(rows); }

void DbNavigator::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    placeButtons();
}

void DbNavigator::rebuild(const QList<QList<Kind>>& rows)
{
    // Widgets are deleted here rather than left to the navigator's teardown, so old buttons vanish
    // at once; their click connections go with them.
    for (Button* b : m_buttons)
        delete b->widget;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_rowOf.clear();
    for (int r = 0; r < rows.size(); ++r) {
        for (Kind kind : rows.at(r)) {
            auto* b = new Button;
            b->kind = kind;
            b->hint = defaultHint(kind);
            b->nameSuffix = kindName(kind);
            b->custom = kind == Custom;
            makeButton(*b);
            m_buttons.append(b);
            m_rowOf.append(r);
        }
    }
    placeButtons();
    updateButtons();
}

QToolButton* DbNavigator::makeButton(Button& b)
{
    auto* w = new QToolButton(this);
    w->setObjectName(objectName() + b.nameSuffix);
    w->setFixedSize(ButtonSize, ButtonSize);
    w->setIconSize(QSize(16, 16));
    w->setFocusPolicy(Qt::NoFocus);
    if (b.kind != Custom)
        w->setIcon(navigatorIcon(b.kind));
    if (b.kind == First || b.kind == Prior || b.kind == Next || b.kind == Last) {
        w->setAutoRepeat(true);
        w->setAutoRepeatDelay(500);
        w->setAutoRepeatInterval(100);
    }
    Button* self = &b;
    // The lambda holds the Button's address, which stays valid as m_buttons grows because each
    // Button is allocated on its own.
    connect(w, &QToolButton::clicked, this, [this, self] { run(*self); });
    b.widget = w;
    applyHint(b);
    return w;
}

void DbNavigator::placeButtons()
{
    // Each row counts its own columns: rows {First, Prior} and {Post} place First at (0,0), Prior
    // at (0,1) and Post at (1,0); vertical orientation swaps these to (0,0), (1,0) and (0,1).
    QList<int> columnOfRow;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int row = m_rowOf.at(i);
        while (columnOfRow.size() <= row)
            columnOfRow.append(0);
        const int column = columnOfRow[row]++;
        // Removing first keeps re-placing from adding a second layout entry for the same widget.
        m_layout->removeWidget(m_buttons.at(i)->widget);
        if (m_orientation == Qt::Horizontal)
            m_layout->addWidget(m_buttons.at(i)->widget, row, column);
        else
            m_layout->addWidget(m_buttons.at(i)->widget, column, row);
    }
}

QToolButton* DbNavigator::button(Kind kind) const
{
    const Button* b = find(kind);
    return b ? b->widget : nullptr;
}

QList<QToolButton*> DbNavigator::buttons() const
{
    QList<QToolButton*> list;
    for (const Button* b : m_buttons)
        list.append(b->widget);
    return list;
}

DbNavigator::Button* DbNavigator::find(Kind kind)
{
    for (Button* b : m_buttons)
        if (b->kind == kind)
            return b;
    return nullptr;
}

const DbNavigator::Button* DbNavigator::find(Kind kind) const
{
    // The const overload reuses the non-const search, which changes nothing.
    return const_cast<DbNavigator*>(this)->find(kind);
}

static void showCaption(QToolButton* w, const QString& caption, const QColor& color, bool bold)
{
    w->setIcon(QIcon());
    w->setText(caption);
    w->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont font = w->font();
    font.setBold(bold);
    w->setFont(font);
    // An invalid color leaves the palette as it was.
    if (color.isValid()) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::ButtonText, color);
        pal.setColor(QPalette::WindowText, color);
        w->setPalette(pal);
    }
}

QToolButton* DbNavigator::addCustomButton(const QString& nameSuffix, const QString& caption, const QColor& color,
                                          bool bold, const QString& hint, const std::function<void()>& handler, int row)
{
    auto* b = new Button;
    b->kind = Custom;
    b->custom = true;
    b->hint = hint;
    b->nameSuffix = nameSuffix;
    b->handler = handler;
    QToolButton* w = makeButton(*b);
    showCaption(w, caption, color, bold);
    m_buttons.append(b);
    // A negative row puts the button on the last button's row, or on row 0 when there are none.
    m_rowOf.append(row >= 0 ? row : (m_rowOf.isEmpty() ? 0 : m_rowOf.last()));
    placeButtons();
    updateButtons();
    return w;
}

void DbNavigator::makeCustom(Kind kind, const QString& caption, const std::function<void()>& handler)
{
    Button* b = find(kind);
    if (!b)
        return;
    // From now on the button is always enabled and a click runs the handler instead of the dataset
    // action; auto-repeat is turned off so holding it does not fire again and again.
    b->custom = true;
    b->handler = handler;
    b->widget->setAutoRepeat(false);
    showCaption(b->widget, caption, QColor(), true);
    updateButtons();
}

void DbNavigator::setShowHints(bool on)
{
    m_showHints = on;
    for (Button* b : m_buttons)
        applyHint(*b);
}

void DbNavigator::setHintShown(Kind kind, bool on)
{
    if (Button* b = find(kind)) {
        b->hintShown = on;
        applyHint(*b);
    }
}

void DbNavigator::setHint(Kind kind, const QString& hint)
{
    if (Button* b = find(kind)) {
        b->hint = hint;
        applyHint(*b);
    }
}

QString DbNavigator::hint(Kind kind) const
{
    const Button* b = find(kind);
    return b ? b->hint : QString();
}

void DbNavigator::applyHint(Button& b)
{
    // The tooltip shows when all hints are on or this button's own hint is on, and is empty
    // otherwise.
    b.widget->setToolTip(m_showHints || b.hintShown ? b.hint : QString());
}

void DbNavigator::rename()
{
    for (Button* b : m_buttons)
        b->widget->setObjectName(objectName() + b->nameSuffix);
}

ds::Dataset* DbNavigator::openDataset() const
{
    ds::Dataset* d = m_source ? m_source->dataset() : nullptr;
    return d && d->isOpen() ? d : nullptr;
}

bool DbNavigator::isEnabled(const Button& b, const ds::Dataset* d) const
{
    // Custom buttons stay enabled even with no open dataset.
    if (b.custom)
        return true;
    if (!d)
        return false;
    switch (b.kind) {
    case First:
    case Prior:
        return !d->atFirst();
    case Next:
    case Last:
        return !d->atLast();
    case Insert:
        return d->canModify();
    case Delete:
        return d->canModify() && !d->isEmpty();
    case Edit:
        return d->canModify() && !d->isEditing();
    case Post:
    case Cancel:
        return d->canModify() && d->isEditing();
    default:
        // The dialog buttons are enabled whenever a dataset is open.
        return true; // the dialogs
    }
}

void DbNavigator::updateButtons()
{
    const ds::Dataset* d = openDataset();
    for (Button* b : m_buttons)
        b->widget->setEnabled(isEnabled(*b, d));
}

void DbNavigator::run(Button& b)
{
    const Kind kind = b.kind;
    // A custom click needs no dataset and does not refresh the buttons.
    if (b.custom) {
        if (b.handler)
            b.handler();
        emit clicked(kind);
        return;
    }
    ds::Dataset* d = openDataset();
    if (!d)
        return;
    // A value still in a grid's cell editor over this dataset belongs to the record first (or
    // is dropped with it).
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto* grid = qobject_cast<DataGrid*>(w);
        if (!grid || !grid->dataSource() || grid->dataSource()->dataset() != d)
            continue;
        if (kind == Cancel)
            grid->discardPendingEdit();
        else if (!grid->commitPendingEdit())
            return;
        break;
    }
    try {
        // ReportedError is caught before ds::Error: it marks an error already told, so the action
        // stops with nothing more shown.
        act(kind, *d);
    } catch (const ds::ReportedError&) {
        // Told already: the action just stops.
    } catch (const ds::Error& error) {
        MessageBox::critical(this, errorText(error));
    }
    // Buttons refresh and clicked is emitted even when the action failed.
    updateButtons();
    emit clicked(kind);
}

void DbNavigator::act(Kind kind, ds::Dataset& d)
{
    switch (kind) {
    case First: d.first(); break;
    case Prior: d.prior(); break;
    case Next: d.next(); break;
    case Last: d.last(); break;
    case Insert: d.insert(); break;
    case Delete:
        // A declined confirmation leaves the record as it is.
        if (MessageBox::confirm(this, tr("Delete record?")))
            d.deleteRecord();
        break;
    case Edit: d.edit(); break;
    case Post: d.post(); break;
    case Cancel: d.cancel(); break;
    case FilterDialog: {
        dw::FilterDialog dialog(d, this);
        dialog.exec();
        break;
    }
    case RecordViewDialog: {
        // The record view is built on the data source rather than the dataset.
        dw::RecordViewDialog dialog(*m_source, this);
        dialog.exec();
        break;
    }
    case LocateDialog: {
        dw::LocateDialog dialog(d, this);
        dialog.exec();
        break;
    }
    case SearchDialog: {
        dw::SearchDialog dialog(d, this);
        dialog.exec();
        break;
    }
    case Custom: break;
    }
}

} // namespace dw
