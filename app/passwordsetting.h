#pragma once

#include <QString>

// The access password as read at start-up: a hash, nothing (an empty password is then the
// right one), or a damaged setting that no password opens. Kept in memory only; the setting is
// not consulted again during the run.
class StoredPassword {
public:
    StoredPassword() = default;
    static StoredPassword fromHash(const QString& hash) { StoredPassword p; p.m_hash = hash; return p; }
    // `why` says what is wrong and how an administrator resets the setting.
    static StoredPassword damaged(const QString& why) { StoredPassword p; p.m_damage = why; return p; }

    bool isEmpty() const { return m_hash.isEmpty() && m_damage.isEmpty(); }
    bool isDamaged() const { return !m_damage.isEmpty(); }
    const QString& damage() const { return m_damage; }
    const QString& hash() const { return m_hash; }
    // Exact comparison: letter case and blanks count. Never true for a damaged setting.
    bool matches(const QString& typed) const;

private:
    QString m_hash;
    QString m_damage;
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
//    runs): that text is the password; the setting is rewritten with its hash;
//  - a setting that cannot be read as either (PWD not a text, an incomplete hash, a file that is
//    not a readable text file): damaged, no password opens the program; the file is left as it
//    is for the administrator.
// Throws with a clear text when the setting is damaged or cannot be written; `password` then
// already holds what was read (a write failure never leaves it empty).
void readStoredPassword(StoredPassword& password);
