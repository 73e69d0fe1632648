/*
 * Builds the "Termene" page as two stacked views: the current car's deadlines, and a read-only
 * fleet list of every open deadline. The checkbox switches between them through showFleet, which
 * first commits any pending edit. bindDataModule stores the data module, wires the grids, adds a
 * lookup for the kind column, creates the deadline marks and listens for termenEfectuat. Each such
 * signal schedules offerNext, which asks how the next deadline follows and appends it to the
 * deadlines dataset. refresh runs on every show and updates the marks, and the fleet list when it
 * is on screen.
 */
#include "pagetermene.h"

#include "deadlinemarks.h"

#include <data/clock.h>
#include <data/dm.h>
#include <data/scadenta.h>
#include <data/termenedeschise.h>
#include <data/termenemasina.h>
#include <dataset/shortdate.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>
#include <widgets/messagebox.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Editor name given to the kind lookup in bindDataModule.
const char* const KindEditor = "LookupTipTermen";

// One answer of the question after a deadline was done: the button, its caption, how the next
// deadline follows.
struct Choice {
    QMessageBox::StandardButton button;
    QString caption;
    termene::Reinnoire renewal;
};

// A renewal set only by a number of months; every other renewal field keeps its default.
termene::Reinnoire months(int count)
{
    termene::Reinnoire r;
    r.luni = count;
    return r;
}

// The choices for a done deadline: ITP after 1 or 2 years; a revision after the same distance
// as since the one before it (a usual distance when there was none), its date a year later; the
// rest after a chosen number of months, a reading by the same distance.
QList<Choice> choicesFor(const termene::Termen& done, std::optional<qint64> distance)
{
    // Buttons of one role, so that the box shows them in this order.
    const std::array<QMessageBox::StandardButton, 4> buttons{QMessageBox::Ok, QMessageBox::Save, QMessageBox::Open,
                                                             QMessageBox::Retry};
    QList<Choice> choices;
    // ITP gets two choices, 1 and 2 years, on buttons[years - 1], i.e. Ok and Save. A known
    // distance since the previous deadline is carried along.
    if (done.tip == termene::Tip::ITP) {
        for (int years : {1, 2}) {
            termene::Reinnoire r;
            r.aniItp = years;
            if (distance)
                r.distantaRevizie = *distance;
            choices << Choice{buttons[std::size_t(years - 1)], years == 1 ? QStringLiteral("Peste 1 an") : QStringLiteral("Peste 2 ani"), r};
        }
        return choices;
    }
    // Taken for a revision with km, or for any kind with km but no date. A known distance gives
    // one choice; without one, four fixed distances follow. Example: done at 120000 km with no
    // known distance gives choices at 135000, 130000, 140000 and 150000 km, formatted by
    // scadenta::kilometri.
    if (done.km && (done.tip == termene::Tip::Revizie || !done.data)) {
        const QList<qint64> distances = distance ? QList<qint64>{*distance} : QList<qint64>{15000, 10000, 20000, 30000};
        for (qsizetype i = 0; i < distances.size(); ++i) {
            termene::Reinnoire r;
            r.distantaRevizie = distances.at(i);
            choices << Choice{buttons[std::size_t(i)],
                              QStringLiteral("La %1 km").arg(scadenta::kilometri(*done.km + distances.at(i))), r};
        }
        return choices;
    }
    // Otherwise there are four choices by months: 12, 6, 3, 1. Each uses the button at the same
    // index, so the first (12 months) becomes the default in offerNext.
    const QList<int> periods{12, 6, 3, 1};
    for (qsizetype i = 0; i < periods.size(); ++i) {
        termene::Reinnoire r = months(periods.at(i));
        if (distance)
            r.distantaRevizie = *distance;
        choices << Choice{buttons[std::size_t(i)],
                          periods.at(i) == 1 ? QStringLiteral("Peste 1 luna") : QStringLiteral("Peste %1 luni").arg(periods.at(i)), r};
    }
    return choices;
}

