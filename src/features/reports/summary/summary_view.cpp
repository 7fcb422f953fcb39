/*
 * Lays out one day's figures as static widgets. The SummaryView constructor walks the answer once
 * from top to bottom: a tinted headline card, then the best sellers, then the restock list. Small
 * helpers build the repeated parts, and the text functions turn raw doubles into the words shown,
 * so rounding to whole numbers sits there and not in the layout. The view keeps nothing of the
 * answer, so a later one needs a new view.
 */
#include "features/reports/summary/summary_view.h"

#include "core/format.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tandivo::reports {

namespace {

// A one-line label that cuts its text with an ellipsis to the width it gets;
// the whole text stays its tool tip.
class ElidedLabel : public QLabel
{
public:
    // The whole text is held in m_full because the label's own text is replaced by the cut one on
    // each resize. The accessible name is set from the whole text too, so a screen reader gets it
    // uncut.
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        // Plain text, since QLabel's automatic detection could otherwise take a name holding tags
        // for rich text.
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setAccessibleName(text);
        setMinimumWidth(40);
        // Ignored lets the layout make the label narrower than its text, down to the minimum of
        // 40; otherwise a long name would widen the whole row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from m_full and not from text(), so a label that shrank and then widened gets its
        // letters back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

QLabel *glyphLabel(Glyph glyph, ui::ColorRole colour, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(icons::icon(glyph, 22, ui::color(colour)).pixmap(22, 22));
    return l;
}

QWidget *stat(const QString &name, const QString &label, const QString &value, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    c->addWidget(ui::label(label, ui::TextRole::caption, box));
    QLabel *v = ui::label(value, ui::TextRole::title, box, name + QStringLiteral("Value"));
    ui::setEmphasis(v, true);
    c->addWidget(v);
    return box;
}

// A compact row: an icon, a name over a detail line, and an amount at the right.
QWidget *row(const QString &name, Glyph glyph, ui::ColorRole colour, const QString &title, const QString &detail,
             const QString &amount, QWidget *parent)
{
    auto *r = new QWidget(parent);
    r->setObjectName(name);
    auto *line = new QHBoxLayout(r);
    line->setContentsMargins(0, 4, 0, 4);
    line->addWidget(glyphLabel(glyph, colour, r));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLabel = new ElidedLabel(title, r);
    titleLabel->setObjectName(QStringLiteral("rowName"));
    ui::setTextRole(titleLabel, ui::TextRole::body);
    texts->addWidget(titleLabel);
    texts->addWidget(ui::label(detail, ui::TextRole::helper, r, QStringLiteral("rowDetail")));
    // The stretch gives the texts all the spare width, which keeps the amount at the right edge
    // and leaves the name as much room as there is.
    line->addLayout(texts, 1);
    QLabel *right = ui::label(amount, ui::TextRole::body, r, QStringLiteral("rowAmount"));
    // An empty amount hides its label, as for a restock item without a reorder quantity; the label
    // still exists for a search by name.
    right->setVisible(!amount.isEmpty());
    line->addWidget(right);
    return r;
}

QLabel *heading(const QString &text, QWidget *parent, const QString &name)
{
    QLabel *l = ui::label(text, ui::TextRole::body, parent, name);
    ui::setEmphasis(l, true);
    return l;
}

} // namespace

// A small negative such as -0.4 rounds to -0.0, which compares equal to 0 and is replaced by plain
// 0.0, so no minus sign can reach the formatted text.
QString wholeText(double x)
{
    const double whole = std::round(x);
    return format::grouped(whole == 0 ? 0.0 : whole, 0);
}

// The sales count is cut, not rounded, and the singular is chosen from the cut number: 1.9 orders
// read "1 sale". Items go through wholeText instead, so 2.6 items read "3 items".
QString salesAndItemsText(const DailySummary &day)
{
    const qint64 sales = qint64(std::trunc(day.orders));
    return QObject::tr("%1 sale%2 \u00b7 %3 items")
        .arg(sales)
        .arg(sales == 1 ? QString() : QStringLiteral("s"))
        .arg(wholeText(day.itemsSold));
}

// Being out of stock replaces the count and the minimum, but today's sales are still added behind
// it: "OUT OF STOCK · 4 sold today". With nothing sold the tail is left out.
QString restockDetailText(const SummaryRestock &item)
{
    QString text = item.outOfStock()
                       ? QObject::tr("OUT OF STOCK")
                       : QObject::tr("%1 left (min %2)").arg(wholeText(item.onHand), wholeText(item.minLevel));
    if (item.soldToday > 0)
        text += QObject::tr(" \u00b7 %1 sold today").arg(wholeText(item.soldToday));
    return text;
}

SummaryView::SummaryView(const DailySummary &day, const QString &currency, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryBody"));
    // Holds the currency by reference, which is enough because the lambda is used only while the
    // constructor runs. Don't hand it to a widget or a connection that outlives this call.
    const auto money = [&currency](double x) { return format::signedMoney(currency, x); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);

    auto *headline = new QFrame(this);
    headline->setObjectName(QStringLiteral("summaryHeadline"));
    ui::setTint(headline, ui::ColorRole::primary);
    auto *card = new QVBoxLayout(headline);
    card->setContentsMargins(20, 16, 20, 16);
    card->setSpacing(4);
    card->addWidget(ui::label(day.date, ui::TextRole::caption, headline, QStringLiteral("summaryDate")));
    QLabel *revenue = ui::label(money(day.revenue), ui::TextRole::figure, headline, QStringLiteral("summaryRevenue"));
    ui::setEmphasis(revenue, true);
    card->addWidget(revenue);
    card->addWidget(ui::label(salesAndItemsText(day), ui::TextRole::body, headline, QStringLiteral("summaryCounts")));
    auto *rule = new QFrame(headline);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    card->addWidget(rule);
    auto *stats = new QHBoxLayout;
    stats->setSpacing(32);
    stats->addWidget(stat(QStringLiteral("statGrossProfit"), tr("Gross profit"), money(day.grossProfit), headline));
    // The margin is already in percent and isn't multiplied here: 32.5 reads "33%".
    stats->addWidget(stat(QStringLiteral("statMargin"), tr("Margin"), wholeText(day.margin) + QStringLiteral("%"),
                          headline));
    if (day.refunds > 0)
        stats->addWidget(stat(QStringLiteral("statRefunds"), tr("Refunds"), money(day.refunds), headline));
    // Takes the spare width after the last stat, so the stats stay together at the left whether or
    // not refunds are among them.
    stats->addStretch(1);
    card->addLayout(stats);
    if (day.linesWithoutCost > 0) {
        QLabel *warning = ui::wrappedLabel(
            tr("%1 line(s) had no cost price, so profit reads high.").arg(format::shortestDecimal(day.linesWithoutCost)),
            ui::TextRole::caption, headline, QStringLiteral("noCostWarning"));
        ui::setTextColour(warning, ui::ColorRole::onWarningContainer);
        card->addWidget(warning);
    }
    column->addWidget(headline);

    if (!day.top.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(heading(tr("Best sellers today"), this, QStringLiteral("bestSellersHeading")));
        for (const SummarySeller &s : day.top)
            column->addWidget(row(QStringLiteral("sellerRow"), Glyph::trendingUp, ui::ColorRole::success, s.name,
                                  tr("%1 sold").arg(wholeText(s.qty)), money(s.revenue), this));
    }

    column->addSpacing(8);
    auto *restockHead = new QHBoxLayout;
    restockHead->addWidget(heading(tr("Needs restocking"), this, QStringLiteral("restockHeading")));
    restockHead->addStretch(1);
    // The number beside the heading comes from the answer's own total, not from the length of the
    // list below, so the two are free to differ.
    if (day.restockTotal > 0) {
        QLabel *total = heading(format::shortestDecimal(day.restockTotal), this, QStringLiteral("restockTotal"));
        ui::setTextColour(total, ui::ColorRole::warning);
        restockHead->addWidget(total);
    }
    column->addLayout(restockHead);
    // Unlike the best sellers, whose heading goes when there are none, this section keeps its
    // heading and says that the list is empty.
    if (day.restock.isEmpty()) {
        column->addWidget(ui::label(tr("Nothing needs restocking."), ui::TextRole::helper, this,
                                    QStringLiteral("restockNone")));
    } else {
        for (const SummaryRestock &item : day.restock) {
            const bool out = item.outOfStock();
            column->addWidget(row(QStringLiteral("restockRow"), out ? Glyph::errorOutline : Glyph::warningAmber,
                                  out ? ui::ColorRole::error : ui::ColorRole::warning, item.name,
                                  restockDetailText(item),
                                  item.reorderQty > 0 ? tr("order %1").arg(wholeText(item.reorderQty)) : QString(),
                                  this));
        }
    }
    // Takes up the height left over, so short sections stay at the top instead of spreading out.
    column->addStretch(1);
}

} // namespace tandivo::reports
