#pragma once

// The confirmed actions on one record (a booking, a month's pay run) that
// are kept because the service has not answered them yet, said in a notice
// on the screen that shows the record, until they are answered; hidden while
// there are none. It follows the store, so it goes as soon as they are
// recorded.
//
//     auto *waiting = new KeptActionsNotice(scope.syncEngine().actions(), currency, this);
//     waiting->follow(booking.id);

#include "shared/ui/notice.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

namespace tandivo {

class ActionStore;

class KeptActionsNotice : public ui::Notice
{
    Q_OBJECT
public:
    // The store must outlive the notice.
    KeptActionsNotice(ActionStore &store, QString currency, QWidget *parent = nullptr);

    // Shows what is kept on `subject` (read off the interface thread).
    void follow(QString subject);
    const QString &subject() const { return m_subject; }

private:
    QCoro::Task<> read();

    ActionStore &m_store;
    QString m_currency;
    QString m_subject;
    int m_reads = 0;
};

} // namespace tandivo
