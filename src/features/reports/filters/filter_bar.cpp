/*
 * Puts the report filters on screen and keeps them in step with the ReportsState, which holds the
 * values. The controls are built once and hooked up to the state's setters; sync() goes the other
 * way, writing the state's filters into the controls and showing those the current report takes.
 * The customer-and-cashier row is the exception to building at the start: it is made when first
 * needed, so code that touches its controls checks m_partyRow first. Drop-downs and the customer
 * picker remember what they were last filled with, so a sync that changes nothing there does not
 * rebuild their rows.
 */
#include "features/reports/filters/filter_bar.h"

#include "features/reports/filters/report_traits.h"
#include "features/reports/loading/reports_state.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

// A row of controls that scrolls sideways when the window is narrower.
QScrollArea *sidewaysRow(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    // Measured here and then fixed, so the content must already hold its controls when it is
    // passed in; both rows call this last. The 14 extra pixels leave space for the horizontal
    // scroll bar: content 40 high gives a row of 54.
    scroll->setFixedHeight(content->sizeHint().height() + 14);
    return scroll;
}

// A drop-down with a glyph before it, `width` wide in all.
QWidget *glyphCombo(QComboBox *combo, Glyph glyph, int width, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(icons::label(glyph, 18, ui::color(ui::ColorRole::mutedText), box));
    combo->setParent(box);
    // The 22 taken off is the 18 of the glyph plus the 4 of spacing, so a box asked for at 180
    // holds a combo of 158.
    combo->setFixedWidth(width - 22);
    row->addWidget(combo);
    return box;
}

// The id behind a row, or none for the "all" row, which is added with an empty text as its data.
// An index without a row, such as -1, has no data either and also gives none.
std::optional<QString> dataOf(const QComboBox *combo, int index)
{
    const QString id = combo->itemData(index).toString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// Names the chips' objects. PeriodKind::custom leaves the switch for the last return, which also
// gives a value outside the enum a result.
const char *periodValue(PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::today:
        return "today";
    case PeriodKind::last7Days:
        return "7d";
    case PeriodKind::last30Days:
        return "30d";
    case PeriodKind::month:
        return "month";
    case PeriodKind::custom:
        break;
    }
    return "custom";
}

} // namespace

// sync() comes last because it writes to the controls of periodRow() and to m_range without null
// checks. For a report with party filters it also inserts the party row at index 1, which relies
// on the period row already being at 0.
FilterBar::FilterBar(ReportsState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("reportFilterBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 6);
    column->setSpacing(4);
    column->addWidget(periodRow());
    m_range = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("reportRange"));
    m_range->setContentsMargins(4, 0, 0, 0);
    column->addWidget(m_range);
    sync();
}

