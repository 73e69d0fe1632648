#pragma once

#include <QString>

// The access password as read at start-up: a hash, or nothing (an empty password is then the
// right one). Kept in memory only; the setting is not consulted again during the run.
class StoredPassword {
public:
    StoredPassword() = default;
    static StoredPassword fromHash(const QString& hash) { StoredPassword p; p.m_hash = hash; return p; }

    bool isEmpty() const { return m_hash.isEmpty(); }
    const QString& hash() const { return m_hash; }
    // Exact comparison: letter case and blanks count.
    bool matches(const QString& typed) const;

private:
    QString m_hash;
};

// The default password of a first start, set when the program is built (four digits).
QString defaultPassword();

// Reads the per-user setting "Software/Drumex", value "PWD" (on Linux the file
// ~/.config/Software/Drumex.conf) into `password`:
//  - no setting yet (first start of this user): it is created holding the hash of the default
//    password;
//  - the setting without PWD, or PWD empty: the empty password; the setting is left as it is;
//  - PWD holding a hash: that hash;
//  - PWD holding anything else (an administrator typed a new password into the file between
//    runs): that text is the password; the setting is rewritten with its hash.
// Throws with a clear text when PWD is not a text or the setting cannot be written; `password`
// then already holds what was read (a write failure never leaves it empty).
void readStoredPassword(StoredPassword& password);
