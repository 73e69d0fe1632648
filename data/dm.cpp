/*
 * Builds every dataset and data source of the module, ties the detail datasets to their masters,
 * indexes all fields by name and wires the record rules into the dataset events. DataModuleCreate
 * then opens the connection with its schema check, opens the datasets with masters first, and on
 * PostgreSQL starts listening for other users' saves. The rules tie new rows to the current car or
 * company and reopen the car's queries when the car changes. Deletes of cars cascade to the car's
 * rows, while companies and drivers that still have rows are refused. A deadline saved as newly
 * done raises termenEfectuat.
 */
#include "dm.h"

#include "clock.h"
#include "database.h"
#include "fieldlists.h"
#include "schemaversion.h"
#include "statements.h"

#include <dataset/error.h>
#include <dataset/sqlexec.h>

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QTimer>

// Set by the program at start-up. The destructor resets it only when it still points to the
// instance being destroyed, so destroying any other instance leaves it untouched.
Tdm* dm = nullptr;

// cnc is declared before cmd, so it is already constructed when cmd is bound to it here.
Tdm::Tdm(const QString& baseDirectory, QObject* parent)
    : QObject(parent), cmd(cnc), m_baseDirectory(baseDirectory)
{
    setObjectName(QStringLiteral("dm"));
    // Every dataset and source is a child of the module. The rules and the field index are added
    // only at the end of this body, once all of them exist.
    adoCar = new ds::TableDataset(cnc, QStringLiteral("adoCar"), QStringLiteral("Masini"), fieldlists::cars(), this);
    dsCars = new ds::DataSource(adoCar, this);
    dsIstoric = new ds::DataSource(nullptr, this);
    adoIstoric = new ds::TableDataset(cnc, QStringLiteral("adoIstoric"), QStringLiteral("Istoric"),
                                      fieldlists::refuellings(), this);
    dsIstoric->setDataset(adoIstoric);
    // adoIstoric follows the current row of dsCars, its nrauto matched to the car's id.
    adoIstoric->setMaster(dsCars, QStringLiteral("nrauto"), QStringLiteral("id"));
    adoFisaMasina = new ds::QueryDataset(cnc, QStringLiteral("adoFisaMasina"), statements::serviceRecordsOfCar(),
                                         fieldlists::serviceRecords(), this);
    adoFisaMasina->setUpdateTable(QStringLiteral("FisaMasina"), QStringLiteral("FisaMasina"));
    dsFisa = new ds::DataSource(adoFisaMasina, this);
    adoIstoricParc = new ds::QueryDataset(cnc, QStringLiteral("adoIstoricParc"), statements::refuellingsInPeriod(),
                                          fieldlists::refuellingsInPeriod(), this);
    DataSource1 = new ds::DataSource(adoIstoricParc, this);
    adoCurse = new ds::QueryDataset(cnc, QStringLiteral("adoCurse"), statements::tripsOfCar(), fieldlists::trips(), this);
    adoCurse->setUpdateTable(QStringLiteral("IstoricCurse"), QStringLiteral("IC"));
    dsCurse = new ds::DataSource(adoCurse, this);
    adoDestinatii = new ds::QueryDataset(cnc, QStringLiteral("adoDestinatii"), statements::destinationsOfCar(),
                                         fieldlists::destinations(), this);
    dsDestinatii = new ds::DataSource(adoDestinatii, this);
    adoFirma = new ds::TableDataset(cnc, QStringLiteral("adoFirma"), QStringLiteral("Firme"), fieldlists::companies(), this);
    adoSoferi = new ds::TableDataset(cnc, QStringLiteral("adoSoferi"), QStringLiteral("Soferi"), fieldlists::drivers(), this);
    dsFirme = new ds::DataSource(adoFirma, this);
    dsSoferi = new ds::DataSource(adoSoferi, this);
    // Drivers follow the current company the same way, Id_firma matched to ID.
    adoSoferi->setMaster(dsFirme, QStringLiteral("Id_firma"), QStringLiteral("ID"));
    adoTermene = new ds::TableDataset(cnc, QStringLiteral("adoTermene"), QStringLiteral("Termene"),
                                      fieldlists::deadlines(), this);
    dsTermene = new ds::DataSource(adoTermene, this);
    // Deadlines follow the current car through id_masina, like the refuellings above.
    adoTermene->setMaster(dsCars, QStringLiteral("id_masina"), QStringLiteral("id"));
    // The kinds are read by a statement built from termene::denumiriTipuri(), the same names
    // adoTermeneBeforePost accepts.
    adoTipuriTermen = new ds::QueryDataset(cnc, QStringLiteral("adoTipuriTermen"),
                                           statements::deadlineKinds(termene::denumiriTipuri()),
                                           fieldlists::deadlineKinds(), this);
    adoTipuriTermen->setReadOnly(true);
    dsTipuriTermen = new ds::DataSource(adoTipuriTermen, this);
    adoTermenePerioada = new ds::QueryDataset(cnc, QStringLiteral("adoTermenePerioada"), statements::deadlinesInPeriod(),
                                              fieldlists::deadlinesInPeriod(), this);
    adoTermenePerioada->setReadOnly(true);

    dsCars->setObjectName(QStringLiteral("dsCars"));
    dsIstoric->setObjectName(QStringLiteral("dsIstoric"));
    dsFisa->setObjectName(QStringLiteral("dsFisa"));
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    dsCurse->setObjectName(QStringLiteral("dsCurse"));
    dsDestinatii->setObjectName(QStringLiteral("dsDestinatii"));
    dsFirme->setObjectName(QStringLiteral("dsFirme"));
    dsSoferi->setObjectName(QStringLiteral("dsSoferi"));
    dsTermene->setObjectName(QStringLiteral("dsTermene"));
    dsTipuriTermen->setObjectName(QStringLiteral("dsTipuriTermen"));
    // Each dataset's object name equals its dataset name, e.g. adoCar, as the sources above were
    // named one by one.
    for (ds::Dataset* dataset : std::initializer_list<ds::Dataset*>{adoCar, adoIstoric, adoFisaMasina, adoIstoricParc,
                                                                    adoCurse, adoDestinatii, adoFirma, adoSoferi,
                                                                    adoTermene, adoTipuriTermen, adoTermenePerioada})
        dataset->setObjectName(dataset->name());

    // The rules read fields through the index (currentCarId uses field()), so the index is built
    // first and the rules come last.
    indexFields();
    installRules();
}

