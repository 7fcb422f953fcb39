/*
 * Books a rental: customer, pick-up and return day, item lines, deposit and a running total. Each
 * line asks the service how many of its item are free for the dates, and an answer counts only
 * while the line's ask number is unchanged, since items, dates and lines can change while it is
 * out. Edits go through methods that update the state and then redraw the lines or the total. On
 * confirming, readDraft checks the form and fills m_draft, which book then sends.
 */
#include "features/rentals/booking/rental_form_dialog.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "services/rentals/rental_estimate.h"
#include "services/rentals/rental_service.h"
#include "services/scope/app_scope.h"
#include "shared/day_picker.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::rentals {

// One line of the booking and its row.
struct RentalFormDialog::Line
{
    // Names the line for as long as it exists. An index shifts when an earlier line is removed, so
    // signal handlers and waiting asks hold the serial instead.
    int serial = 0;
    // Empty until an item is chosen; such a line shows no availability and is left out of the
    // booking.
    QString productId;
    std::optional<qint64> free; // none until the service answered for the item and dates
    bool unknown = false;       // the last ask failed
    quint64 ask = 0;            // the ask whose answer counts
    QWidget *row = nullptr;
    QComboBox *item = nullptr;
    ui::FormField *quantity = nullptr;
    QPushButton *remove = nullptr;
    QLabel *availability = nullptr;

    // The typed quantity; none when it does not read as a whole number.
    std::optional<qint64> typedQuantity() const
    {
        bool ok = false;
        // Blanks around the number are dropped, so " 2 " reads as 2, while an empty field or "2x"
        // gives none. A negative number does read, and readDraft turns it away.
        const qint64 n = quantity->value().trimmed().toLongLong(&ok);
        return ok ? std::optional(n) : std::nullopt;
    }
};

namespace {

// The C locale keeps the month names English whatever the system language is.
QString dayText(const QDateTime &at)
{
    return QLocale::c().toString(at.date(), QStringLiteral("dd MMM yyyy"));
}

} // namespace

RentalFormDialog::RentalFormDialog(QWidget *parent, AppScope &scope, QList<Product> items,
                                   QList<Customer> customers, QString currency)
    : DialogFrame(parent, {.objectName = QStringLiteral("rentalFormDialog"), .title = tr("New rental")}),
      m_scope(scope), m_items(std::move(items)), m_customers(std::move(customers)), m_currency(std::move(currency)),
      m_dates(openingSpan(scope.clock().now())), m_customerField(new SearchPickerField(this)),
      m_out(ui::button(ui::ButtonRole::outlined, QStringLiteral("pickupDay"), QString(), nullptr,
                       Glyph::calendarToday)),
      m_back(ui::button(ui::ButtonRole::outlined, QStringLiteral("returnDay"), QString(), nullptr,
                        Glyph::eventAvailable)),
      m_days(ui::label(QString(), ui::TextRole::caption, nullptr, QStringLiteral("rentalDays"))),
      m_lineBox(new QVBoxLayout),
      m_addLine(ui::button(ui::ButtonRole::text, QStringLiteral("addItemLine"), tr("Add item"), nullptr, Glyph::add)),
      m_deposit(new ui::MoneyField(QStringLiteral("deposit"))),
      m_total(ui::label(QString(), ui::TextRole::figure, nullptr, QStringLiteral("rentalTotal")))
{
    m_customerField->setObjectName(QStringLiteral("rentalCustomer"));
    m_customerField->setLabelText(tr("Customer (optional)"));
    m_customerField->setNoneLabel(tr("Walk-in"));
    m_customerField->setHint(tr("Walk-in"));
    // Sets up the field's options as well as the choice, so the field has no list before this
    // call.
    chooseCustomer(std::nullopt);
    body()->addWidget(m_customerField);

    auto *dayRow = new QHBoxLayout;
    dayRow->setSpacing(12);
    dayRow->addWidget(m_out, 1);
    dayRow->addWidget(m_back, 1);
    body()->addLayout(dayRow);
    ui::setTextColour(m_days, ui::ColorRole::mutedText);
    body()->addWidget(m_days);
    connect(m_out, &QPushButton::clicked, this, [this] { startDetached(pickPickup()); });
    connect(m_back, &QPushButton::clicked, this, [this] { startDetached(pickReturn()); });

    m_lineBox->setSpacing(8);
    body()->addLayout(m_lineBox);
    body()->addWidget(m_addLine, 0, Qt::AlignLeft);
    connect(m_addLine, &QPushButton::clicked, this, [this] { addLine(); });

    m_depositField = new ui::FormField(m_deposit, QStringLiteral("deposit"), tr("Deposit (refundable)"));
    body()->addWidget(m_depositField);

    auto *totalRow = new QHBoxLayout;
    QLabel *caption = ui::label(tr("Rental total"), ui::TextRole::body, this);
    ui::setEmphasis(caption, true);
    totalRow->addWidget(caption, 1);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalRow->addWidget(m_total);
    body()->addLayout(totalRow);

    addDismissButton(QStringLiteral("cancelRentalForm"), tr("Cancel"));
    addConfirmButton(QStringLiteral("createRental"), tr("Create"));
    setConfirmCheck([this] {
        // The form is read once, here, and book sends that result. When the check fails, m_draft
        // keeps what it had.
        std::optional<RentalDraft> draft = readDraft();
        if (!draft)
            return false;
        m_draft = std::move(*draft);
        return true;
    });
    setConfirmAction([this] { return book(); });
    ui::tellKeptOnClose(this, m_bookKey);

    // Has to come before the focus is set below, which takes the first line for granted. From here
    // on the form has at least one line, as removeLine keeps the last.
    addLine();
    showDates();
    // The customer is optional: start at the first line's item, so the
    // customer list does not open over the dates.
    m_lines.front()->item->setFocus(Qt::OtherFocusReason);
}

