#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the user's settings (QSettings, native format, user scope) at a temporary directory for
// the lifetime of the object, so tests never read or write the real ~/.config.
class TestSettings {
public:
    TestSettings();
    ~TestSettings();

    // The file of the organisation/application pair, e.g. ("Software", "Drumex").
    QString fileName(const QString& organisation, const QString& application) const;

private:
    QTemporaryDir m_dir;
};