Tdm::~Tdm()
{
    if (dm == this)
        dm = nullptr;
    // Datasets go before the connection (a member, destroyed after this body); details before
    // their masters.
    const std::initializer_list<QObject*> owned{adoTermenePerioada, adoTipuriTermen, adoTermene, dsTipuriTermen,
                                                dsTermene, adoSoferi, adoIstoric, adoDestinatii, adoCurse, adoIstoricParc,
                                                adoFisaMasina, adoFirma, adoCar, dsSoferi, dsFirme, dsDestinatii,
                                                dsCurse, DataSource1, dsFisa, dsIstoric, dsCars};
    // Explicit deletes in the listed order, before ~QObject would reach the children in its own
    // order. A deleted child leaves its parent's list, so nothing is deleted twice.
    for (QObject* member : owned)
        delete member;
    // The connection is closed only after every dataset on it is gone.
    cnc.close();
}

void Tdm::indexFields()
{
    // Each key joins the dataset name and the field name with its dots removed. adoIstoricParc
    // with MAsini.KmParcursi gives adoIstoricParcMAsiniKmParcursi, which stays apart from
    // adoIstoricParcKmParcursi. An equal key would replace the earlier entry.
    for (ds::Dataset* dataset : std::initializer_list<ds::Dataset*>{adoCar, adoIstoric, adoFisaMasina, adoIstoricParc,
                                                                    adoCurse, adoDestinatii, adoFirma, adoSoferi,
                                                                    adoTermene, adoTipuriTermen, adoTermenePerioada}) {
        for (ds::Field* f : dataset->fields())
            m_fields.insert(dataset->name() + QString(f->name()).remove(QLatin1Char('.')), f);
    }
}

