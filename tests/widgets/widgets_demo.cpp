// Shows every widget of the kit bound to a temporary people / groups database.
// widgets_demo [--screenshot file.png] [--groups]: grabs the window (on its groups page) into the
// file and quits. widgets_demo --dialogs DIR: grabs each dialog into DIR/<name>.png and quits.

#include "peopledb.h"

#include "widgets/cardlist.h"
#include "widgets/datagrid.h"
#include "widgets/dbmonthcalendar.h"
#include "widgets/dbnavigator.h"
#include "widgets/filterdialog.h"
#include "widgets/locatedialog.h"
#include "widgets/lookupdialog.h"
#include "widgets/recordviewdialog.h"
#include "widgets/searchdialog.h"
#include "widgets/recordviewpanel.h"

#include "dataset/field.h"
#include "dataset/shortdate.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Wraps `content` in a titled group box with 8-pixel margins. The content gets stretch 1 so it
// takes all spare height, and the optional `below` widget gets stretch 0, centred horizontally.
// The layout reparents both into the box, and the caller takes the returned box.
QWidget* titled(const QString& title, QWidget* content, QWidget* below = nullptr)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content, 1);
    if (below)
        layout->addWidget(below, 0, Qt::AlignHCenter);
    return box;
}

// Shows each dialog of the kit without running it and saves a picture of it.
void grabDialogs(PeopleDb& db, QWidget* parent, const QString& dir)
{
    // mkpath also creates any missing parent folders, so a nested DIR works; each picture is
    // written as DIR/name.png.
    QDir().mkpath(dir);
    // The dialog is shown but never exec'd, so no modal loop blocks. processEvents lets it lay out
    // and paint before grab, and hide keeps it from staying on screen under the next one.
    auto save = [&](QDialog& dialog, const QString& name) {
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        dialog.hide();
    };
    // Pre-filled with two conditions so the picture shows filled-in rows rather than an empty
    // dialog.
    dw::FilterDialog filter(*db.people, parent);
    filter.addCondition({u"group_id"_s, dw::FilterCondition::Equal, u"2"_s, false});
    filter.addCondition({u"name"_s, dw::FilterCondition::Contains, u"an"_s, true});
    save(filter, QStringLiteral("filter"));
    dw::LocateDialog locate(*db.people, parent);
    // Row 12 of fill() is "Maria Marin": first[12] and last[(12*3) % 8] = last[4].
    locate.setValueText(QStringLiteral("Maria Marin"));
    save(locate, QStringLiteral("locate"));
    dw::SearchDialog search(*db.people, parent);
    search.searchEdit()->setText(QStringLiteral("Io"));
    save(search, QStringLiteral("search"));
    dw::RecordViewDialog record(*db.peopleSource, parent);
    save(record, QStringLiteral("recordview"));
    // Same lookup description as the group_id column of the people grid in main.
    dw::LookupDialog lookup({db.groupsSource.get(), u"id"_s, {{u"name"_s, 20, u"Group"_s}}, true, false, 209, {}}, parent);
    // Selects a row so the picture shows a highlighted choice. Each dialog here is a stack object,
    // destroyed when the function returns.
    lookup.selectRow(1);
    save(lookup, QStringLiteral("lookup"));
}

