#pragma once

// One material line of a recipe: the material (a search picker over the
// catalogue's products, or a material the catalogue no longer holds, kept
// by its id), its quantity for the whole batch, and a close button.

#include "shared/pickers/pick_rows.h"
#include "services/catalog/product_list.h"

#include <QWidget>

#include <optional>

class QToolButton;

namespace tandivo {
class SearchPickerField;
namespace ui {
class FormField;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class RecipeLine : public QWidget
{
    Q_OBJECT
public:
    // `productId` and `quantity` as the recipe holds them; none for a new line.
    RecipeLine(std::optional<QString> productId, const QString &quantity, const QString &productLabel,
               QWidget *parent = nullptr);

    const std::optional<QString> &productId() const { return m_productId; }
    QString quantityText() const;
    SearchPickerField *picker() const { return m_picker; }
    QToolButton *removeButton() const { return m_remove; }

    // The catalogue's rows for the picker (shared by every line) and how a row is a product.
    void offer(const QList<PickItem> &items, const catalog::ProductList &products);

    void showProblem(std::optional<QString> onMaterial, std::optional<QString> onQuantity);

Q_SIGNALS:
    void removeAsked();

private:
    std::optional<QString> m_productId;
    QString m_label;
    SearchPickerField *m_picker;
    ui::FormField *m_material;
    ui::FormField *m_quantity;
    QToolButton *m_remove;
};

} // namespace tandivo::manufacturing
