#include "features/purchasing/suppliers/suppliers_page.h"

#include "features/purchasing/list_row.h"

#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

QString supplierSubtitle(const Supplier &s)
{
    QStringList parts;
    for (const std::optional<QString> &part : {s.contactPerson, s.phone, s.email}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    return parts.join(QStringLiteral(" • "));
}

SuppliersPage::SuppliersPage(QWidget *parent)
    : QWidget(parent), m_count(ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("supplierCount")))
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
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(scroll);
    m_rowColumn = new QVBoxLayout(m_rows);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(0);
    m_rowColumn->addStretch(1);
    scroll->setWidget(m_rows);
    m_scroll = scroll;
    column->addWidget(scroll, 1);
    setSuppliers({});
}

void SuppliersPage::setSuppliers(const QList<Supplier> &suppliers)
{
    m_count->setText(tr("%1 supplier(s)").arg(suppliers.size()));
    while (m_rowColumn->count() > 1) {
        QLayoutItem *item = m_rowColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (const Supplier &s : suppliers) {
        auto *row = new ListRow(QStringLiteral("supplierRow"), m_rows);
        row->setLetter(s.name.isEmpty() ? QStringLiteral("?") : s.name.left(1).toUpper());
        row->setTitle(s.name);
        row->setSubtitle(supplierSubtitle(s));
        row->setTrailing(icons::text(Glyph::edit), ui::TextRole::body);
        row->trailingTop()->setFont(icons::font(20));
        connect(row, &QAbstractButton::clicked, this, [this, s] { Q_EMIT editRequested(s); });
        m_rowColumn->insertWidget(m_rowColumn->count() - 1, row);
    }
    m_empty->setVisible(suppliers.isEmpty());
    m_scroll->setVisible(!suppliers.isEmpty());
}

} // namespace tandivo::purchasing
