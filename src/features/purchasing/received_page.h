#pragma once

// The Received stage of Goods In: the purchases the service recorded (every
// one but the orders still awaited), newest as the service gives them, each
// with its supplier, size, reference, date, total and what is still owed.
// A row opens the purchase view. When the purchases did not arrive: why,
// and "Retry".
//
// Object names: "receivedPage", "purchasesFailed", "noPurchases",
// "receiptCount", "refreshPurchases", "purchaseRow" (each row).

#include "services/purchasing/purchase_record.h"

#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class ReceivedPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReceivedPage(AppScope &scope, QWidget *parent = nullptr);

    void setPurchases(const QList<PurchaseRecord> &records, const std::optional<QString> &error);

Q_SIGNALS:
    void openRequested(tandivo::purchasing::PurchaseRecord record);
    void reloadRequested();

private:
    AppScope &m_scope;
    QVBoxLayout *m_column;
};

} // namespace tandivo::purchasing