QWidget *FilterBar::periodRow()
{
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    // Keep this order the same as kinds[] in sync(): the chips are stored without their kind and
    // matched to it by position.
    const std::pair<PeriodKind, QString> periods[] = {{PeriodKind::today, tr("Today")},
                                                      {PeriodKind::last7Days, tr("7 days")},
                                                      {PeriodKind::last30Days, tr("30 days")},
                                                      {PeriodKind::month, tr("Month")}};
    // Each click handler captures a copy of its kind, because the array is gone once periodRow()
    // returns.
    for (const auto &[kind, label] : periods) {
        QPushButton *chip =
            ui::button(ui::ButtonRole::chip,
                       QStringLiteral("reportPeriod_") + QLatin1String(periodValue(kind)), label, content);
        chip->setCheckable(true);
        // Also the chip already on: it loads again.
        connect(chip, &QPushButton::clicked, this, [this, kind = kind] { m_state.setPeriod(kind); });
        row->addWidget(chip);
        m_periods.append(chip);
    }
    m_custom = ui::button(ui::ButtonRole::chip, QStringLiteral("reportPeriod_custom"), tr("Custom"), content,
                          Glyph::dateRange);
    m_custom->setCheckable(true);
    connect(m_custom, &QPushButton::clicked, this, [this] {
        // The click has already toggled the chip, but no range is picked yet, so the mark goes
        // back to what the state says. With the month showing, the chip turns on and straight off
        // again; it stays on once the state's period is custom.
        m_custom->setChecked(m_state.filters().period == PeriodKind::custom);
        Q_EMIT customPeriodWanted();
    });
    row->addWidget(m_custom);

    m_location = ui::comboBox(QStringLiteral("reportLocation"), ui::ComboWidth::full, content);
    m_location->setToolTip(tr("Location"));
    m_locationBox = glyphCombo(m_location, Glyph::place, 180, content);
    // activated is emitted for a choice by the user, not for a change made in code, so refilling
    // and selecting in syncLists() does not come back here as a new choice.
    connect(m_location, &QComboBox::activated, this,
            [this](int index) { m_state.setBranch(dataOf(m_location, index)); });
    row->addWidget(m_locationBox);

    m_grouping =
        new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("reportGrouping"), content);
    m_grouping->addChip(QStringLiteral("day"), tr("Daily"));
    m_grouping->addChip(QStringLiteral("month"), tr("Monthly"));
    m_grouping->addChip(QStringLiteral("year"), tr("Yearly"));
    connect(m_grouping, &ui::FilterChips::changed, this, [this] {
        const QString g = m_grouping->current();
        // The texts compared are the chip keys given above, not the translated labels. A key that
        // is neither "year" nor "month" counts as daily.
        m_state.setGrouping(g == u"year" ? Grouping::year : g == u"month" ? Grouping::month : Grouping::day);
    });
    row->addWidget(m_grouping);

    m_order = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("reportOrder"), content);
    m_order->addChip(QStringLiteral("profit"), tr("Profit"));
    m_order->addChip(QStringLiteral("slow"), tr("Slow Moving"));
    m_order->addChip(QStringLiteral("qty"), tr("Qty Sold"));
    m_order->addChip(QStringLiteral("amount"), tr("Amount Sold"));
    connect(m_order, &ui::FilterChips::changed, this, [this] {
        const QString o = m_order->current();
        // A key matching none of the first three falls to profit, which is also the default in
        // ReportFilters.
        m_state.setPerformanceOrder(o == u"slow"     ? PerformanceOrder::slow
                                    : o == u"qty"    ? PerformanceOrder::qty
                                    : o == u"amount" ? PerformanceOrder::amount
                                                     : PerformanceOrder::profit);
    });
    row->addWidget(m_order);

    m_detail = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("reportDetail"), content);
    m_detail->addChip(QStringLiteral("summary"), tr("Summary"));
    m_detail->addChip(QStringLiteral("detailed"), tr("Detailed"));
    connect(m_detail, &ui::FilterChips::changed, this, [this] {
        m_state.setDetail(m_detail->current() == u"detailed" ? DetailLevel::detailed : DetailLevel::summary);
    });
    row->addWidget(m_detail);

    m_expiry = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("reportExpiry"), content);
    m_expiry->addChip(QStringLiteral("30"), tr("Within 30d"));
    m_expiry->addChip(QStringLiteral("90"), tr("Within 90d"));
    m_expiry->addChip(QStringLiteral("180"), tr("Within 6mo"));
    m_expiry->addChip(QStringLiteral("365"), tr("Within 1yr"));
    // The chip keys are the numbers of days themselves, so no table is needed: "Within 6mo" has
    // the key "180" and sets 180. A new chip needs a key that toInt() can read.
    connect(m_expiry, &ui::FilterChips::changed, this,
            [this] { m_state.setExpiryDays(m_expiry->current().toInt()); });
    row->addWidget(m_expiry);

    m_tier = ui::comboBox(QStringLiteral("reportPriceTier"), ui::ComboWidth::full, content);
    m_tier->setToolTip(tr("Price tier"));
    m_tierBox = glyphCombo(m_tier, Glyph::sell, 190, content);
    connect(m_tier, &QComboBox::activated, this,
            [this](int index) { m_state.setPriceTier(dataOf(m_tier, index)); });
    row->addWidget(m_tierBox);

    m_profit = ui::button(ui::ButtonRole::chip, QStringLiteral("reportProfit"), tr("Profit"), content);
    m_profit->setCheckable(true);
    // Negates the value in the state instead of reading the button, so the state decides even if
    // the button's own mark had drifted from it.
    connect(m_profit, &QPushButton::clicked, this, [this] { m_state.setProfit(!m_state.filters().profit); });
    row->addWidget(m_profit);
    // Takes up the spare width, so that the controls stay together at the left in a wide window.
    row->addStretch(1);
    return sidewaysRow(content, this);
}

