/*
 * Builds two blocks of price fields over one shared draft, one for a package and one for other
 * products, and shows the one that suits the draft's item type. A change to the draft is announced
 * through changed(), which brings the hints under the prices up to date. Bundle lines live in a
 * table model of their own, whose linesChanged signal copies them into the draft. The visible
 * block is chosen only in refresh(), so that must run after the item type has changed elsewhere.
 */
#include "features/stock/editor/pricing_tab.h"

#include "features/stock/editor/bundle_lines.h"

#include "services/products/price_hints.h"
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

// Must stay the same text as the item type tested in ProductFormScreen::checkBeforeSave(), or a
// package would get the wrong block here.
const QString kPackageType = QStringLiteral("PACKAGE");

// Starts hidden, since an empty label would still take up a row in the layout. It has no parent
// until a layout takes it.
QLabel *hintLabel(const QString &name)
{
    QLabel *l = ui::label(QString(), ui::TextRole::caption, nullptr, name);
    l->hide();
    return l;
}

} // namespace

PricingTab::PricingTab(ProductDraft &draft, QWidget *parent) : EditorTab(draft, QStringLiteral("pricingTab"), parent)
{
    // A package: its selling price alone, the same draft member as retail.
    m_package = new QWidget(this);
    auto *packageColumn = new QVBoxLayout(m_package);
    packageColumn->setContentsMargins(0, 0, 0, 0);
    packageColumn->setSpacing(12);
    m_packagePrice = new ui::FormField(QStringLiteral("packagePrice"), tr("Selling Price (GHS)"), m_package);
    m_packagePrice->setRequired(tr("Required"));
    m_packagePrice->setHelper(tr("What the whole package/kit sells for"));
    packageColumn->addWidget(m_packagePrice);
    packageColumn->addWidget(packageFieldsHidden(tr("Cost"), QStringLiteral("costHidden")));

    m_full = new QWidget(this);
    auto *full = new QVBoxLayout(m_full);
    full->setContentsMargins(0, 0, 0, 0);
    full->setSpacing(12);
    full->addWidget(bindField(QStringLiteral("cost"), tr("Cost Price (GHS)"), &ProductDraft::cost,
                              tr("What you buy it for")));
    full->addWidget(ui::label(tr("Product Price"), ui::TextRole::title));
    full->addWidget(ui::wrappedLabel(
        tr("Retail is the default price. Wholesale / Trade are per-unit prices that kick in from a set quantity. "
           "The till auto-applies the best price for the quantity sold; a customer assigned to a tier always gets "
           "it."),
        ui::TextRole::helper));
    ui::FormField *retail = bindField(QStringLiteral("retail"), tr("Retail Price (GHS)"), &ProductDraft::retail,
                                      tr("Default selling price (per unit)"));
    retail->setRequired(tr("Required"));
    full->addWidget(retail);
    m_retailHint = hintLabel(QStringLiteral("retailHint"));
    full->addWidget(m_retailHint);
    m_wholesaleHint = hintLabel(QStringLiteral("wholesaleHint"));
    full->addWidget(tierRow(tr("Wholesale Price (GHS)"), QStringLiteral("wholesalePrice"),
                            &ProductDraft::wholesalePrice, QStringLiteral("wholesaleQty"),
                            &ProductDraft::wholesaleQty, m_wholesaleHint));
    m_tradeHint = hintLabel(QStringLiteral("tradeHint"));
    full->addWidget(tierRow(tr("Trade Price (GHS)"), QStringLiteral("tradePrice"), &ProductDraft::tradePrice,
                            QStringLiteral("tradeQty"), &ProductDraft::tradeQty, m_tradeHint));
    full->addWidget(buildBundles());

    column()->addWidget(m_package);
    column()->addWidget(m_full);
    column()->addStretch(1);

    // The package's price and the retail field edit the same text.
    m_packagePrice->edit()->setText(m_draft.retail);
    // textEdited fires for the user's typing only, so the setText() in the connection below cannot
    // start this one again. Typing 25 here puts 25 in the retail field, whose textChanged then
    // finds both texts equal and stops.
    connect(m_packagePrice->edit(), &QLineEdit::textEdited, this, [this, retail](const QString &t) {
        retail->edit()->setText(t);
        m_packagePrice->setError(std::nullopt);
    });
    // textChanged also fires when the text is set by code, so the package price follows in that
    // case too. The comparison spares the field being typed in, where setText() would move the
    // cursor to the end.
    connect(retail->edit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_packagePrice->edit()->text() != t)
            m_packagePrice->edit()->setText(t);
    });
    connect(this, &EditorTab::changed, this, &PricingTab::updateHints);
    refresh();
}

