/*
 * Builds the form for adding or editing a branch and hands its contents to the stock service. An
 * existing branch fills the fields and lends its id to the save; without one the id stays empty.
 * The kind control feeds m_warehouse, which sets the name label and goes into the draft. The
 * confirm check validates name and code, and the confirm action is save.
 */
#include "features/stock/levels/location_dialog.h"

#include "shared/ui/form_field.h"
#include "shared/ui/segmented_control.h"

#include <QLineEdit>
#include <QTimer>

namespace tandivo::stock {

// The title tests existing before the member initialisers move from it. m_warehouse reads
// m_existing, so it must stay declared after it.
LocationDialog::LocationDialog(QWidget *parent, StockService service, std::optional<Branch> existing)
    : DialogFrame(parent, {.objectName = QStringLiteral("locationDialog"),
                           .title = existing ? tr("Edit Location") : tr("New Location")}),
      m_service(std::move(service)), m_existing(std::move(existing)),
      m_warehouse(m_existing && m_existing->isWarehouse),
      m_kind(new ui::SegmentedControl(QStringLiteral("locationKind"), this))
{
    m_kind->addSegment(QStringLiteral("shop"), tr("Shop"), Glyph::store);
    m_kind->addSegment(QStringLiteral("warehouse"), tr("Warehouse"), Glyph::warehouse);
    m_kind->setValue(m_warehouse ? QStringLiteral("warehouse") : QStringLiteral("shop"));
    // applyKind uses m_name, which is created further down, so this slot must not run before then;
    // the call after the fields sets the first label.
    connect(m_kind, &ui::SegmentedControl::chosen, this, [this](const QString &v) {
        m_warehouse = v == u"warehouse";
        applyKind();
    });
    body()->addWidget(m_kind, 0, Qt::AlignLeft);

    m_name = new ui::FormField(QStringLiteral("locationName"), tr("Shop name"), this);
    m_name->setRequired(tr("Required"));
    m_code = new ui::FormField(QStringLiteral("locationCode"), tr("Code"), this);
    m_code->setRequired(tr("Required"));
    m_code->setHint(tr("Short unique code, e.g. WH1"));
    m_address = new ui::FormField(QStringLiteral("locationAddress"), tr("Address"), this);
    if (m_existing) {
        m_name->edit()->setText(m_existing->name);
        m_code->edit()->setText(m_existing->code);
        m_address->edit()->setText(m_existing->address.value_or(QString()));
    }
    body()->addWidget(m_name);
    body()->addWidget(m_code);
    body()->addWidget(m_address);
    applyKind();

    addDismissButton(QStringLiteral("cancelLocation"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveLocation"), tr("Save"));
    setConfirmCheck([this] {
        // Both fields are validated before the results are combined; joining the two calls with &&
        // would skip the code check when the name fails.
        const bool name = m_name->validate();
        const bool code = m_code->validate();
        return name && code;
    });
    setConfirmAction([this] { return save(); });
    // The name takes the focus once the dialog shows.
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(Qt::OtherFocusReason); });
}

void LocationDialog::applyKind()
{
    m_name->setLabel(m_warehouse ? tr("Warehouse name") : tr("Shop name"));
}

LocationDraft LocationDialog::draft() const
{
    return LocationDraft{.name = m_name->edit()->text(),
                         .code = m_code->edit()->text(),
                         .isWarehouse = m_warehouse,
                         .address = m_address->edit()->text()};
}

QCoro::Task<> LocationDialog::save()
{
    std::optional<QString> id;
    if (m_existing)
        id = m_existing->id;
    QCoro::Task<> saving = m_service.saveLocation(std::move(id), draft());
    co_await std::move(saving);
}

} // namespace tandivo::stock