// Builds the row and records it in m_partyRow, the mark by which the other methods know that the
// customer, cashier and layout controls exist. It puts nothing in the lists; syncPartyLists() and
// syncCustomers() do that.
QWidget *FilterBar::partyRow()
{
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(icons::label(Glyph::person, 18, ui::color(ui::ColorRole::mutedText), content));
    // No signal is connected for this field: its change callback is handed over with the options
    // in syncCustomers().
    m_customer = new SearchPickerField({.objectName = QStringLiteral("reportCustomer"),
                                        .hint = tr("Search customers"),
                                        .noneLabel = tr("All customers"),
                                        .dense = true},
                                       content);
    m_customer->setFixedWidth(208);
    row->addWidget(m_customer);

    m_cashier = ui::comboBox(QStringLiteral("reportCashier"), ui::ComboWidth::full, content);
    m_cashier->setToolTip(tr("Cashier"));
    m_cashierBox = glyphCombo(m_cashier, Glyph::badge, 180, content);
    connect(m_cashier, &QComboBox::activated, this,
            [this](int index) { m_state.setStaff(dataOf(m_cashier, index)); });
    row->addWidget(m_cashierBox);

    m_layout =
        new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("reportInvoiceLayout"), content);
    m_layout->addChip(QStringLiteral("detailed_nocost"), tr("Detailed (no cost)"));
    m_layout->addChip(QStringLiteral("margins"), tr("Margins"));
    m_layout->addChip(QStringLiteral("totals"), tr("Totals"));
    m_layout->addChip(QStringLiteral("summary"), tr("Summary"));
    connect(m_layout, &ui::FilterChips::changed, this, [this] {
        const QString l = m_layout->current();
        // Anything but the three keys tested, "detailed_nocost" included, gives the detailed
        // layout without cost.
        m_state.setInvoiceLayout(l == u"margins"   ? InvoiceLayout::margins
                                 : l == u"totals"  ? InvoiceLayout::totals
                                 : l == u"summary" ? InvoiceLayout::summary
                                                   : InvoiceLayout::detailedNoCost);
    });
    row->addWidget(m_layout);
    row->addStretch(1);
    QScrollArea *scroll = sidewaysRow(content, this);
    scroll->setObjectName(QStringLiteral("reportPartyRow"));
    m_partyRow = scroll;
    return scroll;
}

// Does nothing when the row is there already, so it may be called early and again later without
// making a second one.
void FilterBar::addPartyRow()
{
    if (m_partyRow)
        return;
    // Below the period row, above the range label.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, partyRow());
    // Fills the new row. This does not recurse, because partyRow() has set m_partyRow and sync()
    // then passes its own check.
    sync();
}

// Refills a drop-down when its ids differ from those of the last fill, then selects the chosen
// value whether it was refilled or not, as the filter can change on its own.
void FilterBar::syncLists()
{
    QList<QString> branchIds;
    for (const Branch &b : m_state.branches())
        branchIds.append(b.id);
    // The count covers the first call: with no branches yet, the empty id list equals the empty
    // m_branchIds, and the combo would be left without its "All locations" row.
    if (branchIds != m_branchIds || m_location->count() == 0) {
        m_branchIds = branchIds;
        m_location->clear();
        m_location->addItem(tr("All locations"), QString());
        for (const Branch &b : m_state.branches())
            m_location->addItem(b.name, b.id);
    }
    // No branch is looked up as the empty text, which is the data of the "All locations" row.
    ui::selectData(m_location, m_state.filters().branchId.value_or(QString()));

    // Tier names arrive with the analytics answer. Until one is held the list is empty and the
    // combo offers the retail price alone.
    const QStringList tierNames =
        m_state.answers().analytics ? m_state.answers().analytics->stock.tierNames : QStringList();
    if (tierNames != m_tierNames || m_tier->count() == 0) {
        m_tierNames = tierNames;
        m_tier->clear();
        m_tier->addItem(tr("Priced at Retail"), QString());
        // A tier has no id here; its name serves as both the shown text and the data passed to
        // setPriceTier().
        for (const QString &name : tierNames)
            m_tier->addItem(tr("Priced at ") + name, name);
    }
    ui::selectData(m_tier, m_state.filters().priceTier.value_or(QString()));
    syncPartyLists();
}

void FilterBar::syncPartyLists()
{
    // m_cashier is null until the party row is made, and syncLists() calls this on every sync.
    if (!m_partyRow)
        return;
    QList<QString> userIds;
    for (const ReportUser &u : m_state.users())
        userIds.append(u.id);
    if (userIds != m_userIds || m_cashier->count() == 0) {
        m_userIds = userIds;
        m_cashier->clear();
        m_cashier->addItem(tr("All cashiers"), QString());
        for (const ReportUser &u : m_state.users())
            m_cashier->addItem(u.name, u.id);
    }
    ui::selectData(m_cashier, m_state.filters().staffId.value_or(QString()));
}

