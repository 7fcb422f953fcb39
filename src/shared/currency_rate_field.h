#pragma once

// In which currency a document is priced and, for a foreign one, how many
// units of the business currency one unit of it is worth: a drop-down of
// codes and, beside it for a foreign currency, a rate box. It keeps no
// document data: every change goes to `onChanged`, and the owner stores it
// and hands it back with setValue().
//
//     auto *field = new CurrencyRateField(
//         scope.api(), [&s = scope.settings()] { return s.settings().currency; },
//         m_currency, m_rate, [this](QString code, double rate) { m_currency = code; m_rate = rate;
//                                                                  m_field->setValue(code, rate); },
//         tr("Priced in"), this);

#include "services/settings/currency_rates.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;

namespace tandivo {

class ApiClient;

class CurrencyRateField : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QString code, double rate)>;

    // `businessCurrency` is read each time the field is drawn. `rate`: units
    // of the business currency for one unit of `currency` (1 for the business
    // currency).
    CurrencyRateField(ApiClient &api, std::function<QString()> businessCurrency, QString currency,
                      double rate, OnChanged onChanged, QString label, QWidget *parent = nullptr);

    // The owner's currency and rate after a change. The rate box's text is
    // not taken from `rate`: only a pick or typing changes it.
    void setValue(QString currency, double rate);
    // The rate box shows `rate`: a rate the owner took from a record (a
    // correction's), not one the user is typing.
    void showRate(double rate);
    // Draws the field again (the business currency may have changed).
    void redraw();

    // The codes offered: the business currency, the known rates' codes in the
    // service's order, then USD, EUR, GBP, CNY; each once.
    static QStringList currencyCodes(const QString &business, const QList<CurrencyRate> &known);

    // A rate as the rate box shows it: the shortest decimal form that reads
    // back the same, with ".0" after a whole number (15 as "15.0").
    static QString rateText(double rate);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadRates();
    void picked(int index);
    void typed(const QString &text);

    CurrencyRatesService m_rates;
    std::function<QString()> m_businessCurrency;
    QString m_currency;
    OnChanged m_onChanged;
    // In the order the service listed them.
    QList<CurrencyRate> m_known;
    bool m_loadStarted = false;

    QComboBox *m_combo;
    QWidget *m_rateBox;
    QLabel *m_rateLabel;
    QLineEdit *m_rateEdit;
    QLabel *m_rateSuffix;
};

} // namespace tandivo
