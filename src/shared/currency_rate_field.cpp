#include "shared/currency_rate_field.h"

#include "shared/form_parts.h"

#include "data/remote/api_client.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tandivo {

namespace {

constexpr int kComboWidth = 118;
constexpr int kRateWidth = 132;
const QString kCaptionStyle = QStringLiteral("font-size: 12px; color: #49454F;");

// The rates the service lists, or none when the answer is not a list of
// objects. Entries without a code are skipped; a code listed again keeps its
// first place and takes the later rate.
std::optional<QList<std::pair<QString, double>>> ratesFrom(const std::optional<boost::json::value> &answer)
{
    const boost::json::array *list = answer ? answer->if_array() : nullptr;
    if (!list)
        return std::nullopt;
    QList<std::pair<QString, double>> rates;
    for (const boost::json::value &e : *list) {
        const boost::json::object *o = e.if_object();
        if (!o)
            return std::nullopt;
        const boost::json::value *code = json::member(*o, "code");
        if (!code)
            continue;
        const QString text = json::textForm(*code);
        const double rate = json::numberOr(*o, "rate", 0);
        auto known = std::find_if(rates.begin(), rates.end(), [&](const auto &r) { return r.first == text; });
        if (known != rates.end())
            known->second = rate;
        else
            rates.append({text, rate});
    }
    return rates;
}

} // namespace

CurrencyRateField::CurrencyRateField(ApiClient &api, std::function<QString()> businessCurrency,
                                     QString currency, double rate, OnChanged onChanged, QString label,
                                     QWidget *parent)
    : QWidget(parent), m_api(api), m_businessCurrency(std::move(businessCurrency)),
      m_currency(std::move(currency)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("currencyRateField"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto *comboColumn = new QVBoxLayout;
    comboColumn->setSpacing(2);
    comboColumn->addWidget(plainLabel(QStringLiteral("currencyLabel"), label, kCaptionStyle, this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("currency"));
    m_combo->setFixedWidth(kComboWidth);
    connect(m_combo, &QComboBox::activated, this, &CurrencyRateField::picked);
    comboColumn->addWidget(m_combo);
    row->addLayout(comboColumn);

    m_rateBox = new QWidget(this);
    m_rateBox->setObjectName(QStringLiteral("rateBox"));
    m_rateBox->setFixedWidth(kRateWidth);
    auto *rateColumn = new QVBoxLayout(m_rateBox);
    rateColumn->setContentsMargins(0, 0, 0, 0);
    rateColumn->setSpacing(2);
    m_rateLabel = plainLabel(QStringLiteral("rateLabel"), QString(), kCaptionStyle, m_rateBox);
    rateColumn->addWidget(m_rateLabel);
    auto *editRow = new QHBoxLayout;
    editRow->setSpacing(4);
    m_rateEdit = new QLineEdit(m_rateBox);
    m_rateEdit->setObjectName(QStringLiteral("rate"));
    m_rateEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_rateEdit->setText(rate == 1 ? QString() : rateText(rate));
    m_rateLabel->setBuddy(m_rateEdit);
    connect(m_rateEdit, &QLineEdit::textEdited, this, &CurrencyRateField::typed);
    editRow->addWidget(m_rateEdit, 1);
    m_rateSuffix =
        plainLabel(QStringLiteral("rateSuffix"), QString(), QStringLiteral("color: #49454F;"), m_rateBox);
    editRow->addWidget(m_rateSuffix);
    rateColumn->addLayout(editRow);
    row->addWidget(m_rateBox);

    redraw();
}

void CurrencyRateField::setValue(QString currency, double /*rate*/)
{
    m_currency = std::move(currency);
    redraw();
}

QStringList CurrencyRateField::currencyCodes(const QString &business,
                                             const QList<std::pair<QString, double>> &known)
{
    QStringList codes{business};
    for (const auto &[code, rate] : known)
        codes.append(code);
    codes << QStringLiteral("USD") << QStringLiteral("EUR") << QStringLiteral("GBP") << QStringLiteral("CNY");
    codes.removeDuplicates(); // keeps each first place
    return codes;
}

void CurrencyRateField::redraw()
{
    const QString business = m_businessCurrency();
    const QStringList codes = currencyCodes(business, m_known);
    m_combo->clear();
    m_combo->addItems(codes);
    m_combo->setCurrentIndex(
        std::max(0, int(codes.indexOf(codes.contains(m_currency) ? m_currency : business))));

    m_rateBox->setVisible(m_currency != business);
    m_rateLabel->setText(QStringLiteral("1 ") + m_currency + QStringLiteral(" ="));
    m_rateSuffix->setText(business);
}

QString CurrencyRateField::rateText(double rate)
{
    return QString::fromStdString(json::formatDouble(rate));
}

void CurrencyRateField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loadStarted) {
        m_loadStarted = true;
        startDetached(loadRates());
    }
}

QCoro::Task<> CurrencyRateField::loadRates()
{
    QPointer<CurrencyRateField> self(this);
    std::optional<QList<std::pair<QString, double>>> rates;
    try {
        rates = ratesFrom(co_await m_api.get(QStringLiteral("/settings/rates")));
    } catch (...) {
        // No rates: the list holds the business currency and the fixed codes.
    }
    if (!self || !rates)
        co_return;
    m_known = std::move(*rates);
    redraw();
}

void CurrencyRateField::picked(int index)
{
    const QString code = m_combo->itemText(index);
    if (code == m_businessCurrency()) {
        m_rateEdit->clear();
        m_onChanged(code, 1);
        return;
    }
    const auto known =
        std::find_if(m_known.cbegin(), m_known.cend(), [&](const auto &r) { return r.first == code; });
    const double rate = known != m_known.cend() ? known->second : 0;
    m_rateEdit->setText(rate > 0 ? rateText(rate) : QString());
    m_onChanged(code, rate);
}

void CurrencyRateField::typed(const QString &text)
{
    m_onChanged(m_currency, decimalOrZero(text));
}

} // namespace tandivo
