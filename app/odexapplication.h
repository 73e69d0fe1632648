#pragma once

#include <QApplication>

// The application object: every event is delivered through runGuarded(), so an error that an
// event handler does not handle is shown and the event loop goes on.
class OdexApplication : public QApplication {
    Q_OBJECT
public:
    OdexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