// A misspelled name fails at its first use with an error naming the key, instead of handing back a
// null field.
ds::Field& Tdm::field(const QString& name) const
{
    ds::Field* f = m_fields.value(name);
    if (!f)
        throw ds::Error(QStringLiteral("Campul %1 nu exista in modulul de date.").arg(name));
    return *f;
}

void Tdm::installRules()
{
    // Turns a member rule into a callable on a dataset that runs it on this module, so each event
    // slot below needs only a member function.
    auto rule = [this](void (Tdm::*handler)(ds::Dataset&)) {
        return [this, handler](ds::Dataset& dataset) { (this->*handler)(dataset); };
    };
    // adoIstoricParc, adoTipuriTermen and adoTermenePerioada get no rule here.
    ds::DatasetEvents& car = adoCar->events();
    car.beforeDelete = rule(&Tdm::adoCarBeforeDelete);
    car.afterDelete = rule(&Tdm::adoCarAfterDelete);
    car.afterScroll = rule(&Tdm::adoCarAfterScroll);
    car.newRecord = rule(&Tdm::adoCarNewRecord);
    adoIstoric->events().newRecord = rule(&Tdm::adoIstoricNewRecord);
    adoFisaMasina->events().newRecord = rule(&Tdm::adoFisaMasinaNewRecord);
    adoFirma->events().beforeDelete = rule(&Tdm::adoFirmaBeforeDelete);
    adoSoferi->events().newRecord = rule(&Tdm::adoSoferiNewRecord);
    adoSoferi->events().beforeDelete = rule(&Tdm::adoSoferiBeforeDelete);
    ds::DatasetEvents& trips = adoCurse->events();
    trips.beforeInsert = rule(&Tdm::adoCurseBeforeInsert);
    trips.newRecord = rule(&Tdm::adoCurseNewRecord);
    trips.beforePost = rule(&Tdm::adoCurseBeforePost);
    trips.afterPost = rule(&Tdm::adoCurseAfterPost);
    adoDestinatii->events().afterPost = rule(&Tdm::adoDestinatiiAfterPost);
    ds::DatasetEvents& deadlines = adoTermene->events();
    deadlines.newRecord = rule(&Tdm::adoTermeneNewRecord);
    deadlines.beforePost = rule(&Tdm::adoTermeneBeforePost);
    deadlines.afterPost = rule(&Tdm::adoTermeneAfterPost);
}

int Tdm::currentCarId() const
{
    // The closed and empty checks come first, because a closed or empty dataset has no current row
    // to read.
    if (!adoCar->isOpen() || adoCar->rowCount() == 0)
        return 0;
    return field(QStringLiteral("adoCarid")).asInteger();
}

int Tdm::currentCompanyId() const
{
    if (!adoFirma->isOpen() || adoFirma->rowCount() == 0)
        return 0;
    return field(QStringLiteral("adoFirmaID")).asInteger();
}

void Tdm::DataModuleCreate()
{
    // Closing first lets a second call reopen everything from the start.
    cnc.close();
    openConnection();
    // Masters open before their details: adoFirma before adoSoferi, and adoCar before adoIstoric
    // and adoTermene. An exception at any step leaves the later datasets closed.
    adoFirma->open();
    adoSoferi->open();
    adoCar->open();
    adoIstoric->open();
    adoFisaMasina->open();
    adoTipuriTermen->open();
    adoTermene->open();
    emit carCountTextChanged(QStringLiteral("Masini inregistrate: ") + QString::number(adoCar->recordCount()));
    // Listening starts last, once the datasets it re-reads are open.
    listenToOthers();
}

