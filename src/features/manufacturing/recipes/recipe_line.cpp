/*
 * Keeps one material and its quantity text for the recipe sheet, which reads them back through
 * productId() and quantityText() and judges them itself. The picker waits from construction until
 * offer() brings the catalogue's rows, and each choice calls offer() again so that the picker
 * shows the new state. The line does not remove itself: it only emits removeAsked() and leaves the
 * rest to its owner.
 */
#include "features/manufacturing/recipes/recipe_line.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/form_field.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace tandivo::manufacturing {

RecipeLine::RecipeLine(std::optional<QString> productId, const QString &quantity, const QString &productLabel,
                       QWidget *parent)
    : QWidget(parent), m_productId(std::move(productId)), m_label(productLabel), m_picker(new SearchPickerField)
{
    setObjectName(QStringLiteral("recipeLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_picker->setObjectName(QStringLiteral("recipeMaterial"));
    m_picker->setHint(tr("Material"));
    m_picker->awaitItems();
    m_material = new ui::FormField(m_picker, QStringLiteral("recipeMaterial"), tr("Material"), this);
    m_quantity = new ui::FormField(QStringLiteral("recipeQty"), tr("Qty"), this);
    m_quantity->edit()->setText(quantity);
    m_quantity->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeLine"));
    m_remove->setIcon(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::mutedText)));
    m_remove->setToolTip(tr("Remove this material"));
    m_remove->setAutoRaise(true);
    row->addWidget(m_material, 3);
    row->addWidget(m_quantity, 1);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    connect(m_remove, &QToolButton::clicked, this, &RecipeLine::removeAsked);
    // A message about the old quantity no longer fits once the text changes; the next check sets
    // it again if needed.
    connect(m_quantity, &ui::FormField::valueChanged, this, [this] { m_quantity->setError(std::nullopt); });
}

// The text exactly as typed; trimming and number parsing are left to the sheet's draft().
QString RecipeLine::quantityText() const
{
    return m_quantity->edit()->text();
}

void RecipeLine::offer(const QList<PickItem> &items, const catalog::ProductList &products)
{
    SearchPickerField::Callbacks callbacks;
    QPointer<RecipeLine> self(this);
    // The picker answers with a row index that is used in both lists, so items and products must
    // have the same order and length. Both are captured by value, because the callback runs long
    // after offer() has returned.
    callbacks.chooseItem = [self, products, items](qsizetype i) {
        if (!self)
            return;
        self->m_productId = products.at(i).id;
        self->m_label = items.at(i).label;
        self->m_material->setError(std::nullopt);
        self->offer(items, products);
    };
    callbacks.chooseNone = [self, products, items] {
        if (!self)
            return;
        self->m_productId.reset();
        self->m_label.clear();
        self->offer(items, products);
    };
    // The label is passed on its own and not looked up in items, so a material that is no longer
    // among them still shows as chosen.
    m_picker->setItems(items, m_productId ? std::optional<QString>(m_label) : std::nullopt, std::move(callbacks));
}

// Both fields are set on every call, and nullopt clears a message, so nothing from an earlier
// check stays behind.
void RecipeLine::showProblem(std::optional<QString> onMaterial, std::optional<QString> onQuantity)
{
    m_material->setError(std::move(onMaterial));
    m_quantity->setError(std::move(onQuantity));
}

} // namespace tandivo::manufacturing
