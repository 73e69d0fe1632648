#pragma once

#include "dataset/dataset.h"   // before datasource.h, whose inline dataset() needs the full type
#include "dataset/datasource.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QGridLayout;
class QToolButton;

namespace ds {
class DataSource;
class Dataset;
}

namespace dw {

// A strip of small buttons acting on the dataset behind one data source. Each button is of one
// kind; its objectName is the navigator's name followed by the kind ("wwDBNavigator6Delete").
// Buttons are enabled by the dataset's state; all but custom ones are disabled while the dataset
// is closed or no data source is bound. Hint texts are set on every button but shown as tooltips
// only where hints are switched on (for the navigator or for one button).
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Kind {
        First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel,
        FilterDialog, RecordViewDialog, LocateDialog, SearchDialog, Custom
    };
    Q_ENUM(Kind)

    static QString kindName(Kind kind);          // "First", ..., "SearchDialog", "Button"
    static QString defaultHint(Kind kind);       // "Move to first record", ...

    explicit DbNavigator(QWidget* parent = nullptr);
    ~DbNavigator() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return m_source; }

    // The buttons in one row (or column when vertical).
    void setButtons(const QList<Kind>& kinds);
    // Several rows of buttons: {{First, Prior, Next, Last, Delete}, {Post}}.
    void setLayoutRows(const QList<QList<Kind>>& rows);
    void setOrientation(Qt::Orientation orientation);

    QToolButton* button(Kind kind) const;   // the first button of that kind, nullptr when none
    QList<QToolButton*> buttons() const;

    // A button of kind Custom showing `caption` in the given colour and weight, always enabled,
    // running `handler` when clicked. Its objectName is the navigator's name + `nameSuffix`.
    QToolButton* addCustomButton(const QString& nameSuffix, const QString& caption, const QColor& color,
                                 bool bold, const QString& hint, const std::function<void()>& handler,
                                 int row = -1);
    // Turns the button of `kind` into a custom one: it shows `caption` instead of its picture and
    // runs only `handler` (no built-in action, no confirmation); its name and hint stay.
    void makeCustom(Kind kind, const QString& caption, const std::function<void()>& handler);

    void setShowHints(bool on);                       // tooltips of every button
    bool showHints() const { return m_showHints; }
    void setHintShown(Kind kind, bool on);            // tooltip of one button
    void setHint(Kind kind, const QString& hint);     // replaces the kind's hint text
    QString hint(Kind kind) const;

    // Re-reads the enabling of every button from the dataset.
    void updateButtons();

    static constexpr int ButtonSize = 25;

signals:
    // After a button's action ran (or its custom handler).
    void clicked(dw::DbNavigator::Kind kind);

private:
    struct Button {
        QToolButton* widget = nullptr;
        Kind kind = Custom;
        bool custom = false;
        bool hintShown = false;
        QString hint;
        QString nameSuffix;
        std::function<void()> handler;
    };
    Button* find(Kind kind);
    const Button* find(Kind kind) const;
    QToolButton* makeButton(Button& b);
    void rebuild(const QList<QList<Kind>>& rows);
    void placeButtons();
    void applyHint(Button& b);
    void rename();
    void run(Button& b);
    void act(Kind kind, ds::Dataset& dataset);
    bool isEnabled(const Button& b, const ds::Dataset* dataset) const;
    ds::Dataset* openDataset() const;

    QPointer<ds::DataSource> m_source;
    QList<Button*> m_buttons;
    QList<int> m_rowOf;   // row of each button
    QGridLayout* m_layout;
    Qt::Orientation m_orientation = Qt::Horizontal;
    bool m_showHints = false;
};

} // namespace dw
