#include "features/sales/sales_line_table.h"

#include "features/sales/sales_line_delegate.h"
#include "features/sales/sales_line_model.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace tandivo::sales {

namespace {

constexpr int kRowHeight = 42;
constexpr int kRemoveWidth = 40;
constexpr char kBoundId[] = "boundProductId";
constexpr char kBoundList[] = "boundProducts";

} // namespace

SalesLineTable::SalesLineTable(SalesLineModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("lineTable"));
    setModel(model);
    setItemDelegate(new SalesLineDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);

    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { openEditors(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fitHeight(); });
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { openEditors(0, m_model->rowCount() - 1); });
    openEditors(0, model->rowCount() - 1);
}

void SalesLineTable::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (SearchPickerField *p = pickerAt(row)) {
            p->setProperty(kBoundList, QVariant());
            bindPicker(p, row);
        }
    }
}

void SalesLineTable::bindPicker(SearchPickerField *picker, int row)
{
    const EditorLine &line = m_model->line(row);
    // The value: the listed product of the line's product's id.
    std::optional<Product> value;
    if (line.product) {
        for (const Product &p : m_products) {
            if (p.id == line.product->id) {
                value = p;
                break;
            }
        }
    }
    const QString id = value ? value->id : QString();
    const auto listKey = quintptr(m_products.constData()) ^ quintptr(m_products.size());
    if (picker->property(kBoundId).toString() == id && picker->property(kBoundList).isValid() &&
        picker->property(kBoundList).value<quintptr>() == listKey)
        return;
    picker->setProperty(kBoundId, id);
    picker->setProperty(kBoundList, QVariant::fromValue(listKey));

    const QPersistentModelIndex at(m_model->index(row, SalesLineModel::productColumn));
    QPointer<SalesLineModel> model(m_model);
    PickerHooks<Product> hooks{
        .labelOf = [](const Product &p) { return p.name; },
        .searchTextOf = [](const Product &p) { return p.sku; },
        .subtitleOf = [](const Product &p) { return p.sku; },
        .onChanged =
            [model, at](std::optional<Product> p) {
                if (model && at.isValid())
                    model->choose(at.row(), std::move(p));
            },
        .onCreate = {},
    };
    if (m_quickAdd)
        hooks.onCreate = m_quickAdd;
    picker->setOptions<Product>(m_products, std::move(value), std::move(hooks));
}

SearchPickerField *SalesLineTable::pickerAt(int row) const
{
    return qobject_cast<SearchPickerField *>(indexWidget(m_model->index(row, SalesLineModel::productColumn)));
}

QLineEdit *SalesLineTable::fieldAt(int row, int column) const
{
    return qobject_cast<QLineEdit *>(indexWidget(m_model->index(row, column)));
}

QToolButton *SalesLineTable::removeAt(int row) const
{
    return qobject_cast<QToolButton *>(indexWidget(m_model->index(row, SalesLineModel::removeColumn)));
}

void SalesLineTable::openEditors(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < SalesLineModel::columnTotal; ++column) {
            if (column == SalesLineModel::amountColumn)
                continue;
            openPersistentEditor(m_model->index(row, column));
            // The view selects a new line edit's text; a row of fields should not look selected.
            if (QLineEdit *edit = fieldAt(row, column))
                edit->deselect();
        }
    }
    fitHeight();
}

void SalesLineTable::fitHeight()
{
    setFixedHeight(horizontalHeader()->sizeHint().height() + m_model->rowCount() * kRowHeight + 2);
}

void SalesLineTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    spreadColumns();
}

void SalesLineTable::spreadColumns()
{
    // The product column two and a half times as wide as each number column.
    const int room = std::max(0, viewport()->width() - kRemoveWidth);
    const double unit = room / 7.5;
    int used = 0;
    for (int column = 0; column < SalesLineModel::removeColumn; ++column) {
        const int w = column == SalesLineModel::productColumn ? int(unit * 2.5) : int(unit);
        setColumnWidth(column, w);
        used += w;
    }
    setColumnWidth(SalesLineModel::removeColumn, std::max(kRemoveWidth, viewport()->width() - used));
}

} // namespace tandivo::sales
