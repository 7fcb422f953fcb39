/*
 * Finds sales through a callback supplied by the owner and lets one of them be chosen. The
 * constructor builds the search row and list but loads nothing, so the owner calls load() for the
 * first contents. Enter, the button and a retry all go through load(), which remembers the number,
 * starts the callback and hands its task to the list and model. Choosing a row runs pick(), which
 * emits the sale if the list is showing records.
 */
#include "features/sales/refunds/sale_search_list.h"

#include "features/sales/refunds/sale_texts.h"

#include "core/async.h"
#include "shared/ui/buttons.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"
#include "shared/ui/record_model.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// What an invoice offered for a refund is: cancelled, corrected, refunded
// (in part) or never paid, so the cashier sees it before choosing it.
QString refundMark(const SalesOrder &s)
{
    // The status is tested before the payment, so a cancelled invoice with nothing paid reads
    // CANCELLED and not UNPAID.
    if (s.status == u"CANCELLED" || s.status == u"CORRECTED" || s.status == u"REFUNDED")
        return s.status;
    if (s.status == u"PARTLY_REFUNDED")
        return QStringLiteral("PART REFUNDED");
    // The small margin absorbs rounding in the double: 0.0005 counts as unpaid, 0.01 as paid.
    if (s.amountPaid <= 0.001)
        return QStringLiteral("UNPAID");
    return QString();
}

QList<ui::Column<SalesOrder>> columnsFor(bool showKind)
{
    // showKind is captured by value because the column keeps this function after columnsFor() has
    // returned. With it set, the kind takes the place of the refund mark; without it, INV-1001
    // with nothing paid reads "INV-1001   ·   UNPAID".
    const auto number = [showKind](const SalesOrder &s) -> QString {
        if (showKind)
            return s.orderNo + QStringLiteral("   \u00b7   ") + saleKind(s);
        const QString mark = refundMark(s);
        return mark.isEmpty() ? s.orderNo : s.orderNo + QStringLiteral("   \u00b7   ") + mark;
    };
    // The order matters: the constructor sizes these columns by index. The total carries a numeric
    // sort key because as text "GHS 1000.00" would come before "GHS 200.00".
    return {{.title = QObject::tr("Number"), .text = number},
            {.title = QObject::tr("Customer · date · items"), .text = &saleSubtitle},
            {.title = QObject::tr("Total"),
             .text = [](const SalesOrder &s) { return ghsMoney(s.total); },
             .sortKey = [](const SalesOrder &s) { return QVariant(s.total); },
             .alignment = Qt::AlignRight | Qt::AlignVCenter}};
}

} // namespace

// `options` is moved into m_options first, so everything after it must read m_options.
SaleSearchList::SaleSearchList(SaleSearchOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_search(new QLineEdit(this)),
      m_model(new ui::RecordModel<SalesOrder>(columnsFor(m_options.showKind), this)),
      m_list(new ui::RecordListView(m_options.name + QStringLiteral("List"), this))
{
    m_search->setObjectName(m_options.name + QStringLiteral("Search"));
    m_search->setPlaceholderText(m_options.hint);
    m_search->addAction(icons::icon(Glyph::search, 20), QLineEdit::LeadingPosition);
    auto *searchButton = ui::button(ui::ButtonRole::outlined, m_options.name + QStringLiteral("SearchButton"),
                                    tr("Search"), this, Glyph::search);

    m_list->setModel(m_model);
    m_list->setEmptyState(Glyph::receipt, m_options.emptyTitle);
    m_list->setFailureTitle(tr("Could not load sales"));
    m_list->setFailurePrefix(tr("Could not load sales: "), ui::Prefix::exceptRefusals);
    QHeaderView *header = m_list->table()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, m_options.showKind ? 260 : 200);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    header->resizeSection(2, 160);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);

    const auto search = [this] { startDetached(load(m_search->text().trimmed())); };
    connect(m_search, &QLineEdit::returnPressed, this, search);
    connect(searchButton, &QPushButton::clicked, this, search);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load(m_query)); });
    ui::onRecordChosen(m_list, this, [this](int row) { pick(row); });
    setFocusProxy(m_search);
}

QCoro::Task<> SaleSearchList::load(QString orderNo)
{
    m_list->setFailurePrefix(tr("Could not load sales: "), ui::Prefix::exceptRefusals);
    // Stored before the wait, so that a retry after a failure repeats this number; it is a copy
    // because orderNo is moved away on the next line.
    m_query = orderNo;
    // `find` must have been set by the owner, since calling an empty std::function throws.
    QCoro::Task<QList<SalesOrder>> finding = m_options.find(std::move(orderNo));
    co_await ui::loadRecords(m_list, m_model, std::move(finding));
}

// The row is checked against the model before it is read: with three records, 0 to 2 pass.
void SaleSearchList::pick(int row)
{
    // A click and an activation of the same row are one choice; none while a load runs.
    if (row < 0 || row >= m_model->rowCount() || m_list->state() != ui::RecordListView::State::records)
        return;
    Q_EMIT picked(m_model->at(row));
}

} // namespace tandivo::sales