// A fleet-list cell: enabled and selectable but not editable. An invalid colour or empty tip
// leaves the item's default.
QTableWidgetItem* cell(const QString& text, const QColor& background, const QString& tip)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (background.isValid())
        item->setBackground(background);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}

} // namespace

TPageTermene::TPageTermene(QWidget* parent) : QWidget(parent)
{
    GridMasini = new dw::DataGrid(this);
    GridMasini->setObjectName(QStringLiteral("GridMasini"));
    GridMasini->setColumns({{QStringLiteral("SerialNumber"), 10, QStringLiteral("SerialNumber")}});
    GridMasini->setEditable(false);
    GridMasini->setIndicatorVisible(true);
    GridMasini->setTitleAlignment(Qt::AlignHCenter);
    GridMasini->setProportionalResize(true);
    GridMasini->setFixedWidth(102);

    CheckParc = new QCheckBox(QStringLiteral("Toate termenele deschise ale parcului, cele mai urgente primele"), this);
    CheckParc->setObjectName(QStringLiteral("CheckParc"));

    GridTermene = new dw::DataGrid(this);
    GridTermene->setObjectName(QStringLiteral("GridTermene"));
    GridTermene->setColumns({{QStringLiteral("Tip"), 12, QStringLiteral("Tip")},
                             {QStringLiteral("DataScadenta"), 14, QStringLiteral("Scadenta")},
                             {QStringLiteral("KmScadenta"), 13, QStringLiteral("Km scadenta")},
                             {QStringLiteral("id"), 42, QStringLiteral("Cand")},
                             {QStringLiteral("Emitent"), 30, QStringLiteral("Emitent / nr. polita")},
                             {QStringLiteral("Cost"), 9, QStringLiteral("Cost")},
                             {QStringLiteral("Nota"), 16, QStringLiteral("Nota")},
                             {QStringLiteral("Efectuat"), 8, QStringLiteral("Efectuat")}});
    GridTermene->setEditable(true);
    GridTermene->setIndicatorVisible(true);
    GridTermene->setTitleAlignment(Qt::AlignHCenter);
    // The columns keep their widths (a date or a sentence cut short says nothing); the grid scrolls.
    GridTermene->setProportionalResize(false);

    NavigatorTermene = new dw::DbNavigator(this);
    NavigatorTermene->setObjectName(QStringLiteral("NavigatorTermene"));
    NavigatorTermene->setButtons({dw::DbNavigator::Prior, dw::DbNavigator::Next, dw::DbNavigator::Insert,
                                  dw::DbNavigator::Delete, dw::DbNavigator::Edit, dw::DbNavigator::Post,
                                  dw::DbNavigator::Cancel});
    NavigatorTermene->setOrientation(Qt::Vertical);

    // ColoaneParc is the enum's last value and so the column count (6), matching the six header
    // labels.
    ListaParc = new QTableWidget(0, ColoaneParc, this);
    ListaParc->setObjectName(QStringLiteral("ListaParc"));
    ListaParc->setHorizontalHeaderLabels({QStringLiteral("Masina"), QStringLiteral("Tip"), QStringLiteral("Scadenta"),
                                          QStringLiteral("Km scadenta"), QStringLiteral("Emitent / nr. polita"),
                                          QStringLiteral("Cand")});
    ListaParc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaParc->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaParc->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaParc->verticalHeader()->setVisible(false);
    ListaParc->horizontalHeader()->setStretchLastSection(true);
    ListaParc->setToolTip(QStringLiteral("Dublu clic sau Enter: termenele masinii"));
    // cellActivated comes on double click or Enter, as the tooltip says. The column is ignored
    // because the car id is read from the row's first cell.
    connect(ListaParc, &QTableWidget::cellActivated, this, [this](int row, int) { openCarOfFleetRow(row); });

    auto* carView = new QWidget(this);
    auto* carLayout = new QHBoxLayout(carView);
    carLayout->setContentsMargins(0, 0, 0, 0);
    carLayout->setSpacing(2);
    carLayout->addWidget(GridMasini);
    carLayout->addWidget(GridTermene, 1);
    carLayout->addWidget(NavigatorTermene, 0, Qt::AlignTop);

    // Index 0 is the car view and index 1 the fleet list; showFleet relies on this order.
    m_views = new QStackedWidget(this);
    m_views->addWidget(carView);
    m_views->addWidget(ListaParc);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(CheckParc);
    layout->addWidget(m_views, 1);

    connect(CheckParc, &QCheckBox::toggled, this, &TPageTermene::showFleet);
}

