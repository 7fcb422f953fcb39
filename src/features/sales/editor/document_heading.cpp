/*
 * Lays out the two heading widgets from the document's type, each with one value left empty until
 * its setter is called: the shop's name in the title and the currency in the facts. The date and
 * the payment terms are fixed at construction, so they do not change while the widget lives.
 */
#include "features/sales/editor/document_heading.h"

#include "features/sales/editor/save_check.h"

#include "shared/ui/labels.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::sales {

DocumentTitle::DocumentTitle(const QString &type, QWidget *parent)
    : QWidget(parent),
      m_shopName(ui::label(QString(), ui::TextRole::headline, this, QStringLiteral("shopName")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_shopName);
    column->addWidget(ui::label(docLabel(type), ui::TextRole::caption, this, QStringLiteral("docLabel")));
    column->addWidget(ui::label(tr("Draft"), ui::TextRole::headline, this));
}

void DocumentTitle::setShopName(const QString &name)
{
    m_shopName->setText(name);
}

DocumentFacts::DocumentFacts(const QString &type, QDate today, QWidget *parent)
    : QWidget(parent), m_currency(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("currency")))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    // Instalments are named for a lay-by alone; a quotation shows the same terms as an invoice.
    const QString terms = type == u"LAYBY" ? tr("Instalments") : tr("Due on receipt");
    const std::pair<QString, QWidget *> rows[] = {
        {tr("Date"), ui::label(today.toString(QStringLiteral("yyyy-MM-dd")), ui::TextRole::body, this,
                               QStringLiteral("date"))},
        {tr("Payment Terms"), ui::label(terms, ui::TextRole::body, this, QStringLiteral("paymentTerms"))},
        {tr("Currency"), m_currency}};
    int r = 0;
    // Each pair becomes one grid row, with the caption in column 0 and the value in column 1, so
    // another fact needs no more than another entry in the table above.
    for (const auto &[caption, value] : rows) {
        grid->addWidget(ui::label(caption, ui::TextRole::label, this), r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }
}

void DocumentFacts::setCurrency(const QString &code)
{
    m_currency->setText(code);
}

} // namespace tandivo::sales
