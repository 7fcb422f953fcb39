#include "features/purchasing/goods_receipt/reprice_dialog.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

RepriceDialog::RepriceDialog(QWidget *parent, const QString &productName, Repricing repricing,
                             const QString &currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("repriceDialog"),
                               .title = tr("Prices for %1").arg(format::isolated(productName)),
                               .width = ui::DialogWidth::wide}),
      m_repricing(std::move(repricing))
{
    titleLabel()->setTextFormat(Qt::PlainText);
    body()->addWidget(ui::wrappedLabel(costMovedNote(m_repricing.oldCost, m_repricing.newCost, currency),
                                       ui::TextRole::helper, this, QStringLiteral("repriceNote")));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_repricing.tiers.size(); ++i) {
        const TierOffer &t = m_repricing.tiers.at(i);
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("tierRow"));
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        QLabel *name = ui::label(t.name, ui::TextRole::body, row);
        name->setTextFormat(Qt::PlainText);
        l->addWidget(name, 1);
        const QString was = markup(t.oldPrice, m_repricing.oldCost) ? markupText(t.oldPrice, m_repricing.oldCost)
                                                                      : QStringLiteral("-");
        l->addWidget(ui::label(tr("was %1 · %2").arg(format::money(currency, t.oldPrice), was), ui::TextRole::caption,
                               row, QStringLiteral("tierWas")));
        auto *price = new QLineEdit(format::fixed(t.start), row);
        price->setObjectName(QStringLiteral("tierPrice"));
        price->setAlignment(Qt::AlignRight);
        price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        price->setFixedWidth(110);
        price->setAccessibleName(t.name);
        l->addWidget(price);
        QLabel *live = ui::label(QString(), ui::TextRole::success, row, QStringLiteral("tierMarkup"));
        live->setMinimumWidth(56);
        l->addWidget(live);
        m_prices.append(price);
        m_markups.append(live);
        connect(price, &QLineEdit::textChanged, this, [this, i] { showMarkup(i); });
        showMarkup(i);
        column->addWidget(row);
    }
    scroll->setWidget(content);
    scroll->setMinimumHeight(std::min(300, content->sizeHint().height() + 8));
    body()->addWidget(scroll);
    body()->addWidget(ui::wrappedLabel(tr("Percentages are the markup over the new cost of %1.")
                                           .arg(format::money(currency, m_repricing.newCost)),
                                       ui::TextRole::helper, this, QStringLiteral("repriceFoot")));
    addDismissButton(QStringLiteral("cancelReprice"), tr("Cancel"));
    addConfirmButton(QStringLiteral("useTierPrices"), tr("Use these"));
    if (!m_prices.isEmpty())
        m_prices.first()->setFocus();
}

void RepriceDialog::showMarkup(int tier)
{
    QLabel *live = m_markups.at(tier);
    const double cost = m_repricing.newCost;
    if (!(cost > 0)) {
        live->clear();
        return;
    }
    const double price = json::parseDecimal(m_prices.at(tier)->text().trimmed().toStdString()).value_or(0);
    const double m = markup(price, cost).value_or(0);
    live->setText(QStringLiteral("  ") + markupText(price, cost));
    ui::setTextRole(live, m < 0 ? ui::TextRole::error : ui::TextRole::success);
    ui::setEmphasis(live, m < 0);
}

QList<std::pair<QString, double>> RepriceDialog::chosen() const
{
    QStringList typed;
    for (QLineEdit *e : m_prices)
        typed << e->text();
    return chosenTierPrices(m_repricing.tiers, typed);
}

} // namespace tandivo::purchasing
