#pragma once

// The product editor's package tab ("Package", or "Recipe" in a restaurant):
// in a restaurant the kitchen station that makes the item, then the switch
// that makes the item a package (a dish made from a recipe) and its
// components, each a product of the business (never the one being edited)
// with a quantity. Rows stay while the switch is off; they are hidden.
//
// Object names: "prepStation", "stationsNote", "isPackage",
// "packageHeading", "noComponents", "componentTable", "addComponent",
// "noCandidates".

#include "features/stock/editor/editor_tab.h"

#include "services/products/product_reference.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tandivo::ui {
class LineTable;
}
namespace tandivo {
class SearchPickerField;
}

namespace tandivo::stock {

class ComponentChoices;
class ComponentLines;

class PackageTab : public EditorTab
{
    Q_OBJECT
public:
    PackageTab(ProductDraft &draft, BusinessKind business, QList<KitchenStation> stations,
               std::shared_ptr<const ComponentChoices> choices, std::function<QString(const QString &)> nameOf,
               QWidget *parent = nullptr);

    bool showProblem(const QString &key, const QString &message) override;
    void refresh() override;

    ComponentLines *componentLines() const { return m_lines; }

private:
    QWidget *buildStation(const QList<KitchenStation> &stations);
    void bindPicker(SearchPickerField &picker, int row);

    BusinessKind m_business;
    std::shared_ptr<const ComponentChoices> m_choices;
    std::function<QString(const QString &)> m_nameOf;
    QCheckBox *m_switch = nullptr;
    QLabel *m_switchHeading = nullptr;
    QWidget *m_switchBlock = nullptr;
    QWidget *m_rowsBlock = nullptr;
    QLabel *m_rowsHeading = nullptr;
    QLabel *m_empty = nullptr;
    ComponentLines *m_lines = nullptr;
    ui::LineTable *m_table = nullptr;
};

} // namespace tandivo::stock
