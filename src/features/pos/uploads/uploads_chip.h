#pragma once

// The till's pending-uploads chip: offline, the offline-cloud icon on light
// orange with "Offline" or "Offline · 3 waiting"; online with sales waiting,
// the sync-problem icon with "3 pending sync". Absent online with nothing
// waiting.

#include <QAbstractButton>

namespace tandivo::pos {

class UploadsChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit UploadsChip(QWidget *parent = nullptr);

    // Shows, hides and words the chip for the connection and the counts.
    void setState(bool online, qint64 waiting, qint64 failed = 0, const QString &failedReason = QString());

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_online = true;
};

} // namespace tandivo::pos
