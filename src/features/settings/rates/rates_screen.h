#pragma once

// The foreign currencies the business deals in, each with what one unit is
// worth in the business currency: listed, added, changed and removed.

#include "services/settings/exchange_rates.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;

namespace tandivo {
class AppScope;
namespace ui {
class RecordActionsPage;
}
} // namespace tandivo

namespace tandivo::settings {

class RatesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RatesScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QString base() const;
    QCoro::Task<> edit(std::optional<ExchangeRateRow> row);
    QCoro::Task<> remove(QString code);

    AppScope &m_scope;
    ExchangeRatesService m_rates;
    ui::RecordActionsPage *m_page;
    ui::RecordModel<ExchangeRateRow> *m_model;
    QLabel *m_explained;
};

} // namespace tandivo::settings
