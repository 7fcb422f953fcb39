/*
 * Creates the widgets that stand in the cells of the line table and carries values between them
 * and the line model. Typed numbers go straight from a field to setData(), and the model's
 * dataChanged then brings the view back to setEditorData(), which refreshes the open editors of
 * that row. The picker is connected to nothing when it is created, because bindPicker() on the
 * table installs its options and its change handler. Persistent indexes tie each field and remove
 * button to its line while rows above it come and go.
 */
#include "features/sales/sales_line_delegate.h"

#include "features/sales/sales_line_model.h"
#include "features/sales/sales_line_table.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/money_field.h"
#include "shared/ui/number_text.h"
#include "shared/ui/quantity_field.h"
#include "shared/ui/roles.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QToolButton>

namespace tandivo::sales {

namespace {

constexpr int kCellMargin = 3;

} // namespace

SalesLineDelegate::SalesLineDelegate(SalesLineTable *table) : QStyledItemDelegate(table), m_table(table) {}

QWidget *SalesLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    SalesLineModel *model = m_table->lines();
    const QPersistentModelIndex at(index);
    switch (index.column()) {
    case SalesLineModel::productColumn: {
        auto *picker = new SearchPickerField(parent);
        picker->setObjectName(QStringLiteral("linePicker"));
        picker->setDense(true);
        picker->setHint(tr("Type a product name or code"));
        picker->setCreateLabel(tr("Add \"%s\" as a new product"));
        return picker;
    }
    case SalesLineModel::quantityColumn:
    case SalesLineModel::priceColumn:
    case SalesLineModel::discountColumn:
    case SalesLineModel::taxColumn: {
        // Indexed by the column number, so the order must follow SalesLineModel::Column: price is
        // column 2 and gets "linePrice". The empty first entry only fills the place of the product
        // column.
        static constexpr const char *names[] = {"", "lineQty", "linePrice", "lineDiscount", "lineTax"};
        const QString name = QString::fromLatin1(names[index.column()]);
        // The cast gives both branches of the conditional one pointer type; two sibling classes
        // would not convert to each other.
        ui::NumberField *edit = index.column() == SalesLineModel::priceColumn
                                    ? static_cast<ui::NumberField *>(new ui::MoneyField(name, parent))
                                    : new ui::QuantityField(name, parent);
        // Quantities and prices are taken as typed, negatives too; the save checks them.
        edit->setAllowNegative(index.column() == SalesLineModel::quantityColumn ||
                               index.column() == SalesLineModel::priceColumn);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // textEdited comes from the user's typing and not from setText(), so the refresh in
        // setEditorData() cannot loop back into the model. If row 0 is removed, the field of row 2
        // writes to row 1 from then on.
        connect(edit, &QLineEdit::textEdited, model, [model, at](const QString &text) {
            if (at.isValid())
                model->setData(model->index(at.row(), at.column()), text);
        });
        return edit;
    }
    case SalesLineModel::removeColumn: {
        auto *remove = new QToolButton(parent);
        remove->setObjectName(QStringLiteral("lineRemove"));
        remove->setIcon(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::onSurfaceVariant)));
        remove->setAutoRaise(true);
        remove->setToolTip(tr("Remove line"));
        // After the click has ended: removing the row deletes this button.
        connect(remove, &QToolButton::clicked, model, [model, at] {
            QTimer::singleShot(0, model, [model, at] {
                // A second click queued before the first removal has run finds the index invalid
                // and removes nothing, instead of taking the next line.
                if (at.isValid())
                    model->removeLine(at.row());
            });
        });
        return remove;
    }
    // The amount column ends here: it has no editor, and the view paints its text.
    default:
        return nullptr;
    }
}

void SalesLineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *picker = qobject_cast<SearchPickerField *>(editor)) {
        m_table->bindPicker(picker, index.row());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // A field that shows the same number in the house style keeps it.
        const QString text = index.data(Qt::EditRole).toString();
        // This also runs for the field being typed in, as each keystroke changes the model. If
        // both texts read as 2.5 the field is left alone, which keeps its text and cursor. A text
        // that gives no number is compared as text only.
        const std::optional<double> shown = ui::readNumber(edit->text());
        if (edit->text() != text && !(shown && shown == ui::readNumber(text)))
            edit->setText(text);
    } else if (auto *remove = qobject_cast<QToolButton *>(editor)) {
        // The model's flags decide this, so the button goes grey when one line is left.
        remove->setEnabled(index.flags().testFlag(Qt::ItemIsEnabled));
    }
}

void SalesLineDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // Every keystroke and choice reached the model already.
}

void SalesLineDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    // A cell of 100 by 40 gives an editor of 94 by 34.
    editor->setGeometry(option.rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin));
}

} // namespace tandivo::sales
