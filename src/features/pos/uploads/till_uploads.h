#pragma once

// The till's sales waiting for upload, as its bar's chip shows them: what
// waits is uploaded once when the till opens and counted (again after each
// sale, and when the sync loop parks one); a press on the chip uploads what
// waits, runs a pass of the sync loop and tells the outcome. The counts stay
// as they were when a count fails.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

class TillUploads : public QObject
{
    Q_OBJECT
public:
    // `till`: the till screen (the parent), where the outcome shows.
    TillUploads(AppScope &scope, QWidget *till);

    // Uploads what waits, then counts.
    void start();
    // Counts again.
    void refresh();
    // The chip's press: one upload at a time.
    void uploadNow();

    qint64 pending() const { return m_pending; }
    qint64 parked() const { return m_parked; }
    // The newest refusal of a parked sale.
    const QString &parkedReason() const { return m_parkedReason; }
    bool uploading() const { return m_uploading; }

Q_SIGNALS:
    void changed();

private:
    void followSyncLoop();
    QCoro::Task<> count();
    QCoro::Task<> retry();
    QCoro::Task<> upload();

    AppScope &m_scope;
    QPointer<QWidget> m_till;
    qint64 m_pending = 0;
    qint64 m_parked = 0;
    QString m_parkedReason;
    bool m_uploading = false;
};

} // namespace tandivo::pos