void TPageTermene::bindDataModule(Tdm& dataModule)
{
    // m_dm stays null until here. refresh, showFleet, fillFleetList, openCarOfFleetRow and
    // offerNext all skip their work while it is null.
    m_dm = &dataModule;
    GridMasini->setDataSource(dataModule.dsCars);
    GridTermene->setDataSource(dataModule.dsTermene);
    NavigatorTermene->setDataSource(dataModule.dsTermene);

    // The kind is one of the program's kinds, chosen from their list, never typed.
    dw::LookupSpec kind;
    kind.source = dataModule.dsTipuriTermen;
    kind.keyField = QStringLiteral("Tip");
    kind.columns = {{QStringLiteral("Tip"), 16, QStringLiteral("Tip")}};
    kind.writeKey = false;
    kind.allowTypedText = false;
    kind.editorName = QLatin1String(KindEditor);
    GridTermene->setColumnLookup(QStringLiteral("Tip"), kind);

    // Marks exists only from here on, which is why refresh checks it for null.
    Marks = new DeadlineMarks(dataModule, *GridTermene, this);
    // The question comes once the save is over, not in the middle of it.
    connect(&dataModule, &Tdm::termenEfectuat, this,
            [this](int carId, int termenId, const termene::Termen& done, const QString& issuer) {
                // The zero-delay timer runs offerNext once control is back in the event loop,
                // after the save that emitted the signal. The lambda captures done and issuer by
                // value, so they outlive the signal's arguments.
                QTimer::singleShot(0, this, [this, carId, termenId, done, issuer] { offerNext(carId, termenId, done, issuer); });
            });
}

void TPageTermene::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handling, so the marks and the fleet list are worked out again each time
    // the page appears.
    refresh();
}

void TPageTermene::refresh()
{
    if (!m_dm)
        return;
    if (Marks)
        Marks->update();
    // The fleet list is read again only while it is the view on screen.
    if (CheckParc->isChecked())
        fillFleetList();
}

void TPageTermene::showFleet(bool fleet)
{
    // Switching off, or switching before binding, only changes the view.
    if (fleet && m_dm) {
        // The car's unsaved deadline is saved (or refused) before the page leaves it.
        if (!GridTermene->commitPendingEdit()) {
            // setChecked(false) emits toggled(false), which re-enters showFleet and shows the car
            // view. The early return keeps the fleet from being shown.
            CheckParc->setChecked(false);
            return;
        }
        // With the edit committed, the deadlines dataset is brought back to browsing before the
        // page leaves it.
        m_dm->adoTermene->checkBrowseMode();
        fillFleetList();
    }
    m_views->setCurrentIndex(fleet ? 1 : 0);
}

void TPageTermene::fillFleetList()
{
    // Clearing first means a closed connection leaves an empty list rather than stale rows.
    ListaParc->setRowCount(0);
    if (!m_dm || !m_dm->cnc.isOpen())
        return;
    // The open deadlines as of today; the rows keep the order in which they are returned.
    const QList<termenedeschise::Termen> open = termenedeschise::toate(m_dm->cnc.database(), Clock::today());
    ListaParc->setRowCount(int(open.size()));
    for (int row = 0; row < open.size(); ++row) {
        const termenedeschise::Termen& t = open.at(row);
        // Every cell of a row gets the row's urgency colour and the state text as its tooltip.
        const QColor background = DeadlineMarks::background(t.stare.urgenta);
        // A deadline set only by km leaves the date cell empty, and one set only by date leaves
        // the km cell empty.
        const QString due = t.termen.data ? ds::shortdate::toText(*t.termen.data) : QString();
        const QString km = t.termen.km ? scadenta::kilometri(*t.termen.km) : QString();
        const QStringList texts{t.nrAuto, termene::denumire(t.termen.tip), due, km, t.emitent, t.stare.text};
        for (int column = 0; column < ColoaneParc; ++column)
            ListaParc->setItem(row, column, cell(texts.at(column), background, t.stare.text));
        // The car id is kept on the row's first cell under UserRole, where openCarOfFleetRow reads
        // it.
        ListaParc->item(row, ColMasina)->setData(Qt::UserRole, t.masina);
    }
    ListaParc->resizeColumnsToContents();
}