// Defined here and not in the class because m_lines owns Line objects, and deleting them needs the
// full type.
RentalFormDialog::~RentalFormDialog() = default;

// Null means the line was removed in the meantime; callers must test for it.
RentalFormDialog::Line *RentalFormDialog::lineWithSerial(int serial) const
{
    for (const std::unique_ptr<Line> &line : m_lines)
        if (line->serial == serial)
            return line.get();
    return nullptr;
}

// Gives -1 for a line not in the list, which chooseItem and removeLine both ignore.
int RentalFormDialog::indexOf(const Line *line) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].get() == line)
            return int(i);
    return -1;
}

// Runs at the start and again from the field's own callback, so that the options are set anew with
// the current choice. The callback holds a guarded pointer because it may outlive the dialog.
void RentalFormDialog::chooseCustomer(std::optional<Customer> customer)
{
    m_customer = std::move(customer);
    QPointer<RentalFormDialog> self(this);
    m_customerField->setOptions<Customer>(m_customers, m_customer,
                                          {.labelOf = [](const Customer &c) { return c.name; },
                                           .searchTextOf = [](const Customer &c) { return c.phone.value_or(QString()); },
                                           .onChanged =
                                               [self](std::optional<Customer> c) {
                                                   if (self)
                                                       self->chooseCustomer(std::move(c));
                                               }});
}