// The server tells every listening program which car another user changed (a trigger on the
// four tables of a car sends "table:car id" on channel odex_masini when the change commits).
// The program re-reads the cars, or the current car's rows of that table, unless this user is
// editing them. Nothing is polled: the notice arrives on the connection's socket.
void Tdm::listenToOthers()
{
    // Other dialects get no notices, so the program shows only what it reads itself.
    if (cnc.dialect() != ds::Dialect::PostgreSQL)
        return;
    QSqlDriver* driver = cnc.database().driver();
    const QString channel = QStringLiteral("odex_masini");
    // A refused subscription is not an error: the module works on, just without re-reads.
    if (!driver->subscribeToNotification(channel))
        return;
    connect(driver, &QSqlDriver::notification, this,
            [this, channel](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                // Notices from this program's own connection are ignored, since this user's own
                // saves already show.
                if (name != channel || source != QSqlDriver::OtherSource)
                    return;
                const QString text = payload.toString();
                const int colon = int(text.indexOf(QLatin1Char(':')));
                // Only a text with a non-empty table part before a colon is used. For example,
                // "istoric:7" gives table istoric and car 7, while ":7" and "istoric" are dropped.
                // A car part that is not a number gives 0.
                if (colon <= 0)
                    return;
                try {
                    otherUserSaved(text.left(colon), text.mid(colon + 1).toInt());
                } catch (const ds::Error&) {
                    // A re-read that fails leaves the rows as they were; the user's next action
                    // meets the same error and is shown it.
                }
            });
}

void Tdm::otherUserSaved(const QString& table, int carId)
{
    // A change to the car table re-reads all cars, whatever the id.
    if (table == QLatin1String("masini")) {
        rereadOthersChange(adoCar);
        return;
    }
    // Other tables matter only for the car this user stands on. With current car 7, "istoric:7"
    // re-reads adoIstoric and "istoric:5" re-reads nothing. Id 0 also covers a car part that was
    // not a number.
    if (carId == 0 || carId != currentCarId())
        return;
    ds::Dataset* rows = table == QLatin1String("istoric")      ? static_cast<ds::Dataset*>(adoIstoric)
                        : table == QLatin1String("fisamasina") ? static_cast<ds::Dataset*>(adoFisaMasina)
                        : table == QLatin1String("istoriccurse") ? static_cast<ds::Dataset*>(adoCurse)
                        : table == QLatin1String("termene") ? static_cast<ds::Dataset*>(adoTermene)
                                                                 : nullptr;
    // An unknown table name re-reads nothing.
    if (rows)
        rereadOthersChange(rows);
}

void Tdm::rereadOthersChange(ds::Dataset* rows)
{
    // A closed dataset has nothing shown that could be stale.
    if (!rows->isOpen())
        return;
    if (rows->isEditing()) {
        // Nothing is re-read under the user's edit; the change is read as soon as it ends.
        if (m_rereadAfterEdit.contains(rows))
            return;
        // A second source on the same dataset, used only to hear its state changes; it is a child
        // of the module.
        auto* watch = new ds::DataSource(rows, this);
        m_rereadAfterEdit.insert(rows, watch);
        connect(watch, &ds::DataSource::stateChanged, this, [this, rows, watch] {
            // State changes that leave the dataset still editing are ignored. The first one that
            // ends editing ends the watch.
            if (rows->isEditing())
                return;
            m_rereadAfterEdit.remove(rows);
            // deleteLater, because the watch is still emitting the signal being handled.
            watch->deleteLater();
            // After the state change has run its course, not inside the post or cancel.
            QTimer::singleShot(0, this, [this, rows] {
                try {
                    // Calling back in checks the state again, so a new edit begun in the meantime
                    // gets a new watch.
                    rereadOthersChange(rows);
                } catch (const ds::Error&) {
                    // As for a notice: the rows stay as they were, the next action shows the error.
                }
            });
        });
        return;
    }
    rows->refresh();
    // Re-reading the car list also changes the count shown in the status bar.
    if (rows == adoCar)
        emit carCountTextChanged(QStringLiteral("Masini inregistrate: ") + QString::number(adoCar->recordCount()));
}

