#pragma once

// The product editor's pricing tab ("Pricing", "Cost" or "Sale price"): the
// cost, the retail price, the Wholesale and Trade tiers (a per-unit price
// from a starting quantity) and the bundle prices (the total of a whole
// box), with hints of markup, profit and discount that follow the typing.
// A package shows only its selling price.
//
// Object names: "cost", "retail", "wholesalePrice", "wholesaleQty",
// "tradePrice", "tradeQty" (fields by draft key), "retailHint",
// "wholesaleHint", "tradeHint", "bundleTable", "addBundle", "packagePrice",
// "costHidden".

#include "features/stock/editor/editor_tab.h"

class QLabel;
class QPushButton;

namespace tandivo::ui {
class LineTable;
}

namespace tandivo::stock {

class BundleLines;

class PricingTab : public EditorTab
{
    Q_OBJECT
public:
    explicit PricingTab(ProductDraft &draft, QWidget *parent = nullptr);

    bool showProblem(const QString &key, const QString &message) override;
    void refresh() override;

    BundleLines *bundleLines() const { return m_bundles; }

private:
    QWidget *tierRow(const QString &label, const QString &priceKey, QString ProductDraft::*price,
                     const QString &qtyKey, QString ProductDraft::*qty, QLabel *hint);
    QWidget *buildBundles();
    void updateHints();

    QWidget *m_full = nullptr;
    QWidget *m_package = nullptr;
    ui::FormField *m_packagePrice = nullptr;
    QLabel *m_retailHint = nullptr;
    QLabel *m_wholesaleHint = nullptr;
    QLabel *m_tradeHint = nullptr;
    BundleLines *m_bundles = nullptr;
    ui::LineTable *m_bundleTable = nullptr;
    QPushButton *m_addBundle = nullptr;
};

} // namespace tandivo::stock
