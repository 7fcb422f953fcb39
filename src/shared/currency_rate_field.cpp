/*
 * Lets the user choose a document's currency and type its rate, and reports both through the
 * owner's callback. A pick or an edit only calls m_onChanged; m_currency changes when the owner
 * answers with setValue(), which also redraws. redraw() rebuilds the drop-down from the business
 * currency, the rates loaded after the first show, and four fixed codes. The rate text is left
 * alone by redraw() and has its own writers: picked(), showRate() and the user.
 */
#include "shared/currency_rate_field.h"

#include "shared/ui/combo.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/number_text.h"

#include "core/async.h"
#include "core/json_writer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo {

namespace {

// The rate box is empty for the business currency's 1 and for a rate not
// yet entered (0), never a figure the user did not type.
QString shownRate(double rate)
{
    // Written as !(rate > 0) so that NaN counts as not entered too, along with zero and negative
    // figures.
    return rate == 1 || !(rate > 0) ? QString() : CurrencyRateField::rateText(rate);
}

constexpr int kComboWidth = 118;
constexpr int kRateWidth = 132;

} // namespace

CurrencyRateField::CurrencyRateField(ApiClient &api, std::function<QString()> businessCurrency,
                                     QString currency, double rate, OnChanged onChanged, QString label,
                                     QWidget *parent)
    : QWidget(parent), m_rates(api), m_businessCurrency(std::move(businessCurrency)),
      m_currency(std::move(currency)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("currencyRateField"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto *comboColumn = new QVBoxLayout;
    comboColumn->setSpacing(2);
    QLabel *caption = ui::label(label, ui::TextRole::caption, this, QStringLiteral("currencyLabel"));
    comboColumn->addWidget(caption);
    m_combo = ui::comboBox(QStringLiteral("currency"), ui::ComboWidth::content, this);
    m_combo->setFixedWidth(kComboWidth);
    caption->setBuddy(m_combo);
    // activated comes only from a choice by the user, so the clear and refill in redraw() never
    // end up in picked().
    connect(m_combo, &QComboBox::activated, this, &CurrencyRateField::picked);
    comboColumn->addWidget(m_combo);
    row->addLayout(comboColumn);

    m_rateBox = new QWidget(this);
    m_rateBox->setObjectName(QStringLiteral("rateBox"));
    m_rateBox->setFixedWidth(kRateWidth);
    auto *rateColumn = new QVBoxLayout(m_rateBox);
    rateColumn->setContentsMargins(0, 0, 0, 0);
    rateColumn->setSpacing(2);
    m_rateLabel = ui::label(QString(), ui::TextRole::caption, m_rateBox, QStringLiteral("rateLabel"));
    rateColumn->addWidget(m_rateLabel);
    auto *editRow = new QHBoxLayout;
    editRow->setSpacing(4);
    m_rateEdit = new QLineEdit(m_rateBox);
    m_rateEdit->setObjectName(QStringLiteral("rate"));
    m_rateEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_rateEdit->setText(shownRate(rate));
    m_rateLabel->setBuddy(m_rateEdit);
    // textEdited is not sent for setText(), so a rate written by picked() or showRate() is not
    // reported back as typing.
    connect(m_rateEdit, &QLineEdit::textEdited, this, &CurrencyRateField::typed);
    editRow->addWidget(m_rateEdit, 1);
    m_rateSuffix = ui::label(QString(), ui::TextRole::label, m_rateBox, QStringLiteral("rateSuffix"));
    editRow->addWidget(m_rateSuffix);
    rateColumn->addLayout(editRow);
    row->addWidget(m_rateBox);

    // Comes last because it fills widgets made above: the codes, the rate label, the suffix and
    // whether the rate box shows.
    redraw();
}

// The rate is left unused so that an owner who calls this from onChanged does not rewrite the box
// under the user's cursor: "15" would turn into "15.0" in the middle of typing.
void CurrencyRateField::setValue(QString currency, double /*rate*/)
{
    m_currency = std::move(currency);
    redraw();
}

void CurrencyRateField::showRate(double rate)
{
    m_rateEdit->setText(shownRate(rate));
}

QStringList CurrencyRateField::currencyCodes(const QString &business, const QList<CurrencyRate> &known)
{
    QStringList codes{business};
    for (const CurrencyRate &r : known)
        codes.append(r.code);
    codes << QStringLiteral("USD") << QStringLiteral("EUR") << QStringLiteral("GBP") << QStringLiteral("CNY");
    // With EUR as the business currency and a known rate for USD, the list is EUR, USD, GBP, CNY.
    codes.removeDuplicates(); // keeps each first place
    return codes;
}

void CurrencyRateField::redraw()
{
    const QString business = m_businessCurrency();
    const QStringList codes = currencyCodes(business, m_known);
    m_combo->clear();
    m_combo->addItems(codes);
    // A code that is not in the list yet shows as the business currency, but m_currency keeps it,
    // so the redraw after the rates arrive can select it.
    m_combo->setCurrentIndex(
        std::max(0, int(codes.indexOf(codes.contains(m_currency) ? m_currency : business))));

    m_rateBox->setVisible(m_currency != business);
    //: One unit of a foreign currency equals (the rate box follows).
    m_rateLabel->setText(tr("1 %1 =").arg(m_currency));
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
        // Set before the load starts and never reset: showing the widget again sends no second
        // request, even when the first one failed.
        m_loadStarted = true;
        startDetached(loadRates());
    }
}

QCoro::Task<> CurrencyRateField::loadRates()
{
    // A failure leaves the business currency and the fixed codes.
    QCoro::Task<QList<CurrencyRate>> request = m_rates.list();
    std::optional<QList<CurrencyRate>> rates =
        co_await ui::guarded(this, std::move(request), ui::OnFailure::silent());
    if (!rates)
        co_return;
    m_known = std::move(*rates);
    redraw();
}

// Reports the picked code with its known rate, or with 0 and an empty box when no rate is known,
// which leaves the figure for the user to type. m_currency is not touched here; the owner's
// setValue() does that.
void CurrencyRateField::picked(int index)
{
    const QString code = m_combo->itemText(index);
    if (code == m_businessCurrency()) {
        m_rateEdit->clear();
        m_onChanged(code, 1);
        return;
    }
    const auto known =
        std::find_if(m_known.cbegin(), m_known.cend(), [&](const CurrencyRate &r) { return r.code == code; });
    const double rate = known != m_known.cend() ? known->rate : 0;
    m_rateEdit->setText(rate > 0 ? rateText(rate) : QString());
    m_onChanged(code, rate);
}

void CurrencyRateField::typed(const QString &text)
{
    // Reports under m_currency and not the drop-down's text, so after a pick the owner must have
    // called setValue() before typing is credited to the new currency.
    m_onChanged(m_currency, ui::decimalOrZero(text));
}

} // namespace tandivo