void RentalFormDialog::addLine()
{
    auto line = std::make_unique<Line>();
    // Serials only count up and are not reused after a removal, so a late answer cannot reach a
    // newer line by mistake.
    line->serial = m_nextSerial++;
    const int serial = line->serial;
    line->row = new QWidget(this);
    auto *column = new QVBoxLayout(line->row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    line->item = ui::comboBox(QStringLiteral("lineItem%1").arg(serial));
    // The product id travels as the entry's data; the choice is read back by id, not by name, as
    // two products may share a name.
    for (const Product &p : m_items)
        line->item->addItem(p.name, p.id);
    // A combo box selects its first entry as soon as one is added. Without this the line would
    // show an item while its productId is still empty.
    line->item->setCurrentIndex(-1);
    line->item->setPlaceholderText(tr("Item"));
    auto *itemField = new ui::FormField(line->item, QStringLiteral("lineItem%1").arg(serial), tr("Item"));
    line->quantity = new ui::FormField(QStringLiteral("lineQty%1").arg(serial), tr("Qty"));
    line->quantity->edit()->setText(QStringLiteral("1"));
    line->quantity->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    line->remove = ui::button(ui::ButtonRole::text, QStringLiteral("removeLine%1").arg(serial), QString(), nullptr,
                              Glyph::close);
    line->remove->setToolTip(tr("Remove"));
    fields->addWidget(itemField, 3, Qt::AlignTop);
    fields->addWidget(line->quantity, 1, Qt::AlignTop);
    fields->addWidget(line->remove, 0, Qt::AlignBottom);
    column->addLayout(fields);
    line->availability = ui::label(QString(), ui::TextRole::caption, nullptr, QStringLiteral("lineFree%1").arg(serial));
    column->addWidget(line->availability);
    m_lineBox->addWidget(line->row);

    // This signal comes only from the user's own choice, not from setCurrentIndex, so chooseItem
    // can move the box without being called again.
    connect(line->item, &QComboBox::activated, this, [this, serial] {
        if (Line *l = lineWithSerial(serial))
            chooseItem(indexOf(l), l->item->currentData().toString());
    });
    // A change clears the line's error at once. All lines are redrawn, since another line with the
    // same item shares the free count.
    connect(line->quantity, &ui::FormField::valueChanged, this, [this, serial] {
        if (Line *l = lineWithSerial(serial))
            l->quantity->setError(std::nullopt);
        showLines();
        showTotal();
    });
    connect(line->remove, &QPushButton::clicked, this, [this, serial] {
        if (Line *l = lineWithSerial(serial))
            removeLine(indexOf(l));
    });
    // The line must be in m_lines before the calls below, which walk that list.
    m_lines.push_back(std::move(line));
    orderTabs();
    showLines();
    showTotal();
}

void RentalFormDialog::removeLine(int index)
{
    // The last line stays, in keeping with its disabled remove button.
    if (m_lines.size() <= 1 || index < 0 || index >= int(m_lines.size()))
        return;
    std::unique_ptr<Line> line = std::move(m_lines[size_t(index)]);
    m_lines.erase(m_lines.begin() + index);
    // The call usually comes from a click on a button inside this row; deleting the row at once
    // would destroy the button while its signal is still running.
    line->row->deleteLater();
    orderTabs();
    showLines();
    showTotal();
}

void RentalFormDialog::chooseItem(int index, const QString &productId)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    Line &line = *m_lines[size_t(index)];
    const int at = line.item->findData(productId);
    // After a pick by the user the box already stands at the item; when called from code it is
    // moved here.
    if (line.item->currentIndex() != at)
        line.item->setCurrentIndex(at);
    line.productId = productId;
    line.free.reset();
    line.unknown = false;
    // Makes every earlier ask of this line stale. With item A asked as 7 and then B as 8, A's late
    // answer finds 8 on the line and is dropped.
    line.ask = ++m_nextAsk;
    showLines();
    showTotal();
    startDetached(checkAvailability(line.serial));
}

void RentalFormDialog::setDates(RentalDates dates)
{
    m_dates = std::move(dates);
    showDates();
    // Every count is for the old dates: forget them and ask again, line by line.
    QList<int> serials;
    // All lines are reset and their serials noted before the first ask starts, so no ask runs
    // while m_lines is being walked.
    for (const std::unique_ptr<Line> &line : m_lines) {
        line->free.reset();
        line->unknown = false;
        line->ask = ++m_nextAsk;
        serials.append(line->serial);
    }
    showLines();
    for (int serial : serials)
        startDetached(checkAvailability(serial));
}

