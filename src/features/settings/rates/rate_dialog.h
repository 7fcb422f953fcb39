#pragma once

// The dialog that adds a currency or changes a rate. Save sends the rate
// while the dialog stays open: a code or rate that does not pass, or a
// refused save, is said on its failure line and what was typed stays.

#include "services/settings/exchange_rates.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QLineEdit;

namespace tandivo::settings {

class RateDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `code` none: a new currency. `base`: the business currency.
    RateDialog(QWidget *parent, ExchangeRatesService service, const QString &base,
               std::optional<QString> code = std::nullopt, std::optional<double> rate = std::nullopt);

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *rateEdit() const { return m_rate; }

private:
    std::optional<RateEntry> entry() const;

    ExchangeRatesService m_service;
    std::optional<QString> m_fixedCode;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_rate;
};

} // namespace tandivo::settings
