/*
 * Lets the user pick the sale's customer and passes the picks and button clicks on as signals.
 * setCustomers() shows either the picker or a fixed text, finds the sale's customer in the list by
 * id, and hands the picker new options when the list or the choice has changed. The row changes no
 * sale itself.
 */
#include "features/pos/order/customer_row.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tandivo::pos {

namespace {

// Joins the contact details into one text for the picker to search. Missing values leave their
// separators: a phone of "024" alone gives "024" and two spaces.
QString joined(const Customer &c)
{
    return QStringList{c.phone.value_or(QString()), c.mobile.value_or(QString()),
                       c.companyName.value_or(QString())}
        .join(QLatin1Char(' '));
}

// Takes phone, mobile and company name in that order. A value that is set but empty still counts
// and ends the search.
QString firstContact(const Customer &c)
{
    for (const std::optional<QString> &v : {c.phone, c.mobile, c.companyName}) {
        if (v)
            return *v;
    }
    return {};
}

} // namespace

CustomerRow::CustomerRow(QWidget *parent)
    : QWidget(parent), m_picker(new SearchPickerField(this)),
      m_walkIn(ui::label(tr("Walk-in"), ui::TextRole::helper, this, QStringLiteral("walkIn"))),
      m_new(new QToolButton(this)),
      m_clear(ui::button(ui::ButtonRole::text, QStringLiteral("clearOrder"), tr("Clear"), this))
{
    setObjectName(QStringLiteral("customerRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(4);

    m_picker->setObjectName(QStringLiteral("customerPicker"));
    m_picker->setLabelText(tr("Customer"));
    m_picker->setHint(tr("Walk-in — type a name or phone"));
    m_picker->setNoneLabel(tr("Walk-in (no customer)"));
    m_picker->setDense(true);
    row->addWidget(m_picker, 1);
    // Has the same stretch as the picker because setCustomers() shows one and hides the other in
    // the same space.
    row->addWidget(m_walkIn, 1);

    m_new->setObjectName(QStringLiteral("newCustomer"));
    m_new->setIcon(icons::icon(Glyph::personAdd, 22, ui::color(ui::ColorRole::primary)));
    m_new->setIconSize(QSize(22, 22));
    m_new->setAutoRaise(true);
    m_new->setToolTip(tr("New customer"));
    connect(m_new, &QToolButton::clicked, this, &CustomerRow::newCustomerRequested);
    row->addWidget(m_new, 0, Qt::AlignBottom);

    ui::setTone(m_clear, ui::Tone::error);
    connect(m_clear, &QPushButton::clicked, this, &CustomerRow::clearRequested);
    row->addWidget(m_clear, 0, Qt::AlignBottom);

    // Starts in the state without customers. m_hasShown is still false, so the picker gets its
    // options although the empty list equals the initial m_shown.
    setCustomers({}, std::nullopt);
}

void CustomerRow::setCustomers(const QList<Customer> &customers, const std::optional<Customer> &current)
{
    std::optional<Customer> value;
    if (current) {
        for (const Customer &c : customers) {
            if (c.id == current->id) {
                // Takes the list's entry rather than `current`, so the picker shows the name and
                // contact held in the list.
                value = c;
                break;
            }
        }
    }
    const bool any = !customers.isEmpty();
    m_picker->setVisible(any);
    m_walkIn->setVisible(!any);
    const std::optional<QString> valueId = value ? std::optional<QString>(value->id) : std::nullopt;
    // Comparing addresses avoids comparing customers one by one. Copies of a QList share storage
    // until one is modified, and m_shown keeps that storage alive, so an edited list gets another
    // address. An equal list in separate storage counts as changed, which merely sets the options
    // again.
    if (m_hasShown && valueId == m_shownId && customers.constData() == m_shown.constData() &&
        customers.size() == m_shown.size())
        return; // the same list and choice: the picker has them
    m_hasShown = true;
    m_shown = customers;
    m_shownId = valueId;
    m_picker->setOptions<Customer>(
        customers, value,
        {.labelOf = [](const Customer &c) { return c.name; },
         .searchTextOf = joined,
         .subtitleOf = firstContact,
         .onChanged = [this](std::optional<Customer> c) { Q_EMIT customerChosen(c); }});
}

void CustomerRow::setClearEnabled(bool enabled)
{
    m_clear->setEnabled(enabled);
}

} // namespace tandivo::pos
