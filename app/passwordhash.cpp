/*
 * Makes, recognises and checks Argon2id password hashes in libsodium's self-describing string
 * form. Every function that calls into libsodium first makes sure the library is initialised. make
 * uses the interactive cost limits, or the minimum limits once tests switch fastLimits on. verify
 * reads the cost parameters back from the stored string.
 */
#include "passwordhash.h"

#include <sodium.h>

#include <stdexcept>

namespace passwordhash {
namespace {

bool fastLimits = false;

void initialiseSodium()
{
    // The static local runs sodium_init once. If it failed, the false result is kept and every
    // later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("Biblioteca de criptare nu poate fi initializata.");
}

} // namespace

QString make(const QString& password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The minimum limits make hashing quick for tests. The cost chosen is written into the hash
    // string, so verify works for either setting.
    const unsigned long long ops = fastLimits ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = fastLimits ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Parola nu poate fi criptata: memorie insuficienta.");
    // libsodium writes a NUL-terminated ASCII string into the buffer, so the Latin-1 conversion
    // keeps it intact.
    return QString::fromLatin1(hash);
}

bool looksLikeHash(const QString& stored)
{
    // Accepts any text starting "$argon2", whatever the variant and whether or not it is well
    // formed. isHash is the stricter test.
    return stored.startsWith(QLatin1String("$argon2"));
}

bool isHash(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)))
        return false;
    initialiseSodium();
    // -1: not a well-formed hash (a cut-off or altered one); 0 or 1: a hash libsodium can check.
    const QByteArray text = stored.toLatin1();
    // The limits passed here only serve the rehash comparison. The sign of the result is what
    // tells a well-formed hash from a malformed one.
    return crypto_pwhash_str_needs_rehash(text.constData(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) >= 0;
}

bool verify(const QString& hash, const QString& password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // Returns false both for a wrong password and for a stored string that is not a valid hash.
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

void setFastLimitsForTests(bool fast) { fastLimits = fast; }

} // namespace passwordhash
