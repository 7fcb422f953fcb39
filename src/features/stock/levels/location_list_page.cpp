/*
 * Lists the branches of a stock book and asks for one to be edited or added. The page passes its
 * book to the model, which sorts its own copy of the branches, and then sets the count and picks
 * the empty state or the list from the number of rows. The page changes no branch itself: buttons
 * and rows emit editRequested, and a new book has to be set for an edit to show.
 */
#include "features/stock/levels/location_list_page.h"

#include "services/stock/stock_book.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/row_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::stock {

// A warehouse coded WH1 with a missing or empty address gives "Warehouse • Code: WH1", with no
// trailing separator.
QString locationSubtitle(const Branch &branch)
{
    QStringList parts{branch.isWarehouse ? QObject::tr("Warehouse") : QObject::tr("Shop"),
                      QObject::tr("Code: ") + branch.code};
    if (branch.address && !branch.address->isEmpty())
        parts << *branch.address;
    return parts.join(u" • ");
}

// The book is kept beside the sorted branches because data asks it for each branch's units. A null
// book empties the list.
void LocationModel::setBook(std::shared_ptr<const StockBook> book)
{
    beginResetModel();
    m_book = std::move(book);
    m_branches = m_book ? m_book->branches() : QList<Branch>{};
    // Case is ignored, and the stable sort keeps names that compare equal in the book's order.
    std::stable_sort(m_branches.begin(), m_branches.end(),
                     [](const Branch &a, const Branch &b) { return a.name.toLower() < b.name.toLower(); });
    endResetModel();
}

int LocationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_branches.size());
}

QVariant LocationModel::data(const QModelIndex &index, int role) const
{
    if (!m_book || !index.isValid() || index.row() >= m_branches.size())
        return {};
    const Branch &b = m_branches.at(index.row());
    return ui::rowData(role, [&] {
        return ui::RowTexts{.glyph = b.isWarehouse ? Glyph::warehouse : Glyph::store,
                            .glyphInBadge = true,
                            .title = b.name,
                            .subtitle = locationSubtitle(b),
                            .figure = quantityText(m_book->unitsAt(b.id)),
                            .caption = tr("items on hand")};
    });
}

LocationListPage::LocationListPage(QWidget *parent)
    : QWidget(parent), m_model(new LocationModel(this)), m_states(new QStackedWidget(this)),
      m_list(new QListView(m_states))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    m_count = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("locationCount"));
    head->addWidget(m_count, 1);
    QPushButton *add = ui::button(ui::ButtonRole::filled, QStringLiteral("newLocation"), tr("New location"),
                                  this, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(std::nullopt); });
    head->addWidget(add);
    column->addLayout(head);

    // Added before the list, so it is page 0 of m_states; setBook selects the pages by number.
    auto *empty = new EmptyState(Glyph::store, tr("No locations yet"),
                                 tr("Add your shops and warehouses to receive and move stock."),
                                 tr("New location"), [this] { Q_EMIT editRequested(std::nullopt); });
    empty->setObjectName(QStringLiteral("noLocations"));
    m_states->addWidget(empty);
    m_list->setObjectName(QStringLiteral("locationList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ui::RowDelegate({.glyphSlot = 36}, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The branch is copied into the signal's optional, so a slot that sets a new book does not
    // pull it away while it is in use.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { Q_EMIT editRequested(m_model->branch(index.row())); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT editRequested(m_model->branch(index.row())); });
    m_states->addWidget(m_list);
    column->addWidget(m_states, 1);
}

void LocationListPage::setBook(std::shared_ptr<const StockBook> book)
{
    m_model->setBook(std::move(book));
    // Counted after the model has taken the book. No rows, as with a null book, reads "0
    // location(s)" and shows page 0.
    const int n = m_model->rowCount();
    m_count->setText(QString::number(n) + tr(" location(s)"));
    m_states->setCurrentIndex(n == 0 ? 0 : 1);
}

} // namespace tandivo::stock