void TPageTermene::openCarOfFleetRow(int row)
{
    const QTableWidgetItem* item = ListaParc->item(row, ColMasina);
    if (!m_dm || !item)
        return;
    // Only a successful locate switches back to the car view (through the toggled signal), now on
    // the located car. A failed locate leaves the fleet list shown.
    if (m_dm->adoCar->locate(QStringLiteral("id"), item->data(Qt::UserRole)))
        CheckParc->setChecked(false);
}

void TPageTermene::offerNext(int carId, int termenId, const termene::Termen& done, const QString& issuer)
{
    // Nothing is offered when the done deadline has neither a date nor km.
    if (!m_dm || !m_dm->cnc.isOpen() || (!done.data && !done.km))
        return;
    std::optional<qint64> distance;
    if (done.km)
        distance = termenemasina::distantaFataDePrecedenta(m_dm->cnc.database(), carId, done.tip, *done.km, termenId);
    // choicesFor never returns an empty list (every branch adds at least one choice), so
    // choices.first() below is valid.
    const QList<Choice> choices = choicesFor(done, distance);

    QMessageBox::StandardButtons buttons = QMessageBox::Cancel;
    // Cancel is always present, captioned "Nu adauga"; each choice adds its own button and
    // caption.
    QList<QPair<QMessageBox::StandardButton, QString>> captions{{QMessageBox::Cancel, QStringLiteral("Nu adauga")}};
    for (const Choice& c : choices) {
        buttons |= c.button;
        captions << qMakePair(c.button, c.caption);
    }
    const QString kind = termene::denumire(done.tip);
    const QMessageBox::StandardButton answer = dw::MessageBox::show(
        this, QMessageBox::Question,
        QStringLiteral("Termenul %1 a fost marcat efectuat. Adaugati urmatorul termen %1?").arg(kind), buttons,
        choices.first().button, QString(), captions);

    // Cancel, or any answer not among the choices, ends here and adds nothing.
    const auto chosen = std::find_if(choices.cbegin(), choices.cend(), [answer](const Choice& c) { return c.button == answer; });
    if (chosen == choices.cend())
        return;
    // The next deadline belongs to the car the done one belongs to; the page adds it while that
    // car is the current one (it is, unless the user moved on in between).
    if (m_dm->currentCarId() != carId && !m_dm->adoCar->locate(QStringLiteral("id"), carId))
        return;
    // termene::urmatorul derives the next deadline from the done one and the chosen renewal.
    const termene::Termen next = termene::urmatorul(done, chosen->renewal);
    ds::Dataset& deadlines = *m_dm->adoTermene;
    try {
        // Brought to browse mode first, so append starts a fresh row instead of meeting an edit in
        // progress.
        deadlines.checkBrowseMode();
        deadlines.append();
        deadlines.fieldByName(QStringLiteral("Tip")).setValue(kind);
        if (next.data)
            deadlines.fieldByName(QStringLiteral("DataScadenta")).setValue(QDateTime(*next.data, QTime(0, 0)));
        if (next.km)
            deadlines.fieldByName(QStringLiteral("KmScadenta")).setValue(qint32(*next.km));
        // The issuer is copied only when the done deadline had one.
        if (!issuer.isEmpty())
            deadlines.fieldByName(QStringLiteral("Emitent")).setValue(issuer);
        deadlines.post();
    } catch (const std::exception& e) {
        // What could not be saved stays on screen in the new row, for the user to mend or drop.
        dw::MessageBox::warning(this, QString::fromUtf8(e.what()));
    }
}
