/*
 * Shows the suppliers as painted rows with a count above them, or an empty state when there are
 * none, and signals which supplier to edit. setSuppliers is the way in: a short list is made into
 * rows at once, a long one in showLater off the interface thread, and both end in showRows. A
 * generation number shared by both paths keeps a slow older list from replacing a newer one.
 */
#include "features/purchasing/suppliers/suppliers_page.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::purchasing {

QString supplierSubtitle(const Supplier &s)
{
    QStringList parts;
    // Absent and empty parts are both skipped, so no separator is left dangling: contact "Ann", no
    // phone and email "mail" give "Ann • mail".
    for (const std::optional<QString> &part : {s.contactPerson, s.phone, s.email}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    return parts.join(QStringLiteral(" • "));
}

namespace {

// From this many suppliers on, their rows take a frame's time to make.
constexpr qsizetype kOffThreadRows = 2000;

ui::RowTexts supplierRow(const Supplier &s)
{
    // The badge is the first character in upper case, "A" for "acme"; an empty name gets "?" so
    // the badge is not blank.
    return ui::RowTexts{.badge = s.name.isEmpty() ? QStringLiteral("?") : s.name.left(1).toUpper(),
                        .title = s.name,
                        .subtitle = supplierSubtitle(s),
                        .action = Glyph::edit};
}

QList<ui::RowTexts> supplierRows(const QList<Supplier> &suppliers)
{
    QList<ui::RowTexts> rows;
    rows.reserve(suppliers.size());
    for (const Supplier &s : suppliers)
        rows.append(supplierRow(s));
    return rows;
}

} // namespace

SuppliersPage::SuppliersPage(QWidget *parent)
    : QWidget(parent),
      m_count(ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("supplierCount"))),
      m_list(new ui::RecordListView(QStringLiteral("supplierList"), this)),
      m_model(new ui::RowTextsModel(this))
{
    setObjectName(QStringLiteral("suppliersPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(m_count);
    top->addStretch(1);
    QPushButton *add = ui::button(ui::ButtonRole::filled, QStringLiteral("newSupplierButton"), tr("New supplier"),
                                  this, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(std::nullopt); });
    top->addWidget(add);
    column->addLayout(top);

    m_empty = new EmptyState(Glyph::business, tr("No suppliers yet"), tr("Add the vendors you buy stock from."));
    m_empty->setObjectName(QStringLiteral("noSuppliers"));
    column->addWidget(m_empty, 1);

    m_list->setModel(m_model);
    ui::paintRows(m_list, {.height = 56, .margin = 12, .glyphSlot = 36});
    ui::onRecordChosen(m_list, this, [this](int row) {
        // The row number is used as an index into m_suppliers, which holds the records in the same
        // order as the model's rows. A number outside the list is ignored.
        if (row >= 0 && row < m_suppliers.size())
            Q_EMIT editRequested(m_suppliers.at(row));
    });
    column->addWidget(m_list, 1);
    // Starts the page in its empty state, with the count at 0 and the list hidden, until real
    // suppliers are set.
    setSuppliers({});
}

void SuppliersPage::setSuppliers(QList<Supplier> suppliers)
{
    // Raised for short lists too, so that one shown at once also outdates a long one still being
    // made.
    const quint64 number = ++m_generation;
    // A shop's thousands are made into rows off the interface thread; a few at once.
    if (suppliers.size() >= kOffThreadRows) {
        startDetached(showLater(std::move(suppliers), number));
        return;
    }
    QList<ui::RowTexts> rows = supplierRows(suppliers);
    showRows(std::move(suppliers), std::move(rows));
}

QCoro::Task<> SuppliersPage::showLater(QList<Supplier> suppliers, quint64 number)
{
    QPointer<SuppliersPage> self(this);
    // The worker gets its own copy of the list, which is cheap because QList shares its data; the
    // original stays here for showRows.
    auto make = [suppliers] { return supplierRows(suppliers); };
    QList<ui::RowTexts> rows = co_await runOffThread(std::move(make));
    // If list 4 is still being made when list 5 is set, 4 no longer equals m_generation on return
    // and its rows are dropped. The pointer is tested first, since m_generation belongs to the
    // page.
    if (self && number == m_generation)
        showRows(std::move(suppliers), std::move(rows));
    else
        releaseOffThread(std::move(rows));
}

void SuppliersPage::showRows(QList<Supplier> suppliers, QList<ui::RowTexts> rows)
{
    // The size has to be read before the list is moved into m_suppliers below.
    m_count->setText(tr("%1 supplier(s)").arg(suppliers.size()));
    m_model->setRecords(std::move(rows));
    // Rows and records are replaced in the same call, so a chosen row finds its own supplier. The
    // visibility below is taken from the new list.
    releaseOffThread(std::exchange(m_suppliers, std::move(suppliers)));
    m_empty->setVisible(m_suppliers.isEmpty());
    m_list->setVisible(!m_suppliers.isEmpty());
}

} // namespace tandivo::purchasing
