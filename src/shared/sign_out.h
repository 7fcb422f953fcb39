#pragma once

// Signing out from a log-out button. When something recorded here has not
// reached the service yet (documents waiting in the outbox, or the user's
// confirmed actions kept for a lost answer) the user is asked first: the
// kept actions go out only once the same user signs in again.
//
//     connect(logout, &QToolButton::clicked, bar, [bar, &scope] { startDetached(signOutAsking(bar, scope));
//     });

#include <QCoro/QCoroTask>

#include <QString>

class QWidget;

namespace tandivo {

class AppScope;

QCoro::Task<> signOutAsking(QWidget *context, AppScope &scope);

// The question's text when `waiting` things have not reached the service.
QString signOutWaitingText(qint64 waiting);

} // namespace tandivo