// Adds 36 people, then edits every row. Names are first[i % 16] plus last[(i*3) % 8]; for example,
// i = 4 gives "Elena" and last[12 % 8] = "Marin". The group id i % 3 + 1 cycles through 1, 2, 3.
void fill(PeopleDb& db)
{
    const QStringList first = {u"Ana"_s, u"Bogdan"_s, u"Carmen"_s, u"Dan"_s, u"Elena"_s, u"Florin"_s, u"Gabriela"_s, u"Horia"_s,
                               u"Ioana"_s, u"Jan"_s, u"Karina"_s, u"Liviu"_s, u"Maria"_s, u"Nicu"_s, u"Oana"_s, u"Petru"_s};
    const QStringList last = {u"Popescu"_s, u"Ionescu"_s, u"Stan"_s, u"Dobre"_s, u"Marin"_s, u"Lungu"_s, u"Tudor"_s, u"Barbu"_s};
    for (int i = 0; i < 36; ++i)
        db.addPerson(first[i % first.size()] + QLatin1Char(' ') + last[(i * 3) % last.size()], i % 3 + 1);
    const QStringList groupNames = {u"Red"_s, u"Green"_s, u"Blue"_s};
    // In each pass the cursor moves to row i, edit opens the record, the fields are set and post
    // stores it, so the next moveTo starts from a browsing state.
    for (int i = 0; i < db.people->rowCount(); ++i) {
        db.people->moveTo(i);
        db.people->edit();
        // The salary runs from 2400.50 to 5499.50; for example, row 10 gives 3370 % 3100 = 270, so
        // "2670.50".
        db.people->fieldByName(u"salary"_s).setText(QString::number(2400 + (i * 337) % 3100) + QStringLiteral(".50"));
        db.people->fieldByName(u"born"_s).setValue(QDateTime(QDate(1975, 1, 1).addDays(i * 311), QTime(0, 0)));
        // group_name is written only on even rows, with i % 3 choosing the colour; odd rows keep
        // what addPerson left.
        if (i % 2 == 0)
            db.people->fieldByName(u"group_name"_s).setValue(groupNames[i % 3]);
        db.people->post();
    }
    // Only the first record gets notes, which the Notes rich-edit row of the details panel shows.
    db.people->first();
    db.people->edit();
    db.people->fieldByName(u"notes"_s).setValue(QStringLiteral("Joins the team on Mondays; see http://example.org"));
    db.people->post();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QStringLiteral("Widgets demo"));
    // Sets the day.month.year pattern used by ds::shortdate, so dates in the grids, cards and
    // dialogs follow it.
    ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));

    PeopleDb db(0);
    fill(db);

    // Declared after db, so the window and its widgets are destroyed first, and the lambdas that
    // capture db by reference never outlive it.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Data-aware widgets"));
    auto* splitter = new QSplitter;

    // Left: the cards with a two-row navigator.
    auto* cards = new dw::CardList;
    cards->setObjectName(QStringLiteral("cards"));
    cards->setCaptionField(QStringLiteral("name"));
    cards->addItem(QStringLiteral("Group"), QStringLiteral("group_id"));
    cards->addItem(QStringLiteral("Born"), QStringLiteral("born"));
    cards->addItem(QStringLiteral("Salary"), QStringLiteral("salary"));
    cards->addItem(QStringLiteral("Group name"), QStringLiteral("group_name"));
    cards->setDataSource(db.peopleSource.get());
    // Parented to the cards, so the menu is deleted with them.
    auto* menu = new QMenu(cards);
    menu->addAction(QStringLiteral("Refresh"), [&db] { db.people->refresh(); });
    cards->setContextMenu(menu);
    auto* cardNav = new dw::DbNavigator;
    cardNav->setObjectName(QStringLiteral("cardNavigator"));
    // Two rows of buttons: the first holds the four moves plus Delete, and the second holds Post
    // alone.
    cardNav->setLayoutRows({{dw::DbNavigator::First, dw::DbNavigator::Prior, dw::DbNavigator::Next,
                             dw::DbNavigator::Last, dw::DbNavigator::Delete},
                            {dw::DbNavigator::Post}});
    cardNav->setDataSource(db.peopleSource.get());
    splitter->addWidget(titled(QStringLiteral("Cards"), cards, cardNav));

    // Right: the people grid with a vertical navigator, the groups grid, details and calendar.
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);

    auto* peopleGrid = new dw::DataGrid;
    peopleGrid->setObjectName(QStringLiteral("peopleGrid"));
    peopleGrid->setDataSource(db.peopleSource.get());
    // Each column names its field, a width and a title.
    peopleGrid->setColumns({{u"name"_s, 18, u"Name"_s}, {u"born"_s, 11, u"Born"_s}, {u"group_id"_s, 10, u"Group"_s},
                            {u"salary"_s, 10, u"Salary"_s}, {u"group_name"_s, 12, u"Group name"_s}});
    // The two lookups key on different group fields: group_id on the group's id and group_name on
    // its name.
    peopleGrid->setColumnLookup(u"group_id"_s, {db.groupsSource.get(), u"id"_s, {{u"name"_s, 20, u"Group"_s}}, true, false, 209, {}});
    peopleGrid->setColumnLookup(u"group_name"_s, {db.groupsSource.get(), u"name"_s, {{u"name"_s, 20, u"Group"_s}}, false, true, 209, {}});
    peopleGrid->setEditable(true);
    peopleGrid->setAlternateRowColor(QColor(255, 255, 225));
    peopleGrid->setProportionalResize(true);
    auto* peopleNav = new dw::DbNavigator;
    peopleNav->setObjectName(QStringLiteral("peopleNavigator"));
    peopleNav->setOrientation(Qt::Vertical);
    peopleNav->setButtons({dw::DbNavigator::Prior, dw::DbNavigator::Next, dw::DbNavigator::Insert,
                           dw::DbNavigator::Delete, dw::DbNavigator::Edit, dw::DbNavigator::Post,
                           dw::DbNavigator::Cancel});
    // This extra button sits below the standard ones and, like the cards' menu, refreshes the
    // people dataset.
    peopleNav->addCustomButton(QStringLiteral("Button"), QStringLiteral("OK"), QColor(0x1e, 0x8e, 0x3e), true,
                               QStringLiteral("Recompute"), [&db] { db.people->refresh(); });
    peopleNav->setDataSource(db.peopleSource.get());
    peopleNav->setHintShown(dw::DbNavigator::Insert, true);
    auto* peopleRow = new QWidget;
    auto* peopleRowLayout = new QHBoxLayout(peopleRow);
    peopleRowLayout->setContentsMargins(0, 0, 0, 0);
    // The grid takes all spare width, and the navigator keeps its size at the top.
    peopleRowLayout->addWidget(peopleGrid, 1);
    peopleRowLayout->addWidget(peopleNav, 0, Qt::AlignTop);
    // With stretch 3 here and 2 for the bottom row, the right side's height is split 3:2.
    rightLayout->addWidget(titled(QStringLiteral("People"), peopleRow), 3);

    auto* groupsGrid = new dw::DataGrid;
    groupsGrid->setObjectName(QStringLiteral("groupsGrid"));
    groupsGrid->setDataSource(db.groupsSource.get());
    groupsGrid->setEditable(true);
    groupsGrid->setAlternateRowColor(QColor(236, 244, 255));
    groupsGrid->setTitleAlignment(Qt::AlignLeft);
    auto* groupsNav = new dw::DbNavigator;
    groupsNav->setObjectName(QStringLiteral("groupsNavigator"));
    // This navigator lists all thirteen buttons, including the four that open the filter,
    // record-view, locate and search dialogs.
    groupsNav->setButtons({dw::DbNavigator::First, dw::DbNavigator::Prior, dw::DbNavigator::Next,
                           dw::DbNavigator::Last, dw::DbNavigator::Insert, dw::DbNavigator::Delete,
                           dw::DbNavigator::Edit, dw::DbNavigator::Post, dw::DbNavigator::Cancel,
                           dw::DbNavigator::FilterDialog, dw::DbNavigator::RecordViewDialog,
                           dw::DbNavigator::LocateDialog, dw::DbNavigator::SearchDialog});
    groupsNav->setShowHints(true);
    groupsNav->setDataSource(db.groupsSource.get());

    auto* details = new dw::RecordViewPanel;
    details->setObjectName(QStringLiteral("details"));
    details->addRow(u"name"_s, u"Name"_s, 30);
    details->addRow(u"born"_s, u"Born"_s, 12);
    details->addRow(u"salary"_s, u"Salary"_s, 12);
    // Edited through a lookup dialog over the groups' names; the object names groupLookup and
    // notesEdit let the editors be found by name.
    details->addRow(u"group_name"_s, u"Group name"_s, 20, dw::RecordViewPanel::LookupDialog, u"groupLookup"_s,
                    {db.groupsSource.get(), u"name"_s, {{u"name"_s, 20, u"Group"_s}}, false, false, 209, {}});
    details->addRow(u"notes"_s, u"Notes"_s, 40, dw::RecordViewPanel::RichEdit, u"notesEdit"_s);
    details->setDataSource(db.peopleSource.get());

    auto* calendar = new dw::DbMonthCalendar;
    calendar->setObjectName(QStringLiteral("calendar"));
    // Not bound to a data source here; the fixed date keeps each screenshot showing the same
    // month.
    calendar->setDate(QDate(2026, 12, 12));

    auto* tabs = new QTabWidget;
    tabs->addTab(details, QStringLiteral("Details"));
    auto* groupsPage = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groupsPage);
    groupsLayout->addWidget(groupsGrid, 1);
    groupsLayout->addWidget(groupsNav, 0, Qt::AlignLeft);
    // The groups page becomes tab index 1, the one --groups switches to before the grab.
    tabs->addTab(groupsPage, QStringLiteral("Groups"));

    auto* bottom = new QWidget;
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(tabs, 1);
    bottomLayout->addWidget(titled(QStringLiteral("Calendar"), calendar));
    rightLayout->addWidget(bottom, 2);

    splitter->addWidget(right);
    // 560 + 720 matches the 1280-pixel window width set below.
    splitter->setSizes({560, 720});
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("%1 people, %2 groups")
                                        .arg(db.people->recordCount()).arg(db.groups->recordCount()));
    window.resize(1280, 780);
    window.show();
    // Runs after show, so the demo starts on row 4 rather than the first record, which fill left
    // current.
    db.people->moveTo(4);

    const QStringList args = QApplication::arguments();
    // indexOf gives -1 when the flag is absent. The flag must also be followed by a path, or the
    // program falls through to the normal interactive run.
    const int dialogs = int(args.indexOf(QStringLiteral("--dialogs")));
    if (dialogs >= 0 && dialogs + 1 < args.size()) {
        // Runs before exec, so the event loop is never entered; the processEvents call inside
        // grabDialogs does the painting.
        grabDialogs(db, &window, args.at(dialogs + 1));
        return 0;
    }
    const int shot = int(args.indexOf(QStringLiteral("--screenshot")));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString& file = args.at(shot + 1);
        const bool groups = args.contains(QStringLiteral("--groups"));
        // The 300 ms delay lets the event loop lay out and paint the window first. `file` is
        // copied into the lambda, and `window` stays valid because exec runs inside main.
        QTimer::singleShot(300, [&window, tabs, file, groups] {
            if (groups)
                tabs->setCurrentIndex(1);
            QCoreApplication::processEvents();
            window.grab().save(file);
            // Makes exec return, so main exits after saving.
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