void Tdm::openConnection()
{
    // A location given through useDatabase wins over the base directory's database. askPassword
    // goes on to the login.
    openDatabase(cnc, m_location ? *m_location : programDatabase(m_baseDirectory), askPassword);
    try {
        // Only an older schema asks for an upgrade. With no confirmUpgrade set, or with a refusal,
        // the database is not opened.
        if (schemaversion::check(cnc, upgradePath) == schemaversion::Check::Older) {
            const int have = schemaversion::databaseVersion(cnc);
            const int want = schemaversion::programVersion(upgradePath);
            if (!confirmUpgrade || !confirmUpgrade(have, want))
                throw ds::Error(QStringLiteral("Baza de date %1 are versiunea %2 si trebuie actualizata la versiunea %3 "
                                               "pentru acest program; nu a fost deschisa.")
                                    .arg(cnc.path()).arg(have).arg(want));
            schemaversion::upgrade(cnc, upgradePath);
        }
    } catch (...) {
        // Any failure after opening, whether in the check, the question or the upgrade, closes the
        // connection before the error goes on, so a refused database is not left open.
        cnc.close();
        throw;
    }
}

// --- cars

void Tdm::adoCarNewRecord(ds::Dataset& DataSet)
{
    // A new car belongs to the company adoFirma stands on, or to 0 when adoFirma is closed or
    // empty.
    DataSet.fieldByName(QStringLiteral("Id_firma")).setValue(currentCompanyId());
}

void Tdm::adoCarAfterScroll(ds::Dataset&)
{
    // Both queries take the car id as their first parameter. They are reopened on every scroll,
    // with 0 when there is no current car.
    reopenForCurrentCar(adoFisaMasina);
    reopenForCurrentCar(adoCurse);
}

void Tdm::reopenForCurrentCar(ds::QueryDataset* query)
{
    // Closed before the parameter changes, then opened so the rows are read with the new value.
    query->close();
    query->setParam(0, currentCarId());
    query->open();
}

void Tdm::adoCarBeforeDelete(ds::Dataset& DataSet)
{
    // The dataset runs this and the removal of the car row in one transaction: a failure in any
    // of the steps leaves the car and all its rows in place.
    const QString id = QString::number(DataSet.fieldByName(QStringLiteral("id")).asInteger());
    // Each statement is completed by appending the car's id as decimal digits. The car's rows in
    // the four tables go before the car row itself.
    cmd.setText(statements::deleteRefuellingsOfCar() + id);
    cmd.execute();
    cmd.setText(statements::deleteServiceRecordsOfCar() + id);
    cmd.execute();
    cmd.setText(statements::deleteTripsOfCar() + id);
    cmd.execute();
    cmd.setText(statements::deleteDeadlinesOfCar() + id);
    cmd.execute();
}

void Tdm::adoCarAfterDelete(ds::Dataset&)
{
    // The count is taken after the row is removed, so the deleted car is no longer in it.
    emit carCountTextChanged(QString::number(adoCar->recordCount()));
}

// --- refuellings, service records, drivers

void Tdm::adoIstoricNewRecord(ds::Dataset& DataSet)
{
    // A new refuelling, like a new service record below, takes the current car's id, or 0 when
    // there is none.
    DataSet.fieldByName(QStringLiteral("nrauto")).setValue(currentCarId());
}

void Tdm::adoFisaMasinaNewRecord(ds::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("id_masina")).setValue(currentCarId());
}

void Tdm::adoSoferiNewRecord(ds::Dataset& DataSet)
{
    // A new driver belongs to the company adoFirma stands on.
    DataSet.fieldByName(QStringLiteral("Id_firma")).setValue(currentCompanyId());
}

void Tdm::adoSoferiBeforeDelete(ds::Dataset& DataSet)
{
    // The trips list joins the drivers: the trips of a deleted driver would vanish from the
    // list while staying in the table. A driver with trips is therefore kept.
    if (countById(statements::countTripsOfDriver(), DataSet.fieldByName(QStringLiteral("ID")).asInteger()) > 0)
        throw ds::Error(QStringLiteral("Soferul nu poate fi sters: are curse inregistrate."));
}