// The two member pointers say which draft texts the inputs edit, so both tiers share this code.
// The block is made without a parent; the layout the caller adds it to gives it one.
QWidget *PricingTab::tierRow(const QString &label, const QString &priceKey, QString ProductDraft::*price,
                             const QString &qtyKey, QString ProductDraft::*qty, QLabel *hint)
{
    auto *block = new QWidget;
    auto *l = new QVBoxLayout(block);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(sideBySide({{bindField(priceKey, label, price), 3},
                             {bindField(qtyKey, tr("From qty"), qty, QString(), QStringLiteral("1")), 2}}));
    l->addWidget(hint);
    return block;
}

QWidget *PricingTab::buildBundles()
{
    auto *block = new QWidget;
    auto *l = new QVBoxLayout(block);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(ui::label(tr("Bundle Price"), ui::TextRole::title));
    l->addWidget(ui::wrappedLabel(
        tr("Bundle price is the TOTAL for the whole box — e.g. a box of 50 for GHS 500 (≈ 10 each). Add more than "
           "one for different box sizes; the till charges the best one the quantity earns."),
        ui::TextRole::helper));
    // The model asks for the cost each time through the function, so its hints follow the cost
    // typed now and not the one at construction.
    m_bundles = new BundleLines([this] { return m_draft.cost; }, this);
    m_bundles->setLines(m_draft.bundles);
    m_bundleTable = new ui::LineTable(m_bundles, QStringLiteral("bundleTable"), block, ui::LineEditing::alwaysOpen);
    l->addWidget(m_bundleTable);
    m_addBundle = ui::button(ui::ButtonRole::text, QStringLiteral("addBundle"), QString(), block, Glyph::add);
    connect(m_addBundle, &QPushButton::clicked, this, [this] {
        m_bundles->appendLine(BundleRow{});
        // The new line is the last one: with two lines before, the third has index 2. Its price
        // gets the focus so that typing can go on at once.
        if (QWidget *editor = m_bundleTable->editorAt(m_bundles->lineCount() - 1, BundleLines::priceColumn))
            editor->setFocus();
    });
    l->addWidget(m_addBundle, 0, Qt::AlignLeft);
    // Connected after setLines(), so the first filling is not taken for an edit. The comparison
    // keeps a signal without a real difference from announcing a change, while refresh() runs
    // either way because the line count decides the table's visibility and the button's text.
    connect(m_bundles, &ui::LineTableModel::linesChanged, this, [this] {
        if (m_draft.bundles != m_bundles->lines()) {
            m_draft.bundles = m_bundles->lines();
            Q_EMIT changed();
        }
        refresh();
    });
    return block;
}

void PricingTab::refresh()
{
    const bool package = m_draft.itemType == kPackageType;
    m_package->setVisible(package);
    m_full->setVisible(!package);
    m_bundleTable->setVisible(m_bundles->lineCount() > 0);
    m_addBundle->setText(m_bundles->lineCount() == 0 ? tr("Add a bundle price") : tr("Add another bundle price"));
    updateHints();
}

// Works out all the hints together, because the cost feeds each of them and the retail price feeds
// both tiers as well.
void PricingTab::updateHints()
{
    const std::optional<double> cost = costValue(m_draft.cost);
    showPriceHint(m_retailHint, markupHint(cost, m_draft.retail));
    showPriceHint(m_wholesaleHint, tierHint(cost, m_draft.wholesalePrice, m_draft.retail));
    showPriceHint(m_tradeHint, tierHint(cost, m_draft.tradePrice, m_draft.retail));
    m_bundles->refreshHints();
}

// Returns true when the message is shown at a field; on false the caller has to tell it. For a
// package the retail field is hidden, so its problem goes to the package price instead.
// isVisibleTo() asks about the block within this tab and holds even while the tab itself is not on
// screen.
bool PricingTab::showProblem(const QString &key, const QString &message)
{
    if (key == QStringLiteral("retail") && m_package->isVisibleTo(this)) {
        m_packagePrice->setError(message);
        m_packagePrice->edit()->setFocus();
        return true;
    }
    if (key.startsWith(QStringLiteral("bundles."))) {
        // "bundles.2.qty" gives row 2, counted from zero, and the quantity column; any other last
        // part means the price. value() yields an empty string for a missing part, so a short key
        // cannot read past the list.
        const QStringList parts = key.split(QLatin1Char('.'));
        const int row = parts.value(1).toInt();
        const int col = parts.value(2) == QStringLiteral("qty") ? BundleLines::qtyColumn : BundleLines::priceColumn;
        if (QWidget *editor = m_bundleTable->editorAt(row, col))
            editor->setFocus();
        return false; // the message goes to the snack bar
    }
    return EditorTab::showProblem(key, message);
}

} // namespace tandivo::stock
