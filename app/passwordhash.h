#pragma once

#include <QString>
#include <cstddef>

// Salted password hashes (Argon2id, libsodium's crypto_pwhash_str). The access password is
// never kept in the clear: the setting holds such a hash.
namespace passwordhash {

// A new hash of `password`, in libsodium's self-describing text form ("$argon2id$...").
QString make(const QString& password);
// True when `stored` begins as the hashes make() writes do ("$argon2").
bool looksLikeHash(const QString& stored);
// True when `stored` is a whole, well-formed hash in the form make() writes.
bool isHash(const QString& stored);
// True when `password` is the one `hash` was made from (exact: letter case and blanks count).
bool verify(const QString& hash, const QString& password);

// Cost of new hashes: interactive limits (a login stays fast) unless a test asks for the
// smallest ones. Verification always uses the cost written in the hash.
void setFastLimitsForTests(bool fast);

} // namespace passwordhash