void Tdm::adoFirmaBeforeDelete(ds::Dataset& DataSet)
{
    // Drivers and cars keep their company's number: without the company they would vanish from
    // the companies window and the trip's driver lookup. A company is deleted only when empty.
    const int id = DataSet.fieldByName(QStringLiteral("ID")).asInteger();
    // Both counts are taken before deciding, so the message can name everything that still belongs
    // to the company.
    const int drivers = countById(statements::countDriversOfCompany(), id);
    const int cars = countById(statements::countCarsOfCompany(), id);
    if (drivers == 0 && cars == 0)
        return;
    QStringList owned;
    // For example, 1 driver and 3 cars give "1 sofer si 3 masini"; with cars only, just the cars
    // part appears. Throwing stops the delete.
    if (drivers > 0)
        owned << (drivers == 1 ? QStringLiteral("1 sofer") : QStringLiteral("%1 soferi").arg(drivers));
    if (cars > 0)
        owned << (cars == 1 ? QStringLiteral("1 masina") : QStringLiteral("%1 masini").arg(cars));
    throw ds::Error(QStringLiteral("Firma nu poate fi stearsa: are inca %1.").arg(owned.join(QStringLiteral(" si "))));
}

int Tdm::countById(const QString& statement, int id) const
{
    // Runs on the module's own connection; the statement's single placeholder is filled by
    // position.
    QSqlQuery query(cnc.database());
    ds::sql::prepare(query, statement);
    query.addBindValue(id);
    ds::sql::exec(query);
    // The count is the first column of the first row; no row at all counts as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

// --- trips

void Tdm::adoCurseBeforeInsert(ds::Dataset& DataSet)
{
    // The trip under the cursor before the insert gives the new trip's starting reading: if it
    // ended at 45210 km, the new one starts at 45210, and an empty list starts at 0.
    // adoCurseNewRecord reads this value, so this rule must run first.
    KmBordAnterior = DataSet.isEmpty() ? 0 : DataSet.fieldByName(QStringLiteral("Kmbordsfarsit")).asInteger();
}

void Tdm::adoCurseNewRecord(ds::Dataset& DataSet)
{
    // One reading of the clock serves both the date and the start time, so the two cannot fall on
    // opposite sides of midnight.
    const QDateTime now = Clock::now();
    DataSet.fieldByName(QStringLiteral("Id_masina")).setValue(currentCarId());
    DataSet.fieldByName(QStringLiteral("Kmbordstart")).setValue(KmBordAnterior);
    // Today as a date with no time of day, taken from the clock directly: no round trip
    // through text that the user's date format could misread.
    DataSet.fieldByName(QStringLiteral("Data")).setValue(QDateTime(now.date(), QTime(0, 0)));
    // The start time is stored as text with hours and minutes, e.g. 08:05.
    DataSet.fieldByName(QStringLiteral("Inceputulactivitatii")).setValue(now.time().toString(QStringLiteral("hh:mm")));
    // The destination choices are read again for the current car on each new trip.
    reopenForCurrentCar(adoDestinatii);
}

void Tdm::adoCurseBeforePost(ds::Dataset& DataSet)
{
    // The trips list joins the drivers: a trip without an existing driver would be stored but
    // vanish from the list at once, reachable only by deleting its car.
    const ds::Field& driver = DataSet.fieldByName(QStringLiteral("Id_Sofer"));
    // A driver id with no driver row is refused like an empty one. Throwing stops the post.
    if (driver.isNull() || countById(statements::countDriversWithId(), driver.asInteger()) == 0)
        throw ds::Error(QStringLiteral("Alegeti soferul cursei din lista soferilor. "
                                       "O cursa fara un sofer existent nu poate fi salvata."));
}

void Tdm::adoCurseAfterPost(ds::Dataset& DataSet)
{
    // After a save the rows are read again, so that the columns the statement joins in, such as
    // the driver's name, show the saved row's values.
    requeryKeepingRow(DataSet);
}

void Tdm::adoDestinatiiAfterPost(ds::Dataset& DataSet)
{
    requeryKeepingRow(DataSet);
}

void Tdm::requeryKeepingRow(ds::Dataset& dataset)
{
    // The bookmark is taken before the requery and used after it, so the cursor returns to the row
    // just saved.
    const ds::Bookmark row = dataset.bookmark();
    dataset.requery();
    dataset.gotoBookmark(row);
}

// --- deadlines

void Tdm::adoTermeneNewRecord(ds::Dataset& DataSet)
{
    // A new deadline starts as not done. Saving it as done, whether on insert or on a later edit,
    // therefore counts as the change that raises termenEfectuat.
    DataSet.fieldByName(QStringLiteral("Efectuat")).setValue(false);
}

void Tdm::adoTermeneBeforePost(ds::Dataset& DataSet)
{
    const QString kind = DataSet.fieldByName(QStringLiteral("Tip")).asString();
    // The kind must be one of the names in the kinds list, and the error lists them all.
    if (!termene::denumiriTipuri().contains(kind))
        throw ds::Error(QStringLiteral("Alegeti tipul termenului din lista: %1.")
                            .arg(termene::denumiriTipuri().join(QStringLiteral(", "))));
    // At least one of the due date and the due reading is required; either one alone is enough.
    if (DataSet.fieldByName(QStringLiteral("DataScadenta")).isNull()
        && DataSet.fieldByName(QStringLiteral("KmScadenta")).isNull())
        throw ds::Error(QStringLiteral("Completati data scadentei, kilometrajul scadent sau amandoua."));

    // Whether the row was done before this save, as stored: a new row never was.
    m_termenEfectuatInainte = false;
    // Only an edit has a stored row to compare with, so an insert keeps false.
    if (DataSet.state() != ds::State::Edit)
        return;
    // Reads the flag stored under the row's id, before this save overwrites it.
    QSqlQuery q(cnc.database());
    ds::sql::prepare(q, statements::deadlineDone());
    q.addBindValue(DataSet.fieldByName(QStringLiteral("id")).asInteger());
    ds::sql::exec(q);
    if (q.next()) {
        const QVariant stored = q.value(0);
        const QString text = stored.toString().trimmed().toLower();
        // Text counts as done only when it reads true or 1 after trimming and lower-casing: " TRUE
        // " does, "yes" does not. Any other type goes through toBool.
        m_termenEfectuatInainte = stored.typeId() == QMetaType::QString ? text == QLatin1String("true") || text == QLatin1String("1")
                                                                        : stored.toBool();
    }
}

void Tdm::adoTermeneAfterPost(ds::Dataset& DataSet)
{
    // Only the change from not done to done is signalled. For example, stored false and saved true
    // emits once; the next save of that row, now stored true, emits nothing, and neither does a
    // save as not done.
    if (m_termenEfectuatInainte || !DataSet.fieldByName(QStringLiteral("Efectuat")).asBoolean())
        return;
    termene::Termen done;
    // The kind name passed adoTermeneBeforePost's check, so it is one of the listed names.
    done.tip = termene::tipDinDenumire(DataSet.fieldByName(QStringLiteral("Tip")).asString());
    const ds::Field& date = DataSet.fieldByName(QStringLiteral("DataScadenta"));
    // Due date and reading are set only when present. Either may be null, but adoTermeneBeforePost
    // made sure that not both are.
    if (!date.isNull())
        done.data = date.asDateTime().date();
    const ds::Field& km = DataSet.fieldByName(QStringLiteral("KmScadenta"));
    if (!km.isNull())
        done.km = km.asInteger();
    done.efectuat = true;
    emit termenEfectuat(DataSet.fieldByName(QStringLiteral("id_masina")).asInteger(),
                        DataSet.fieldByName(QStringLiteral("id")).asInteger(), done,
                        DataSet.fieldByName(QStringLiteral("Emitent")).asString());
}
