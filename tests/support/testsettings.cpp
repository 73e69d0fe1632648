/*
 * Redirects user-scope native QSettings into a temporary directory and, with QStandardPaths test
 * mode on, keeps the standard locations away from the user's own.
 */
#include "testsettings.h"

#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

TestSettings::TestSettings()
{
    if (!m_dir.isValid())
        throw std::runtime_error("temporary directory not created");
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
}

TestSettings::~TestSettings()
{
    // Test mode is still on at this point, so the restored path is the test-mode config location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString TestSettings::fileName(const QString& organisation, const QString& application) const
{
    // A QSettings object is built only to ask for its file name; nothing is written.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application).fileName();
}