// Rows made after the fields below them would otherwise come last: Tab
// follows the form from top to bottom, then "Create" before "Cancel".
void RentalFormDialog::orderTabs()
{
    // Built afresh after each added or removed line, because the order is set pair by pair and a
    // new row has to be linked between its neighbours.
    QList<QWidget *> chain{m_customerField->lineEdit(), m_out, m_back};
    for (const std::unique_ptr<Line> &line : m_lines)
        chain << line->item << line->quantity->edit() << line->remove;
    chain << m_addLine << m_deposit;
    if (confirmButton())
        chain << confirmButton();
    if (dismissButton())
        chain << dismissButton();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The total is redrawn too, as it depends on the number of days.
void RentalFormDialog::showDates()
{
    m_out->setText(tr("Out: %1").arg(dayText(m_dates.start)));
    m_back->setText(tr("Back: %1").arg(dayText(m_dates.end)));
    m_days->setText(tr("%1 day(s)").arg(m_dates.days()));
    showTotal();
}

void RentalFormDialog::showLines()
{
    // Collected from all lines first, since one line's verdict depends on the others. A quantity
    // that does not read counts as 0 here; readDraft is what reports it.
    QList<EstimatedLine> asked;
    for (const std::unique_ptr<Line> &line : m_lines)
        asked.append({line->productId, std::nullopt, line->typedQuantity().value_or(0)});
    for (const std::unique_ptr<Line> &line : m_lines) {
        line->remove->setEnabled(m_lines.size() > 1);
        QLabel *text = line->availability;
        if (line->productId.isEmpty()) {
            text->clear();
            text->hide();
            continue;
        }
        // With 4 free and two lines asking for 2 and 3 of the same item, 5 are wanted and both
        // lines show "Only 4 free for these dates", though each alone would fit.
        text->show();
        // What every line asks of the item, against what is free of it.
        const qint64 wanted = askedOf(asked, line->productId);
        // Tested before the count: a failed ask leaves free empty too, and the line would
        // otherwise go on showing that it is checking.
        if (line->unknown) {
            text->setText(tr("Availability unknown"));
            ui::setTextRole(text, ui::TextRole::caption);
            ui::setTextColour(text, ui::ColorRole::mutedText);
        } else if (!line->free) {
            text->setText(tr("Checking availability…"));
            ui::setTextColour(text, ui::ColorRole::success);
        } else if (*line->free < wanted) {
            text->setText(tr("Only %1 free for these dates").arg(*line->free));
            ui::setTextColour(text, ui::ColorRole::error);
        } else {
            text->setText(tr("%1 available").arg(*line->free));
            ui::setTextColour(text, ui::ColorRole::success);
        }
    }
}

void RentalFormDialog::showTotal()
{
    QList<EstimatedLine> priced;
    for (const std::unique_ptr<Line> &line : m_lines) {
        // Stays none for a line without an item; a product without a rental price counts as 0 a
        // day.
        std::optional<double> daily;
        for (const Product &p : m_items)
            if (p.id == line->productId)
                daily = p.rentalPricePerDay.value_or(0);
        priced.append({line->productId, daily, line->typedQuantity().value_or(0)});
    }
    m_total->setText(format::money(m_currency, rentalEstimate(priced, m_dates.days())));
}

// An index outside the lines gives an empty text.
QString RentalFormDialog::availabilityText(int index) const
{
    return index >= 0 && index < int(m_lines.size()) ? m_lines[size_t(index)]->availability->text() : QString();
}

QString RentalFormDialog::totalText() const
{
    return m_total->text();
}

QCoro::Task<> RentalFormDialog::checkAvailability(int serial)
{
    QPointer<RentalFormDialog> self(this);
    Line *line = lineWithSerial(serial);
    if (!line || line->productId.isEmpty())
        co_return;
    // Noted before the wait, to be compared with the line's number afterwards.
    const quint64 ask = line->ask;
    RentalService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<qint64> asking = service.available(line->productId, m_dates.start, m_dates.end);
    // A failure is not announced; it shows in the line itself as unknown availability.
    ui::OnFailure quietly = ui::OnFailure::silent();
    const std::optional<qint64> free = co_await ui::guarded(this, std::move(asking), std::move(quietly));
    // Must come before anything else, since looking up the line already reads a member.
    if (!self)
        co_return;
    // Only the answer for the line's current item and dates counts.
    line = lineWithSerial(serial);
    // The line is looked up again because the old pointer dangles if the row was removed during
    // the wait. A changed number means the item or the dates have changed, and a newer ask will
    // answer.
    if (!line || line->ask != ask)
        co_return;
    line->free = free;
    // None stands for a failed ask; 0 is a real answer and shows as a shortage.
    line->unknown = !free;
    showLines();
}

QCoro::Task<> RentalFormDialog::pickPickup()
{
    QPointer<RentalFormDialog> self(this);
    // The allowed days are worked out from the clock at each click, so a form left open does not
    // offer an outdated range.
    const PickableDays days = rentalPickableDays(m_scope.clock().now());
    const QString heading = tr("Pick-up");
    const QDate shown = m_dates.start.date();
    QCoro::Task<std::optional<QDate>> picking = pickDay(this, heading, shown, days.first, days.last);
    const std::optional<QDate> picked = co_await std::move(picking);
    // Leaving the picker without a day keeps the dates, and with them the counts already fetched.
    if (!self || !picked)
        co_return;
    setDates(withStartDay(m_dates, *picked));
}

QCoro::Task<> RentalFormDialog::pickReturn()
{
    QPointer<RentalFormDialog> self(this);
    const PickableDays days = rentalPickableDays(m_scope.clock().now());
    const QString heading = tr("Return");
    const QDate shown = m_dates.end.date();
    QCoro::Task<std::optional<QDate>> picking = pickDay(this, heading, shown, days.first, days.last);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // Goes through setDates like the pick-up day, so all counts are asked for again.
    setDates(withEndDay(m_dates, *picked));
}

std::optional<RentalDraft> RentalFormDialog::readDraft()
{
    // Reading goes on after a bad field, so that all of them are marked in one go and not one at
    // each press.
    bool readable = true;
    RentalDraft draft;
    for (const std::unique_ptr<Line> &line : m_lines) {
        const std::optional<qint64> quantity = line->typedQuantity();
        // This also holds for a line without an item: text that does not read stops the booking
        // there too.
        if (!quantity || *quantity < 0) {
            line->quantity->setError(tr("Enter a whole number."));
            readable = false;
            continue;
        }
        // Clears a mark left by an earlier try. With items chosen, quantities 2 and 0 give a draft
        // of one line; 2 and "x" give no draft at all.
        line->quantity->setError(std::nullopt);
        // A line without an item or with 0 is left out of the booking.
        if (!line->productId.isEmpty() && *quantity >= 1)
            draft.lines.append({line->productId, *quantity});
    }
    // An empty deposit is 0; one that does not read stops the booking.
    const std::optional<QString> depositProblem = m_deposit->problem();
    m_depositField->setError(depositProblem);
    if (depositProblem)
        readable = false;
    const double deposit = m_deposit->value().value_or(0);
    if (!readable)
        return std::nullopt;
    // Reached only when all fields read well, so this message does not appear together with marked
    // fields.
    if (draft.lines.isEmpty()) {
        showFailure(tr("Add at least one item."));
        return std::nullopt;
    }
    // For a walk-in the draft's customerId is left as it was made.
    if (m_customer)
        draft.customerId = m_customer->id;
    // Both ends are taken from m_dates, not from the button texts, which carry only the day.
    draft.pickup = m_dates.start;
    draft.back = m_dates.end;
    draft.deposit = deposit;
    return draft;
}

QCoro::Task<> RentalFormDialog::book()
{
    // The service is a local of the coroutine, so it lives until the booking has been answered. An
    // exception from it passes through to whoever runs the confirm action.
    RentalService service(m_scope.api(), m_scope.syncEngine());
    // Nothing in this code changes the key between tries, so pressing "Create" again after a
    // failure sends the newly read draft under the same key.
    co_await service.book(m_draft, m_bookKey);
}

} // namespace tandivo::rentals
