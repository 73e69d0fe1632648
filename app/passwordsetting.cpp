/*
 * Reads the per-user access-password setting once and turns it into a StoredPassword: a hash,
 * nothing, or a damaged state. readStoredPassword checks its cases in order: the file is missing,
 * the file is not readable text, PWD is not a string, PWD already holds a hash, or PWD holds plain
 * text, which is hashed and written back through writeHash. Every damaged case goes through
 * damaged(), which sets the caller's object before it throws. After that, matches() works only on
 * what was read and never opens the setting again.
 */
#include "passwordsetting.h"

#include "passwordhash.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <stdexcept>

namespace {

// One name for reading and writing, so the value that is checked is always the one that is
// rewritten.
const QString valueName = QStringLiteral("PWD");

void writeHash(QSettings& settings, const QString& hash)
{
    settings.setValue(valueName, hash);
    // sync() writes at once, so a failed write shows in status() here and not later when the
    // settings object is destroyed.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Parola de acces nu poate fi salvata in %1.")
                                     .arg(settings.fileName()).toStdString());
}

// Marks the password damaged and says so; the administrator's way out is in the text.
[[noreturn]] void damaged(StoredPassword& password, const QString& file, const QString& what)
{
    // The caller's object is set before the throw, so it is damaged even where the exception is
    // only caught; the text names the file to replace.
    password = StoredPassword::damaged(
        QStringLiteral("Setarea parolei de acces este deteriorata: %1.\nNimeni nu poate intra in program pana cand un "
                       "administrator o reface: cu programul inchis, inlocuiti fisierul %2 cu un fisier text care "
                       "contine liniile [General] si PWD=parola noua. La pornire, programul o cripteaza.")
            .arg(what, file));
    // The exception carries the same text as damage(), so either one can be shown.
    throw std::runtime_error(password.damage().toStdString());
}

// Whether the file is text a settings file can hold: UTF-8 without NUL bytes.
bool isTextFile(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened counts as not text, which makes the setting damaged.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A NUL byte rules the file out even though it would pass as valid UTF-8.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoded text is thrown away; decoding is done only so hasError() can report bad UTF-8.
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}

} // namespace

bool StoredPassword::matches(const QString& typed) const
{
    // A damaged setting rejects everything, including the empty text.
    if (isDamaged())
        return false;
    // With no hash the empty password is the right one: only an empty entry opens.
    if (m_hash.isEmpty())
        return typed.isEmpty();
    return passwordhash::verify(m_hash, typed);
}

QString defaultPassword() { return QStringLiteral(ODEX_DEFAULT_PASSWORD); }

void readStoredPassword(StoredPassword& password)
{
    // Reset first, so an early return below leaves the empty password and not an earlier value.
    password = StoredPassword();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"),
                       QStringLiteral("Drumex"));
    const QString file = settings.fileName();
    const QFileInfo info(file);
    // A dangling link is not treated as a first start: exists() follows it and is false, but
    // isSymLink() is true, so it goes on to the isFile() check and is marked damaged instead of
    // being overwritten.
    if (!info.exists() && !info.isSymLink()) {
        // Set before the write, so a failed write throws with the new hash already in memory.
        password = StoredPassword::fromHash(passwordhash::make(defaultPassword()));
        writeHash(settings, password.hash());
        return;
    }
    if (!info.isFile() || !isTextFile(file))
        damaged(password, file, QStringLiteral("%1 nu este un fisier text care poate fi citit").arg(file));
    // status() is read after value(), because only then has the file been parsed.
    const QVariant value = settings.value(valueName);
    if (settings.status() != QSettings::NoError)
        damaged(password, file, QStringLiteral("fisierul %1 nu poate fi citit").arg(file));
    // No PWD at all means the empty password; the file is left untouched.
    if (!value.isValid())
        return;
    // A value that does not read as one string, such as a list, is marked damaged rather than
    // guessed at.
    if (value.typeId() != QMetaType::QString)
        damaged(password, file, QStringLiteral("valoarea PWD din %1 nu este un text").arg(file));
    const QString text = value.toString();
    if (text.isEmpty())
        return;
    // A text with the hash prefix that is not a whole hash is a hash cut short; hashing it as a
    // password would silently replace the administrator's setting.
    if (passwordhash::looksLikeHash(text)) {
        if (!passwordhash::isHash(text))
            damaged(password, file, QStringLiteral("valoarea PWD din %1 este o parola criptata incompleta").arg(file));
        password = StoredPassword::fromHash(text);
        return;
    }
    // Any other text is a password typed into the file. For example, PWD=1234 becomes the
    // password, and the file then holds its hash instead of the clear text.
    password = StoredPassword::fromHash(passwordhash::make(text));
    writeHash(settings, password.hash());
}
