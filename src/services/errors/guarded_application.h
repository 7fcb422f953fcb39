#pragma once

// The application object: a QApplication whose notify() catches exceptions
// that escape event handlers and passes them to the framework-error handler
// (framework_errors.h) instead of letting them end the process. `where` is
// the Qt module of the receiver: "QtWidgets" for widgets, "QtGui" for
// windows and the GUI application, "QtCore" for every other object. Errors
// caught on other threads are handed over on the application's thread.

#include <QApplication>

namespace tandivo {

class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The Qt module that `receiver` belongs to, as named above.
    static QString moduleOf(const QObject *receiver);
};

} // namespace tandivo
