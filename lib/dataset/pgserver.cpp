/*
 * Wraps libpq for three steps of opening a connection: reading a conninfo string into key and
 * value options, a trial login that reports where the connection went, and writing options in the
 * form Qt's PostgreSQL driver takes. Options from parseOptions are the input of the other two.
 * tryLogin opens and closes its own connection on each call. Failures become ds::Error, or a
 * ServerConnectionError carrying the resolved address.
 */
#include "pgserver.h"

#include <libpq-fe.h>

#include <vector>

namespace ds::pg {

namespace {

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// These strings belong to the connection, so they are copied into QStrings while it is still open.
ServerAddress addressOf(PGconn* conn)
{
    ServerAddress a;
    a.host = text(PQhost(conn));
    a.port = text(PQport(conn));
    a.database = text(PQdb(conn));
    a.user = text(PQuser(conn));
    return a;
}

} // namespace

Options parseOptions(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    // On failure libpq may hand back a message that must be freed with PQfreemem; without a
    // message the cause is taken to be lack of memory.
    if (!parsed) {
        const QString why = error ? text(error).trimmed() : QCoreApplication::translate("ds", "out of memory");
        PQfreemem(error);
        throw Error(QCoreApplication::translate("ds", "The connection \"%1\" cannot be read: %2").arg(conninfo, why));
    }
    Options options;
    // The returned array ends at an entry with a null keyword; options left unset or empty are
    // skipped, so only values actually given are kept.
    for (PQconninfoOption* o = parsed; o->keyword; ++o)
        if (o->val && *o->val)
            options.append({text(o->keyword), text(o->val)});
    PQconninfoFree(parsed);
    return options;
}

ServerAddress tryLogin(const Options& options, const QString& password)
{
    // storage keeps the UTF-8 bytes alive while libpq reads them; the pointers are collected only
    // after storage has stopped growing.
    std::vector<QByteArray> storage;
    Options all = options;
    // An empty password is not passed at all.
    if (!password.isEmpty())
        all.append({QStringLiteral("password"), password});
    all.append({QStringLiteral("connect_timeout"), QStringLiteral("10")});
    for (const auto& [key, value] : all) {
        storage.push_back(key.toUtf8());
        storage.push_back(value.toUtf8());
    }
    std::vector<const char*> keys, values;
    for (std::size_t i = 0; i < storage.size(); i += 2) {
        keys.push_back(storage[i].constData());
        values.push_back(storage[i + 1].constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // An expand_dbname of 0 makes libpq take a dbname value literally rather than as a further
    // connection string.
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!conn)
        throw Error(QCoreApplication::translate("ds", "out of memory"));
    // The address is read before the status check, so a failed login reports it too.
    const ServerAddress address = addressOf(conn);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = text(PQerrorMessage(conn)).trimmed();
        // This tells the caller whether asking the user for a password and retrying could help.
        const bool needsPassword = PQconnectionNeedsPassword(conn) != 0;
        PQfinish(conn);
        throw ServerConnectionError(address, why, needsPassword);
    }
    PQfinish(conn);
    return address;
}

QString driverOptions(const Options& options)
{
    // Qt's driver passes these to libpq as they are, after turning every ';' into a blank.
    QStringList parts;
    for (const auto& [key, value] : options) {
        if (value.contains(QLatin1Char(';')))
            throw Error(QCoreApplication::translate("ds", "The connection option %1 cannot contain ';'").arg(key));
        QString v = value;
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('\''), QLatin1String("\\'"));
        parts << key + QStringLiteral("='") + v + QLatin1Char('\'');
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace ds::pg
