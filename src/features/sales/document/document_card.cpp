/*
 * Builds the widget tree that shows one sales document as a card. documentCard stacks the parts
 * from top to bottom, and file-local helpers create the larger ones: brand header, customer and
 * facts, lines, totals. Each helper parents its widgets under the card, so deleting the card frees
 * them all. Labels are filled once from the order and the settings, so a changed order needs a new
 * card.
 */
#include "features/sales/document/document_card.h"

#include "features/sales/document/document_actions.h"
#include "features/sales/document/document_content.h"
#include "features/sales/document/number_text.h"

#include "core/format.h"
#include "services/settings/business_settings.h"
#include "shared/ui/labels.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

const QString kDash = QStringLiteral("\u2014");

// Sets a dynamic "brand" property, which a Qt style sheet can select on.
QLabel *brandLabel(const QString &text, QWidget *parent, const QString &name)
{
    QLabel *l = ui::label(text, ui::TextRole::title, parent, name);
    l->setProperty("brand", true);
    return l;
}

QWidget *brandHeader(const BusinessSettings &s, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    QPixmap logo;
    // The picture is left out when there is no logo, when its text does not decode, or when the
    // bytes are not an image Qt can load; the shop name then starts at the left edge.
    if (s.logoData && logo.loadFromData(logoBytes(*s.logoData))) {
        auto *picture = new QLabel(header);
        picture->setObjectName(QStringLiteral("documentLogo"));
        // Fits the logo into 160 by 64 without distortion: 320 by 64 becomes 160 by 32, and a
        // small 40 by 32 grows to 80 by 64.
        picture->setPixmap(logo.scaled(160, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(picture);
    }
    auto *column = new QVBoxLayout;
    column->addWidget(brandLabel(s.shopName, header, QStringLiteral("documentShopName")));
    QStringList items;
    // The phone gets its prefix only when it is set; otherwise a bare "Tel: " would pass the
    // emptiness test and be shown. Joining only the filled items avoids stray bullets.
    for (const QString &item :
         {s.addressLine, s.city, s.phone.isEmpty() ? QString() : QObject::tr("Tel: ") + s.phone, s.email,
          s.website})
        if (!item.isEmpty())
            items << item;
    if (!items.isEmpty())
        column->addWidget(ui::wrappedLabel(items.join(QStringLiteral("  \u2022  ")), ui::TextRole::caption,
                                           header, QStringLiteral("documentShopLine")));
    row->addLayout(column, 1);
    return header;
}

QWidget *partyAndFacts(const SalesOrder &o, const BusinessSettings &s, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->addWidget(ui::label(QObject::tr("Customer"), ui::TextRole::label, box));
    left->addWidget(brandLabel(o.customer ? o.customer->name : QObject::tr("Walk-in"), box,
                               QStringLiteral("documentCustomer")));
    if (o.customer) {
        // These details are optional, and a missing value and an empty one are both skipped, so
        // neither leaves a blank row.
        for (const std::optional<QString> &line : {o.customer->address, o.customer->phone, o.customer->email})
            if (line && !line->isEmpty())
                left->addWidget(ui::label(*line, ui::TextRole::body, box));
    }
    // Takes up the spare height, keeping the customer's lines at the top when the facts beside
    // them are taller.
    left->addStretch(1);
    row->addLayout(left, 1);

    auto *facts = new QGridLayout;
    int r = 0;
    // Both cells use the same row, and r moves on only with the second one. Rows therefore follow
    // the order of the calls, and a fact that is not added leaves no gap.
    const auto fact = [&](const QString &label, const QString &value) {
        facts->addWidget(ui::label(label, ui::TextRole::helper, box), r, 0);
        QLabel *v = ui::label(value, ui::TextRole::body, box);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        facts->addWidget(v, r++, 1);
    };
    fact(QObject::tr("Invoice Date"), o.createdAt.toString(QStringLiteral("yyyy-MM-dd")));
    if (o.userName && !o.userName->isEmpty())
        fact(QObject::tr("Salesperson"), *o.userName);
    fact(QObject::tr("Payment Terms"),
         o.type == QLatin1String("LAYBY") ? QObject::tr("Instalments") : QObject::tr("Due on receipt"));
    fact(QObject::tr("Currency"), s.currency);
    row->addLayout(facts);
    return box;
}

QWidget *linesTable(const SalesOrder &o, QWidget *parent)
{
    auto *table = new QWidget(parent);
    table->setObjectName(QStringLiteral("documentLines"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const QStringList headings{QObject::tr("Product"), QObject::tr("Qty"), QObject::tr("Price"),
                               QObject::tr("Disc.%"),  QObject::tr("Tax"), QObject::tr("Amount")};
    // Relative widths, one for each heading. They add up to 116, so Product takes 40 of 116, about
    // a third of the stretch. A new column needs an entry here as well as a heading and a cell,
    // because the loop indexes this array by heading position.
    const int stretch[] = {40, 14, 16, 14, 14, 18};
    for (int c = 0; c < headings.size(); ++c) {
        QLabel *h = ui::label(headings[c], ui::TextRole::label, table);
        h->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        grid->addWidget(h, 0, c);
        grid->setColumnStretch(c, stretch[c]);
    }
    // Row 0 holds the headings.
    int r = 1;
    for (const SalesOrderLine &l : o.lines) {
        // The order must match the headings above. A discount or tax rate of 0 becomes a dash, so
        // only lines that have one show a figure. The line total is the stored one, not
        // recalculated from the other cells.
        const QStringList cells{l.description,
                                numberText(l.quantity),
                                format::fixed(l.unitPrice, 2),
                                l.discountPct == 0 ? kDash : numberText(l.discountPct),
                                l.taxRate == 0 ? kDash : numberText(l.taxRate) + u'%',
                                format::fixed(l.lineTotal, 2)};
        for (int c = 0; c < cells.size(); ++c) {
            // Only the description may wrap; the figures stay on one line.
            QLabel *cell = c == 0 ? ui::wrappedLabel(cells[c], ui::TextRole::body, table)
                                  : ui::label(cells[c], ui::TextRole::body, table);
            cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            grid->addWidget(cell, r, c);
        }
        ++r;
    }
    return table;
}

QWidget *totalsBlock(const SalesOrder &o, const BusinessSettings &s, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("documentTotals"));
    box->setMaximumWidth(280);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    // Adds one label and amount and advances the shared row counter, so the calls below set the
    // order of the block.
    const auto line = [&](const QString &label, double amount, bool bold) {
        const ui::TextRole role = bold ? ui::TextRole::title : ui::TextRole::body;
        grid->addWidget(ui::label(label, role, box), r, 0);
        QLabel *v = ui::label(s.currency + u' ' + format::fixed(amount, 2), role, box);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(v, r++, 1);
    };
    line(QObject::tr("Untaxed Amount"), o.subtotal, false);
    // Without tax this row is dropped and the rest move up: the rule lands in row 1 instead of row
    // 2.
    if (o.taxTotal > 0)
        line(QObject::tr("Tax"), o.taxTotal, false);
    auto *rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    // Spans both columns, and advances r so that Total does not land on top of it.
    grid->addWidget(rule, r++, 0, 1, 2);
    line(QObject::tr("Total"), o.total, true);
    line(QObject::tr("Paid"), o.amountPaid, false);
    line(QObject::tr("Balance Due"), balanceOf(o), true);
    return box;
}

} // namespace

// Accepts a data URI as well as bare Base64: "data:image/png;base64,QUJD" and "QUJD" both give the
// bytes "ABC".
QByteArray logoBytes(const QString &logoData)
{
    const qsizetype comma = logoData.indexOf(u',');
    const QByteArray text = (comma >= 0 ? logoData.mid(comma + 1) : logoData).toLatin1();
    // Strict decoding rejects the whole text at the first invalid character. The default mode
    // would skip such characters and return damaged bytes.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// The parent owns the returned card; with a null parent the caller has to delete it.
QWidget *documentCard(const SalesOrder &order, const BusinessSettings &settings, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("documentCard"));
    card->setProperty("card", true);
    card->setMaximumWidth(1100);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(16);
    column->addWidget(brandHeader(settings, card));
    column->addWidget(
        ui::label(documentLabel(order), ui::TextRole::subtitle, card, QStringLiteral("documentLabel")));
    column->addWidget(
        ui::label(order.orderNo, ui::TextRole::headline, card, QStringLiteral("documentNumber")));
    column->addWidget(partyAndFacts(order, settings, card));
    column->addWidget(linesTable(order, card));
    // The alignment lets the block keep its own width at the right edge instead of filling the
    // column.
    column->addWidget(totalsBlock(order, settings, card), 0, Qt::AlignRight);
    return card;
}

} // namespace tandivo::sales
