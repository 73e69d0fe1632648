#pragma once

#include <data/dm.h>
#include <fleetfixture.h>
#include <report/prepared.h>
#include <reports/reportrunner.h>
#include <testdatabase.h>

#include <QWidget>

#include <functional>
#include <memory>

// A program directory for report tests: the small fleet in db/, the shipped templates in
// Rapoarte/, the data module open on it and a report runner on a stand-in main window.
struct ReportFixture {
    TestDatabase db;
    std::unique_ptr<Tdm> module;
    std::unique_ptr<QWidget> window;
    reports::ReportRunner* runner = nullptr;

    explicit ReportFixture(const std::function<void(TestDatabase&)>& extraRows = {});
    ~ReportFixture();

    QString templateDirectory() const { return db.baseDirectory() + QStringLiteral("Rapoarte/"); }
    // Replaces a shipped template by another text.
    void writeTemplate(const QString& name, const QByteArray& text) const;
    void removeTemplate(const QString& name) const;
    void gotoCar(int id) const;
};

// Texts of the placed objects named `name` on a page (all pages when page < 0), in page order.
QStringList textsOf(const rpt::PreparedReport& report, const QString& name, int page = -1);
// Every text of a page without its surrounding blanks, in placing order.
QStringList pageTexts(const rpt::PreparedReport& report, int page);