// Hands the picker its customers, the chosen one and the callback. sync() calls it only while the
// party row is shown, so a long customer list costs nothing for the other reports.
void FilterBar::syncCustomers()
{
    const QList<Customer> &customers = m_state.customers();
    const std::optional<QString> &chosen = m_state.filters().customerId;
    // isSharedWith compares the data block, not the customers, so the test is quick for any
    // length. m_customersShown is a copy that keeps the block alive, so a changed list has to sit
    // in another one. An empty list is set again each time: two lists that were never filled count
    // as shared, and the picker would otherwise miss its first options.
    if (m_customersShown.isSharedWith(customers) && m_customerShown == chosen && !customers.isEmpty())
        return;
    m_customersShown = customers;
    m_customerShown = chosen;
    // Stays empty when no customer is chosen or when the chosen id is not in the list; the filter
    // in the state is left as it is.
    std::optional<Customer> value;
    if (chosen) {
        for (const Customer &c : customers) {
            if (c.id == *chosen) {
                value = c;
                break;
            }
        }
    }
    // The picker keeps the callback, so it holds a pointer that turns null when the bar is
    // destroyed instead of a bare this.
    QPointer<FilterBar> self(this);
    m_customer->setOptions<Customer>(
        customers, std::move(value),
        {.labelOf = [](const Customer &c) { return c.name; },
         .searchTextOf = [](const Customer &c) -> QString {
             return c.phone.value_or(QString()) + u' ' + c.email.value_or(QString());
         },
         .subtitleOf = [](const Customer &c) { return c.phone.value_or(QString()); },
         .onChanged =
             [self](std::optional<Customer> c) {
                 if (self)
                     self->m_state.setCustomer(c ? std::optional<QString>(c->id) : std::nullopt);
             }});
}

// Run this after a change in the state or the report. Controls of other reports are given their
// values as well as hidden, so they are right when their report is shown.
void FilterBar::sync()
{
    const QString &id = m_state.reportId();
    // addPartyRow() calls sync() again once the row exists, and that inner call does all the work
    // below; returning here keeps it from being done twice.
    if (!m_partyRow && usesPartyFilters(id)) {
        addPartyRow();
        return;
    }
    const ReportFilters &f = m_state.filters();
    const PeriodKind kinds[] = {PeriodKind::today, PeriodKind::last7Days, PeriodKind::last30Days,
                                PeriodKind::month};
    // Sets each chip, not just the new one, since a click toggles a checkable button by itself:
    // pressing the chip already on has switched it off.
    for (int i = 0; i < m_periods.size(); ++i)
        m_periods.at(i)->setChecked(f.period == kinds[i]);
    m_custom->setChecked(f.period == PeriodKind::custom);
    syncLists();

    m_grouping->setVisible(id == u"sales_analysis");
    m_grouping->setSelected({f.grouping == Grouping::year    ? QStringLiteral("year")
                             : f.grouping == Grouping::month ? QStringLiteral("month")
                                                             : QStringLiteral("day")});
    m_order->setVisible(id == u"stock_performance");
    // Indexed by the enum's number, so it must keep the order of PerformanceOrder: qty is 2 and
    // picks orders[2], "qty".
    const char *orders[] = {"profit", "slow", "qty", "amount"};
    m_order->setSelected({QLatin1String(orders[int(f.performanceOrder)])});
    m_detail->setVisible(supportsDetail(id));
    m_detail->setSelected(
        {f.detail == DetailLevel::detailed ? QStringLiteral("detailed") : QStringLiteral("summary")});
    m_expiry->setVisible(id == u"expiring");
    // Matches a chip by its key: the default of 90 days selects "90". A number without a chip has
    // no key to match.
    m_expiry->setSelected({QString::number(f.expiryDays)});
    m_tierBox->setVisible(id == u"stock_value");
    m_profit->setVisible(supportsProfit(id));
    m_profit->setChecked(f.profit);
    m_profit->setIcon(icons::icon(f.profit ? Glyph::checkBox : Glyph::checkBoxOutlineBlank, 18,
                                  ui::contentColor(ui::ButtonRole::chip)));

    const bool parties = usesPartyFilters(id);
    // Once made, the row is kept and only hidden for reports without party filters.
    if (m_partyRow) {
        m_partyRow->setVisible(parties);
        if (parties)
            syncCustomers();
        // With no users known there is nobody to choose, so the cashier drop-down and its glyph
        // are hidden together.
        m_cashierBox->setVisible(!m_state.users().isEmpty());
        m_layout->setVisible(id == u"invoices");
        // Follows the order of InvoiceLayout in the same way: totals is 2 and picks "totals".
        const char *layouts[] = {"detailed_nocost", "margins", "totals", "summary"};
        m_layout->setSelected({QLatin1String(layouts[int(f.invoiceLayout)])});
    }
    m_range->setText(m_state.rangeLabel());
}

} // namespace tandivo::reports
