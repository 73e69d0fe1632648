#pragma once

#include "database.h"
#include "schemaversion.h"
#include "termene.h"

#include <dataset/connection.h>
#include <dataset/datasource.h>
#include <dataset/querydataset.h>
#include <dataset/tabledataset.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The data module: the one connection, every dataset, data source and the command of the
// program, with the record rules that keep cars, refuellings, service records, trips, companies
// and drivers consistent. Every window and report reaches the data through the one instance `dm`.
//
// Construction builds the members; DataModuleCreate() opens the database and the datasets.
class Tdm : public QObject {
    Q_OBJECT
public:
    // `baseDirectory` ends in a separator; the database is its db/baza.sqlite, or the server that
    // its db/conexiune.conf names (data/database.h). The program passes the executable's
    // directory; tests pass a directory of their own.
    explicit Tdm(const QString& baseDirectory, QObject* parent = nullptr);
    ~Tdm() override;

    // Members, in their declared order.
    ds::Connection cnc;
    ds::TableDataset* adoCar = nullptr;
    ds::DataSource* dsCars = nullptr;
    ds::DataSource* dsIstoric = nullptr;
    ds::TableDataset* adoIstoric = nullptr;
    ds::QueryDataset* adoFisaMasina = nullptr;
    ds::DataSource* dsFisa = nullptr;
    ds::QueryDataset* adoIstoricParc = nullptr;
    ds::Command cmd;
    ds::DataSource* DataSource1 = nullptr;
    ds::QueryDataset* adoCurse = nullptr;
    ds::DataSource* dsCurse = nullptr;
    ds::QueryDataset* adoDestinatii = nullptr;
    ds::DataSource* dsDestinatii = nullptr;
    ds::TableDataset* adoFirma = nullptr;
    ds::TableDataset* adoSoferi = nullptr;
    ds::DataSource* dsFirme = nullptr;
    ds::DataSource* dsSoferi = nullptr;
    // The current car's deadlines; the kinds a deadline is chosen from; the deadlines of a period
    // with their cars (the deadlines report).
    ds::TableDataset* adoTermene = nullptr;
    ds::DataSource* dsTermene = nullptr;
    ds::QueryDataset* adoTipuriTermen = nullptr;
    ds::DataSource* dsTipuriTermen = nullptr;
    ds::QueryDataset* adoTermenePerioada = nullptr;

    // Kept between the before-insert and new-record rules of adoCurse.
    int KmBordAnterior = 0;

    // The field objects, named after dataset and field without dots: "adoCarid",
    // "adoIstoricKmTotal", "adoCurseExpr1003", "adoIstoricParcMAsiniKmParcursi".
    // Throws ds::Error for an unknown name.
    ds::Field& field(const QString& name) const;

    const QString& baseDirectory() const { return m_baseDirectory; }
    // Opens `location` instead of the base directory's database (odexctl --db).
    void useDatabase(const DatabaseLocation& location) { m_location = location; }

    // Asked when the server wants a password that libpq has not got (none: the login fails).
    ds::Connection::PasswordPrompt askPassword;
    // Asked whether to upgrade a database of an older schema version (none: it is not opened).
    std::function<bool(int databaseVersion, int programVersion)> confirmUpgrade;
    // The upgrade path the database is taken along (tests give one of their own).
    QList<schemaversion::Step> upgradePath = schemaversion::steps();

    // The id of the current car; 0 when adoCar is closed or has no current row.
    int currentCarId() const;
    // The ID of the company on which adoFirma stands; 0 when there is none.
    int currentCompanyId() const;

    // Creation: open the connection (upgrading an older database when confirmUpgrade agrees;
    // refusing a newer one), then adoFirma, adoSoferi, adoCar, adoIstoric, adoFisaMasina,
    // then write the car count. A failure stops it there (the error goes on to the caller).
    void DataModuleCreate();
    // Creation's first step alone: opens the connection (the same upgrade check); the datasets
    // stay closed.
    void openConnection();

    // Record rules, each run by the dataset event it is named after.
    void adoCarNewRecord(ds::Dataset& DataSet);
    void adoCarAfterScroll(ds::Dataset& DataSet);
    void adoCarBeforeDelete(ds::Dataset& DataSet);
    void adoCarAfterDelete(ds::Dataset& DataSet);
    void adoIstoricNewRecord(ds::Dataset& DataSet);
    void adoFisaMasinaNewRecord(ds::Dataset& DataSet);
    void adoSoferiNewRecord(ds::Dataset& DataSet);
    void adoSoferiBeforeDelete(ds::Dataset& DataSet);
    // Refuses to delete a company that drivers or cars still belong to.
    void adoFirmaBeforeDelete(ds::Dataset& DataSet);
    void adoCurseBeforeInsert(ds::Dataset& DataSet);
    void adoCurseNewRecord(ds::Dataset& DataSet);
    void adoCurseBeforePost(ds::Dataset& DataSet);
    void adoCurseAfterPost(ds::Dataset& DataSet);
    void adoDestinatiiAfterPost(ds::Dataset& DataSet);
    void adoTermeneNewRecord(ds::Dataset& DataSet);
    void adoTermeneBeforePost(ds::Dataset& DataSet);
    void adoTermeneAfterPost(ds::Dataset& DataSet);

signals:
    // Text for the first panel of the main window's status bar: "Masini inregistrate: N" at
    // creation, the bare count after a car is deleted.
    void carCountTextChanged(const QString& text);
    // A deadline of car `carId` was saved as done that was not done before: its kind, due date
    // and reading, and its issuer, as saved.
    void termenEfectuat(int carId, int termenId, const termene::Termen& termen, const QString& emitent);

private:
    // On PostgreSQL: re-reads what another user saved of the current car (see listenToOthers).
    void listenToOthers();
    void otherUserSaved(const QString& table, int carId);
    // Re-reads `rows` now, or when this user's edit of them ends (saved or cancelled).
    void rereadOthersChange(ds::Dataset* rows);
    void installRules();
    void indexFields();
    void reopenForCurrentCar(ds::QueryDataset* query);
    static void requeryKeepingRow(ds::Dataset& dataset);
    // Runs a count statement of data/statements.h with `id` bound to its one parameter.
    int countById(const QString& statement, int id) const;

    QString m_baseDirectory;
    std::optional<DatabaseLocation> m_location;
    QHash<QString, ds::Field*> m_fields;
    // Datasets whose re-read waits for the end of this user's edit, each watched by its source.
    QHash<ds::Dataset*, ds::DataSource*> m_rereadAfterEdit;
    bool m_termenEfectuatInainte = false;   // the deadline being saved was done before
};

// The one data module of the program, created at start-up and destroyed at exit.
extern Tdm* dm;
