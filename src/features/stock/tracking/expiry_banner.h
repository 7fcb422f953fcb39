#pragma once

// The strip above the home tiles that warns of expired batches and of
// batches expiring within 30 days; it takes no room while there is nothing
// to warn of, or when the look-up failed. Loads once, when made. A tap opens
// the reports.
//
// Object names: "expiryBanner", its text "expiryBannerText".

#include "services/stock/tracking.h"

#include <QCoro/QCoroTask>

#include <QFrame>

class QLabel;

namespace tandivo {
class AppScope;
}

namespace tandivo::stock {

class ExpiryBanner : public QFrame
{
    Q_OBJECT
public:
    explicit ExpiryBanner(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    const ExpiryCounts &counts() const { return m_counts; }
    QString text() const;
    bool isLoading() const { return m_loading; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showCounts();

    AppScope &m_scope;
    QLabel *m_icon;
    QLabel *m_text;
    QLabel *m_chevron;
    ExpiryCounts m_counts;
    bool m_loading = true;
};

} // namespace tandivo::stock
