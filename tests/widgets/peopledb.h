#pragma once

#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/tabledataset.h"

#include <QTemporaryDir>
#include <memory>

// A temporary database with two small tables, groups and people, opened through the data-access
// layer: `groups` (id, name) and `people` (id, name, born, group_id, salary, notes, group_name).
// people.group_id refers to a group by id; people.group_name keeps a group's name as text.
struct PeopleDb {
    // `people` rows named "Person 01", "Person 02", ... in three groups; both datasets open.
    explicit PeopleDb(int peopleCount = 5);
    ~PeopleDb();

    // Appends one person through the dataset and saves it.
    void addPerson(const QString& name, int groupId);

    QTemporaryDir dir;
    ds::Connection connection;
    std::unique_ptr<ds::TableDataset> groups;
    std::unique_ptr<ds::TableDataset> people;
    std::unique_ptr<ds::DataSource> groupsSource;
    std::unique_ptr<ds::DataSource> peopleSource;
};

// The `name` of every row of a dataset, in its order.
QStringList names(const ds::Dataset& dataset, const QString& field = QStringLiteral("name"));
