#pragma once

#include <QString>
#include <QVariant>

namespace dw {

// The refusal an editor last told the user of: what the editor held and the message. The same
// text refused with the same message is told once, however often the editor is left or the
// record saved; another text, or the same one after a value was taken, is told again.
class ToldRefusal {
public:
    // Whether this refusal was told already; when not, it counts as told from now on.
    bool alreadyTold(const QVariant& held, const QString& message)
    {
        if (m_told && held == m_held && message == m_message)
            return true;
        m_told = true;
        m_held = held;
        m_message = message;
        return false;
    }
    void forget() { m_told = false; }

private:
    bool m_told = false;
    QVariant m_held;
    QString m_message;
};

} // namespace dw
