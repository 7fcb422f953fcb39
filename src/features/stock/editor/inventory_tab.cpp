/*
 * Lays out the stock fields and the variants of the draft, and shows a note in their place when
 * the item is a package. The size and colour lists start from the draft's variants, and generate()
 * combines their values into rows of the m_lines model. That model holds the rows being worked on:
 * its linesChanged handler copies them into the draft, emits changed() when they differ and
 * refreshes the count and the table. refresh() brings the page in line with a draft edited
 * elsewhere, and it needs the widgets made by buildVariants().
 */
#include "features/stock/editor/inventory_tab.h"

#include "features/stock/editor/value_list_field.h"
#include "features/stock/editor/variant_lines.h"

#include "services/products/product_variants.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/line_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// The values the stored variants use, in order, each once (exact comparison).
QStringList listedValuesOf(const QList<VariantRow> &rows, std::optional<QString> VariantRow::*part)
{
    // The member pointer lets one loop serve both size and colour. An unset part and an empty one
    // are both skipped, so rows with sizes S, unset, M, S give S, M.
    QStringList out;
    for (const VariantRow &r : rows) {
        const QString v = (r.*part).value_or(QString());
        if (!v.isEmpty() && !out.contains(v))
            out << v;
    }
    return out;
}

} // namespace

InventoryTab::InventoryTab(ProductDraft &draft, QWidget *parent)
    : EditorTab(draft, QStringLiteral("inventoryTab"), parent)
{
    m_package = packageFieldsHidden(tr("Stock"), QStringLiteral("stockHidden"));
    m_package->setParent(this);

    // Both blocks are built once and stay in the column; a change of item type just toggles their
    // visibility, so what was typed in the hidden one is kept.
    m_full = new QWidget(this);
    auto *full = new QVBoxLayout(m_full);
    full->setContentsMargins(0, 0, 0, 0);
    full->setSpacing(12);
    full->addWidget(sideBySide({{bindField(QStringLiteral("unit"), tr("Unit"), &ProductDraft::unit, QString(),
                                           tr("pcs, kg, box")),
                                 1},
                                {bindField(QStringLiteral("bin"), tr("Bin Location"), &ProductDraft::bin), 1}}));
    full->addWidget(
        sideBySide({{bindField(QStringLiteral("minLevel"), tr("Minimum Level"), &ProductDraft::minLevel), 1},
                    {bindField(QStringLiteral("reorder"), tr("Reorder Qty"), &ProductDraft::reorder), 1}}));
    full->addWidget(bindField(QStringLiteral("shelfLife"), tr("Shelf life (days)"), &ProductDraft::shelfLife,
                              tr("Optional — for perishables")));
    full->addWidget(buildVariants());

    column()->addWidget(m_package);
    column()->addWidget(m_full);
    column()->addStretch(1);
    // Has to come after buildVariants(): refresh() uses m_lines, m_sizes, m_count and m_table,
    // which are null until then.
    refresh();
}

QWidget *InventoryTab::buildVariants()
{
    auto *block = new QWidget;
    auto *l = new QVBoxLayout(block);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(ui::label(tr("Variants"), ui::TextRole::title));
    l->addWidget(ui::wrappedLabel(tr("For products that come in sizes or colours (e.g. a boutique). Add the values, "
                                     "tap Generate, and each combination becomes its own item with its own barcode "
                                     "and stock."),
                                  ui::TextRole::helper));
    m_sizes = new ValueListField(QStringLiteral("sizes"), tr("Sizes"), tr("e.g. S, M, L, XL"),
                                 listedValuesOf(m_draft.variants, &VariantRow::size), block);
    m_colours = new ValueListField(QStringLiteral("colours"), tr("Colours"), tr("e.g. Red, Blue, Black"),
                                   listedValuesOf(m_draft.variants, &VariantRow::colour), block);
    l->addWidget(m_sizes);
    l->addWidget(m_colours);
    m_generate = ui::button(ui::ButtonRole::outlined, QStringLiteral("generateVariants"), tr("Generate variants"),
                            block, Glyph::gridView);
    m_count = ui::label(QString(), ui::TextRole::helper, block, QStringLiteral("variantCount"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_generate);
    buttons->addWidget(m_count);
    buttons->addStretch(1);
    l->addLayout(buttons);

    // The lambda reads the draft's retail price at each call, so a price edited later is seen
    // without handing the model a new number.
    m_lines = new VariantLines([this] { return m_draft.retail; }, this);
    m_lines->setLines(m_draft.variants);
    // Many rows (20 sizes by 20 colours): editors open where the user edits.
    m_table = new ui::LineTable(m_lines, QStringLiteral("variantTable"), block);
    m_table->setMinimumHeight(280);
    l->addWidget(m_table);

    // Editing the lists makes no rows by itself; it just updates whether Generate can be pressed.
    connect(m_sizes, &ValueListField::valuesChanged, this, &InventoryTab::refreshVariants);
    connect(m_colours, &ValueListField::valuesChanged, this, &InventoryTab::refreshVariants);
    connect(m_generate, &QPushButton::clicked, this, &InventoryTab::generate);
    // Connected after the first setLines(), so loading the stored variants does not report the
    // product as changed. The comparison does the same for signals that leave the rows equal,
    // while the count and table are refreshed either way.
    connect(m_lines, &ui::LineTableModel::linesChanged, this, [this] {
        if (m_draft.variants != m_lines->lines()) {
            m_draft.variants = m_lines->lines();
            Q_EMIT changed();
        }
        refreshVariants();
    });
    return block;
}

// Works on a copy of the rows, which goes back to the model when generateVariants() returns
// something other than 0. The draft is not written here; that is left to the linesChanged handler.
void InventoryTab::generate()
{
    QList<VariantRow> rows = m_lines->lines();
    // Calling an empty std::function throws, so the draft's own SKU stands in until setBaseCode()
    // has been called.
    const QString base = m_baseCode ? m_baseCode() : m_draft.sku();
    if (generateVariants(rows, m_sizes->values(), m_colours->values(), base) == 0)
        return;
    m_lines->setLines(std::move(rows));
}

void InventoryTab::refreshVariants()
{
    // One filled list is enough: sizes S and M with no colours still enable the button.
    m_generate->setEnabled(!m_sizes->values().isEmpty() || !m_colours->values().isEmpty());
    const int n = m_lines->lineCount();
    m_count->setVisible(n > 0);
    m_count->setText(QString::number(n) + tr(" variant(s)"));
    m_table->setVisible(n > 0);
}

void InventoryTab::refresh()
{
    const bool package = m_draft.itemType == QStringLiteral("PACKAGE");
    m_package->setVisible(package);
    m_full->setVisible(!package);
    // The model takes the price from the draft through a callback, and nothing in this tab signals
    // a new price, so the model is told here.
    m_lines->refreshFinals();
    refreshVariants();
}

bool InventoryTab::showProblem(const QString &key, const QString &message)
{
    if (key.startsWith(QStringLiteral("variants."))) {
        // Rows count from 0: "variants.2.x" splits into "variants", "2", "x" and selects the third
        // row. A missing or unreadable number becomes 0, the first row. The cursor goes to the
        // delta column whatever the rest of the key says.
        const int row = key.split(QLatin1Char('.')).value(1).toInt();
        m_table->setCurrentIndex(m_lines->index(row, VariantLines::deltaColumn));
        m_table->setFocus();
        return false; // the message goes to the snack bar
    }
    return EditorTab::showProblem(key, message);
}

} // namespace tandivo::stock
