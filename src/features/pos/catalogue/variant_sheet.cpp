/*
 * Shows a product's variants as a list and passes the answer back through a shared optional.
 * chooseVariant() creates that optional, gives it to the sheet and to awaitAnswer(); the sheet
 * fills it only when a row is chosen, so a dismissed sheet leaves it empty.
 */
#include "features/pos/catalogue/variant_sheet.h"

#include "features/pos/sheets/awaited_answer.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tandivo::pos {

VariantSheet::VariantSheet(QWidget *context, const Product &product,
                           std::shared_ptr<std::optional<ProductVariant>> chosen)
    : BottomSheet(context), m_variants(product.variants), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("variantSheet"));
    contentLayout()->addWidget(
        ui::label(product.name, ui::TextRole::title, this, QStringLiteral("variantTitle")));
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("variantList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setIconSize(QSize(22, 22));
    const QIcon style = icons::icon(Glyph::style, 22, ui::color(ui::ColorRole::primary));
    for (const ProductVariant &v : std::as_const(m_variants)) {
        const QString label = v.label();
        auto *item = new QListWidgetItem(style, label.isEmpty() ? v.sku : label, list);
        // Only the height matters here, 48 for each row.
        item->setSizeHint(QSize(0, 48));
    }
    // With a current row from the start, Enter can answer at once.
    list->setCurrentRow(0);
    // A click, or Enter on the current row.
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) {
        const int row = list->row(item);
        // List rows were added in the order of m_variants, so the row number is also the variant's
        // index; sorting the list would break this.
        if (row >= 0 && row < m_variants.size()) {
            *m_chosen = m_variants.at(row);
            accept();
        }
    });
    // Forwards one signal to the other, so that Enter runs the same handler as a click.
    connect(list, &QListWidget::itemActivated, list, &QListWidget::itemClicked);
    contentLayout()->addWidget(list, 1);
    setHeightFactor(0.5);
    // Focus given to the sheet goes to the list, where the arrow keys and Enter work.
    setFocusProxy(list);
}

QCoro::Task<std::optional<ProductVariant>> chooseVariant(QWidget *context, Product product)
{
    auto chosen = std::make_shared<std::optional<ProductVariant>>();
    return awaitAnswer(new VariantSheet(context, product, chosen), chosen);
}

} // namespace tandivo::pos
