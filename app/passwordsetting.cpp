#include "passwordsetting.h"

#include "passwordhash.h"

#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

namespace {

const QString valueName = QStringLiteral("PWD");

void writeHash(QSettings& settings, const QString& hash)
{
    settings.setValue(valueName, hash);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Parola de acces nu poate fi salvata in %1.")
                                     .arg(settings.fileName()).toStdString());
}

} // namespace

bool StoredPassword::matches(const QString& typed) const
{
    if (m_hash.isEmpty())
        return typed.isEmpty();
    return passwordhash::verify(m_hash, typed);
}

QString defaultPassword() { return QStringLiteral(ODEX_DEFAULT_PASSWORD); }

void readStoredPassword(StoredPassword& password)
{
    password = StoredPassword();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"),
                       QStringLiteral("Drumex"));
    if (!QFileInfo::exists(settings.fileName())) {
        password = StoredPassword::fromHash(passwordhash::make(defaultPassword()));
        writeHash(settings, password.hash());
        return;
    }
    const QVariant value = settings.value(valueName);
    if (!value.isValid())
        return;
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(QStringLiteral("Valoarea PWD din %1 nu este un text.")
                                     .arg(settings.fileName()).toStdString());
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    if (passwordhash::isHash(text)) {
        password = StoredPassword::fromHash(text);
        return;
    }
    password = StoredPassword::fromHash(passwordhash::make(text));
    writeHash(settings, password.hash());
}
