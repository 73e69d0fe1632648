/*
 * Installs a translator that answers the data layer's "ds" texts from a fixed Romanian table held
 * in code, not a loaded file.
 */
#include "texts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace {

class DataLayerTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Any other context, or a null text, gets an empty string, which Qt treats as no
        // translation from this translator.
        if (qstrcmp(context, "ds") != 0 || !sourceText)
            return QString();
        static const QHash<QByteArray, QString> romanian{
            {"The record was changed by another user", QStringLiteral("Inregistrarea a fost modificata de alt utilizator")},
            {"The record was deleted by another user", QStringLiteral("Inregistrarea a fost stearsa de alt utilizator")},
            {"Cannot connect to the database server (host %1, port %2, database %3): %4",
             QStringLiteral("Conectarea la serverul de baze de date a esuat (gazda %1, portul %2, baza de date %3): %4")},
            {"The connection \"%1\" cannot be read: %2", QStringLiteral("Conexiunea \"%1\" nu poate fi citita: %2")},
            {"The connection option %1 cannot contain ';'", QStringLiteral("Optiunea de conexiune %1 nu poate contine ';'")},
            {"out of memory", QStringLiteral("memorie insuficienta")},
        };
        // The lookup uses the exact English source text; a text missing from the table gets an
        // empty string.
        return romanian.value(QByteArray(sourceText));
    }
    // No file is loaded, so the base class would report empty; this marks the table as holding
    // texts.
    bool isEmpty() const override { return false; }
};

} // namespace

void installDataLayerTexts()
{
    static DataLayerTexts* texts = nullptr;
    // The static pointer keeps this to one install. A call made before the application exists
    // installs nothing, and a later call can still install.
    if (texts || !QCoreApplication::instance())
        return;
    texts = new DataLayerTexts;
    // It is parented to the application, so it is deleted with it.
    texts->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(texts);
}
