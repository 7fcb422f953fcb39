/*
 * Shows one row for each price tier of a product whose cost moved, with the old price and markup
 * beside an editable new price. Construction runs from the frame through tierList to tierRow,
 * which records each price field and markup label under its tier's position. Typing in a field
 * calls showMarkup with that position, so the two widget lists and the tiers in m_repricing must
 * stay in the same order. Nothing is stored while typing: chosen reads the fields when called, so
 * the dialog must still exist then.
 */
#include "features/purchasing/goods_receipt/reprice_dialog.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::purchasing {

RepriceDialog::RepriceDialog(QWidget *parent, const QString &productName, Repricing repricing,
                             const QString &currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("repriceDialog"),
                               .title = tr("Prices for %1").arg(format::isolated(productName)),
                               .width = ui::DialogWidth::wide}),
      m_repricing(std::move(repricing))
{
    titleLabel()->setTextFormat(Qt::PlainText);
    // The braced list is evaluated left to right, and its tierList call is what fills m_prices, so
    // focusing the first field has to come after it. The costs come from m_repricing because the
    // parameter has been moved from by now.
    ui::VBox{ui::wrappedLabel(costMovedNote(m_repricing.oldCost, m_repricing.newCost, currency),
                              ui::TextRole::helper, this, QStringLiteral("repriceNote")),
             tierList(currency),
             ui::wrappedLabel(tr("Percentages are the markup over the new cost of %1.")
                                  .arg(format::money(currency, m_repricing.newCost)),
                              ui::TextRole::helper, this, QStringLiteral("repriceFoot"))}
        .fill(body());
    addDismissButton(QStringLiteral("cancelReprice"), tr("Cancel"));
    addConfirmButton(QStringLiteral("useTierPrices"), tr("Use these"));
    if (!m_prices.isEmpty())
        m_prices.first()->setFocus();
}

QWidget *RepriceDialog::tierList(const QString &currency)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_repricing.tiers.size(); ++i)
        column->addWidget(tierRow(i, content, currency));
    scroll->setWidget(content);
    // Measured after the rows are added, since the size hint comes from them. A hint of 120 gives
    // a minimum of 128; a hint of 500 is held to 300 and the rest scrolls.
    scroll->setMinimumHeight(std::min(300, content->sizeHint().height() + 8));
    return scroll;
}

// Has to be called for tiers 0, 1, 2 and so on in turn, because the appends below give the widgets
// their index.
QWidget *RepriceDialog::tierRow(int tier, QWidget *parent, const QString &currency)
{
    const TierOffer &t = m_repricing.tiers.at(tier);
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("tierRow"));
    QLabel *name = ui::label(t.name, ui::TextRole::body, row);
    name->setTextFormat(Qt::PlainText);
    // Where no markup can be worked out for the old price and cost, a dash stands in for it.
    const QString was = markup(t.oldPrice, m_repricing.oldCost) ? markupText(t.oldPrice, m_repricing.oldCost)
                                                                : QStringLiteral("-");
    QLabel *sold = ui::label(tr("was %1 · %2").arg(format::money(currency, t.oldPrice), was),
                             ui::TextRole::caption, row, QStringLiteral("tierWas"));
    auto *price = new QLineEdit(format::fixed(t.start), row);
    price->setObjectName(QStringLiteral("tierPrice"));
    price->setAlignment(Qt::AlignRight);
    price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    price->setFixedWidth(110);
    price->setAccessibleName(t.name);
    QLabel *live = ui::label(QString(), ui::TextRole::success, row, QStringLiteral("tierMarkup"));
    live->setMinimumWidth(56);
    ui::HBox{ui::stretched(name, 1), sold, price, live}.attachTo(row);
    m_prices.append(price);
    m_markups.append(live);
    connect(price, &QLineEdit::textChanged, this, [this, tier] { showMarkup(tier); });
    // The field got its text before the signal was connected, so the first markup is shown by
    // hand. It must follow both appends, as showMarkup looks the widgets up by index.
    showMarkup(tier);
    return row;
}

void RepriceDialog::showMarkup(int tier)
{
    QLabel *live = m_markups.at(tier);
    const double cost = m_repricing.newCost;
    // Written as a negated comparison so that a cost that is not a number also clears the label,
    // along with zero and negative costs.
    if (!(cost > 0)) {
        live->clear();
        return;
    }
    const double price = json::parseDecimal(m_prices.at(tier)->text().trimmed().toStdString()).value_or(0);
    // Text that cannot be read counts as a price of 0. With a new cost of 50, a price of 40 lies
    // below cost, so the markup is negative and the label turns to the error role with emphasis.
    const double m = markup(price, cost).value_or(0);
    live->setText(QStringLiteral("  ") + markupText(price, cost));
    ui::setTextRole(live, m < 0 ? ui::TextRole::error : ui::TextRole::success);
    ui::setEmphasis(live, m < 0);
}

// Passes the raw texts in tier order, one for each tier, so that they can be matched to the tiers
// by position.
QList<std::pair<QString, double>> RepriceDialog::chosen() const
{
    QStringList typed;
    for (QLineEdit *e : m_prices)
        typed << e->text();
    return chosenTierPrices(m_repricing.tiers, typed);
}

} // namespace tandivo::purchasing
