#pragma once

// The product editor's inventory tab ("Inventory" or "Stock"): unit, bin,
// stock levels and shelf life, then the variants: sizes and colours listed,
// their missing combinations generated with automatic SKUs, each variant
// with its own price difference. A package shows only the note that its
// stock comes from the components.
//
// Object names: "unit", "bin", "minLevel", "reorder", "shelfLife" (fields by
// draft key), "sizes", "colours" (value lists), "generateVariants",
// "variantCount", "variantTable", "stockHidden".

#include "features/stock/editor/editor_tab.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tandivo::ui {
class LineTable;
}

namespace tandivo::stock {

class ValueListField;
class VariantLines;

class InventoryTab : public EditorTab
{
    Q_OBJECT
public:
    explicit InventoryTab(ProductDraft &draft, QWidget *parent = nullptr);

    bool showProblem(const QString &key, const QString &message) override;
    void refresh() override;

    VariantLines *variantLines() const { return m_lines; }
    // The code the variants' SKUs are made from: the SKU, or the code still
    // in the General tab's box when none was added yet (the editor's say).
    void setBaseCode(std::function<QString()> baseCode) { m_baseCode = std::move(baseCode); }
    void generate();

private:
    QWidget *buildVariants();
    void refreshVariants();

    QWidget *m_full = nullptr;
    QWidget *m_package = nullptr;
    ValueListField *m_sizes = nullptr;
    ValueListField *m_colours = nullptr;
    QPushButton *m_generate = nullptr;
    QLabel *m_count = nullptr;
    VariantLines *m_lines = nullptr;
    ui::LineTable *m_table = nullptr;
    std::function<QString()> m_baseCode;
};

} // namespace tandivo::stock
