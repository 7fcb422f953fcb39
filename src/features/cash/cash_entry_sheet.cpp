/*
 * Builds and runs the bottom sheet in which one cash entry is written. The constructor copies the
 * entry's ids and date into members, builds the fields from top to bottom and, except for a
 * transfer, starts loading categories. The pickers write back into the optional id members; save()
 * gathers those and the text fields into one form, which sendEntry() turns into a correction, an
 * update or an add. The actions are detached coroutines, so after a wait they go on only when a
 * QPointer to the sheet still holds or ui::guarded gave a value. While m_busy is set, save() and
 * remove() return at once.
 */
#include "features/cash/cash_entry_sheet.h"

#include "features/cash/category_pickers.h"
#include "features/cash/entry_dialogs.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "platform/finished_or_gone.h"
#include "services/cash/cash_bodies.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/date_range.h"
#include "shared/day_picker.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"
#include "shared/ui/user_message.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::cash {

namespace {

// Heading and accents for one kind of entry: headRow() takes the title, colour and glyph, while
// the tone goes on to the Save button through buildActions().
struct Look
{
    QString title;
    ui::ColorRole colour;
    ui::Tone tone;
    Glyph glyph;
};

// A type that is neither TRANSFER nor IN gets the cash out look, so the last branch also catches
// an unexpected value.
Look lookOf(const EntrySheetArgs &a)
{
    Look look;
    if (a.type == u"TRANSFER")
        look = {CashEntrySheet::tr("Move money out of %1").arg(format::isolated(a.book.name)),
                ui::ColorRole::info, ui::Tone::info, Glyph::swapHoriz};
    else if (a.type == u"IN")
        look = {CashEntrySheet::tr("Cash in"), ui::ColorRole::success, ui::Tone::success,
                Glyph::callReceived};
    else
        look = {CashEntrySheet::tr("Cash out"), ui::ColorRole::error, ui::Tone::error, Glyph::callMade};
    // Replaces only the title, after the type has set the rest: a corrected OUT entry keeps the
    // error colour and the cash out glyph.
    if (a.correcting)
        look.title = CashEntrySheet::tr("Correct this expense");
    return look;
}

// Returns the inner editor rather than the FormField, because the callers keep only what they
// later read the text from.
QLineEdit *lineField(QVBoxLayout *column, QWidget *parent, const QString &name, const QString &label,
                     const QString &text)
{
    auto *field = new ui::FormField(name, label, parent);
    field->edit()->setText(text);
    column->addWidget(field);
    return field->edit();
}

// The sheet's glyph and title, and its close button.
QLayout *headRow(BottomSheet *sheet, const Look &look)
{
    QLabel *glyph = icons::label(look.glyph, 24, ui::color(look.colour), sheet);
    QLabel *title = ui::label(look.title, ui::TextRole::title, sheet, QStringLiteral("entrySheetTitle"));
    ui::setTextColour(title, look.colour);
    auto *close = new QToolButton(sheet);
    close->setObjectName(QStringLiteral("closeEntrySheet"));
    close->setToolTip(CashEntrySheet::tr("Close"));
    close->setIcon(icons::icon(Glyph::close, 20, ui::color(ui::ColorRole::mutedText)));
    close->setAutoRaise(true);
    // Asks first when an amount was typed.
    QObject::connect(close, &QToolButton::clicked, sheet, &BottomSheet::dismiss);
    return ui::HBox{glyph, ui::stretched(title, 1), close}.make();
}

// Searches the given list only, not the children of its categories. The result points into that
// list, so it must not be kept across a wait: loadCategories() may replace m_categories meanwhile.
const CashCategory *findCategory(const QList<CashCategory> &list, const std::optional<QString> &id)
{
    // Two empty optionals compare equal, so without this test an unset id would match the first
    // category that has no id.
    if (!id)
        return nullptr;
    for (const CashCategory &c : list)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Sends the sheet's entry: a correction, a change or a new one; true when
// the new one waits in the outbox.
QCoro::Task<bool> sendEntry(CashService &cash, bool correcting, std::optional<QString> entryId,
                            EntryForm form, ActionKey key)
{
    // Tested before the plain update because a correction has an entry id too and would otherwise
    // go out as an edit. The id is dereferenced without a test, so correcting needs an entry that
    // has one.
    if (correcting) {
        QCoro::Task<> correction = cash.correctEntry(*entryId, std::move(form), std::move(key));
        co_await std::move(correction);
        co_return false;
    }
    if (entryId) {
        QCoro::Task<> updating = cash.updateEntry(*entryId, std::move(form), std::move(key));
        co_await std::move(updating);
        co_return false;
    }
    QCoro::Task<Submitted> adding = cash.addEntry(std::move(form), std::move(key));
    // Only an add can report that it was queued. co_await binds tighter than ==, so it is the
    // awaited answer that is compared.
    co_return co_await std::move(adding) == Submitted::queued;
}

} // namespace

// The order of the build steps matters: showDate() needs the button made by buildDateAndMode(),
// and buildActions() connects to the m_amount made by buildAmount().
CashEntrySheet::CashEntrySheet(QWidget *context, AppScope &scope, EntrySheetArgs args)
    : BottomSheet(context), m_scope(scope), m_args(std::move(args))
{
    setObjectName(QStringLiteral("cashEntrySheet"));
    // Refers to m_args, since args has already been moved from.
    const std::optional<CashEntry> &entry = m_args.entry;
    const Look look = lookOf(m_args);
    const bool transfer = m_args.type == u"TRANSFER";
    // An existing entry keeps the date it came with; only a new one starts at the present time.
    m_date = entry ? entry->date : std::optional<QDateTime>(m_scope.clock().now());
    m_categoryId = entry ? entry->categoryId : std::nullopt;
    m_subCategoryId = entry ? entry->subCategoryId : std::nullopt;
    m_targetBookId = entry ? entry->transferBookId : std::nullopt;

    addDragHandle();
    auto *column = new QVBoxLayout;
    column->setContentsMargins(24, 4, 24, 16);
    column->setSpacing(8);
    contentLayout()->addLayout(column);

    column->addLayout(headRow(this, look));
    column->addWidget(buildAmount());
    column->addLayout(buildDateAndMode());
    showDate();
    // A transfer has no category widgets and other types have no target box. The pointers of the
    // part left out stay null, which is why showCategories() and loadCategories() test theirs.
    if (transfer)
        column->addWidget(buildTargetBook());
    else
        buildCategories(column);
    buildDetails(column);
    column->addLayout(buildActions(look.tone));

    if (!entry)
        m_amount->setFocus(Qt::OtherFocusReason);
    // Detached, so the sheet can open before the answer comes; until then the pickers work on an
    // empty list.
    if (!transfer)
        startDetached(loadCategories());
    // The list is put together on each call, so it holds the keys as they are at that moment.
    ui::tellKeptOnClose(this, [this] { return QList<ActionKey>{m_saveKey, m_deleteKey}; });
}

QWidget *CashEntrySheet::buildAmount()
{
    const std::optional<CashEntry> &entry = m_args.entry;
    auto *amountField = new ui::FormField(QStringLiteral("entryAmount"), tr("Amount"), this);
    m_amount = amountField->edit();
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ui::setTextRole(m_amount, ui::TextRole::figure);
    // The starting text is kept so that save() can tell an untouched amount from a typed one. A
    // stored 12.345 is shown with two decimals, yet if the field is left alone 12.345 is what goes
    // back, not the rounded text.
    m_initialAmount = entry ? format::fixed(entry->amount, 2) : QString();
    m_amount->setText(m_initialAmount);
    return amountField;
}

QLayout *CashEntrySheet::buildDateAndMode()
{
    const std::optional<CashEntry> &entry = m_args.entry;
    m_dateButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("entryDate"), QString(), this,
                              Glyph::calendarToday);
    connect(m_dateButton, &QPushButton::clicked, this, [this] { startDetached(pickDate()); });
    m_mode = ui::comboBox(QStringLiteral("entryModeBox"), ui::ComboWidth::full);
    for (const auto &[value, label] : cashModeLabels())
        m_mode->addItem(label, value);
    const QString mode = entry ? entry->mode : QStringLiteral("cash");
    // A mode missing from the list gets an item of its own. Without it findData() would give -1,
    // the box would show no choice and save() would send an empty mode.
    if (m_mode->findData(mode) < 0)
        m_mode->addItem(mode, mode); // kept unless one of the five is picked
    m_mode->setCurrentIndex(m_mode->findData(mode));
    auto *modeField = new ui::FormField(m_mode, QStringLiteral("entryMode"), tr("Paid by"), this);
    return ui::HBox{ui::aligned(m_dateButton, Qt::AlignBottom), ui::stretched(modeField, 1)}.make();
}

QWidget *CashEntrySheet::buildTargetBook()
{
    m_target = ui::comboBox(QStringLiteral("targetBookBox"), ui::ComboWidth::full);
    // Row 0 is the empty choice. Its invalid QVariant is turned into an unset target by the
    // handler below, and save() refuses a transfer without one.
    m_target->addItem(QString(), QVariant());
    // The book the money leaves is not offered, nor is a book without an id, which could not be
    // named as the target.
    for (const CashBook &b : m_args.books)
        if (b.id && b.id != m_args.book.id)
            m_target->addItem(b.name, *b.id);
    // A saved target that is not among the choices gives -1. The box then goes to the empty row
    // and the id is dropped too, so the form cannot send a book that the user does not see.
    const int at = m_targetBookId ? m_target->findData(*m_targetBookId) : 0;
    m_target->setCurrentIndex(at < 0 ? 0 : at);
    if (at < 0)
        m_targetBookId.reset();
    // Connected after the starting row is set, so the handler runs only for later changes.
    connect(m_target, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QVariant id = m_target->itemData(i);
        m_targetBookId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    return new ui::FormField(m_target, QStringLiteral("targetBook"), tr("Move to which book"), this);
}

void CashEntrySheet::buildCategories(QVBoxLayout *column)
{
    m_categoriesLoading = new QProgressBar(this);
    m_categoriesLoading->setObjectName(QStringLiteral("categoriesLoading"));
    // An equal minimum and maximum of 0 makes Qt draw a busy bar instead of a share done.
    m_categoriesLoading->setRange(0, 0);
    m_categoriesLoading->setMaximumHeight(4);
    m_categoriesLoading->setTextVisible(false);
    m_category = categoryPicker(QStringLiteral("entryCategory"), tr("Uncategorised"), this);
    QPushButton *newCategory =
        ui::button(ui::ButtonRole::text, QStringLiteral("newCategory"), tr("New category"), this, Glyph::add);
    connect(newCategory, &QPushButton::clicked, this, [this] { startDetached(createCategory(false)); });

    // The sub-category picker and its button share one widget, so showCategories() can show or
    // hide them together.
    m_subBlock = new QWidget(this);
    m_subCategory = subCategoryPicker(QStringLiteral("entrySubCategory"), tr("None"), m_subBlock);
    QPushButton *newSub = ui::button(ui::ButtonRole::text, QStringLiteral("newSubCategory"),
                                     tr("New sub-category"), m_subBlock, Glyph::add);
    connect(newSub, &QPushButton::clicked, this, [this] { startDetached(createCategory(true)); });
    ui::VBox{m_subCategory, ui::aligned(newSub, Qt::AlignLeft)}.attachTo(m_subBlock);

    ui::VBox{m_categoriesLoading, m_category, ui::aligned(newCategory, Qt::AlignLeft), m_subBlock}.fill(
        column);
    // Has to come after both pickers and m_subBlock exist, as it uses all three. With nothing
    // loaded yet it gives the pickers their callbacks and empty lists.
    showCategories();
}

void CashEntrySheet::buildDetails(QVBoxLayout *column)
{
    const std::optional<CashEntry> &entry = m_args.entry;
    // Only IN is tested, so a transfer is labelled "Paid to" as well. A missing party, note or
    // reference appears as empty text, and save() passes it on as an empty string.
    m_party = lineField(column, this, QStringLiteral("entryParty"),
                        m_args.type == u"IN" ? tr("Received from") : tr("Paid to"),
                        entry ? entry->party.value_or(QString()) : QString());
    m_note = lineField(column, this, QStringLiteral("entryNote"), tr("Note"),
                       entry ? entry->note.value_or(QString()) : QString());
    m_reference = lineField(column, this, QStringLiteral("entryReference"), tr("Reference (optional)"),
                            entry ? entry->reference.value_or(QString()) : QString());
    m_reference->setPlaceholderText(tr("Receipt or transaction number"));

    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("entryError"));
    m_error->hide();
    column->addWidget(m_error);
}

QLayout *CashEntrySheet::buildActions(ui::Tone tone)
{
    const std::optional<CashEntry> &entry = m_args.entry;
    // A new entry has nothing to delete and a correction does not offer it. m_delete stays null in
    // both cases, which the layout below and setBusy() allow for.
    if (entry && !m_args.correcting) {
        m_delete = ui::button(ui::ButtonRole::text, QStringLiteral("deleteEntry"), tr("Delete"), this,
                              Glyph::deleteOutline);
        ui::setTone(m_delete, ui::Tone::error);
        connect(m_delete, &QPushButton::clicked, this, [this] { startDetached(remove()); });
    }
    const QString saveLabel = m_args.correcting ? tr("Save Correction") : entry ? tr("Update") : tr("Save");
    m_save = new ui::BusyButton(QStringLiteral("saveEntry"), saveLabel, this);
    ui::setTone(m_save, tone);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // Return clicks the button instead of calling save(), so it has no effect while the button is
    // disabled.
    connect(m_amount, &QLineEdit::returnPressed, m_save, &QPushButton::click);
    auto *actions = new QHBoxLayout;
    if (m_delete)
        actions->addWidget(m_delete);
    actions->addStretch(1);
    actions->addWidget(m_save);
    return actions;
}

CashEntrySheet::~CashEntrySheet() = default;

void CashEntrySheet::showDate()
{
    m_dateButton->setText(m_date ? dayText(m_date->date()) : tr("date unknown"));
}

QCoro::Task<> CashEntrySheet::pickDate()
{
    QPointer<CashEntrySheet> self(this);
    const QDate today = m_scope.clock().now().date();
    // The last day offered is the one 24 hours from now: at 10:00 on 5 March it is 6 March, so an
    // entry can be dated a day ahead.
    const QDate last = m_scope.clock().now().addSecs(24 * 3600).date();
    const QDate shown = m_date ? m_date->date() : today;
    const std::optional<QDate> day = co_await pickDay(this, tr("Date"), shown, QDate(2020, 1, 1), last);
    // The sheet may have gone while the picker was open, so this comes before any member is
    // touched. A cancelled picker leaves m_date as it was.
    if (!self || !day)
        co_return;
    // The picked day replaces the time of day as well: an entry from 14:30 moves to the start of
    // its day even if the same day is picked again.
    m_date = startOfDay(*day);
    showDate();
}

QCoro::Task<> CashEntrySheet::loadCategories()
{
    QPointer<CashEntrySheet> self(this);
    std::optional<QList<CashCategory>> loaded;
    try {
        // The service is a temporary, but it lives until the end of the full expression and so
        // across the wait.
        loaded = co_await CashService(m_scope.api(), m_scope.syncEngine()).categories(m_args.book.id);
    } catch (...) {
        // Without categories the field offers only "Uncategorised".
    }
    if (!self)
        co_return;
    // Only a successful read replaces the list. When the reload after a new category fails, the
    // earlier choices stay.
    if (loaded)
        m_categories = std::move(*loaded);
    if (m_categoriesLoading)
        m_categoriesLoading->hide();
    showCategories();
}

// Redraws both pickers from m_categories and the two chosen ids. The ids are the state and the
// pickers only mirror them: each callback changes an id and calls this again, as do a load and a
// newly made category.
void CashEntrySheet::showCategories()
{
    if (!m_category)
        return;
    const QList<CategoryChoice> choices = categoryChoices(m_categories, m_args.type);
    QList<CategoryChoice> offered;
    // Stays empty when the chosen id is not in the list, as before the load or after a failed one.
    // m_categoryId is kept all the same, so saving another change does not drop the entry's
    // category.
    std::optional<CategoryChoice> current;
    for (const CategoryChoice &c : choices) {
        // Picking a category without an id would set nothing, and its empty id would equal an
        // unset m_categoryId and be shown as chosen.
        if (!c.category.id)
            continue;
        offered.append(c);
        if (c.category.id == m_categoryId)
            current = c;
    }
    m_category->setOptions<CategoryChoice>(
        offered, current,
        {.labelOf = [](const CategoryChoice &c) { return c.category.name; },
         .subtitleOf =
             [](const CategoryChoice &c) { return c.relevant ? QString() : otherKindLine(c.category); },
         .onChanged =
             [this](std::optional<CategoryChoice> c) {
                 m_categoryId = c ? c->category.id : std::nullopt;
                 // A sub-category belongs to its parent. Were it kept, the form would pair it with
                 // a category it is not filed under.
                 m_subCategoryId.reset();
                 showCategories();
             }});
    m_subBlock->setVisible(m_categoryId.has_value());
    QList<CashCategory> subs;
    std::optional<CashCategory> currentSub;
    // Only children of the chosen category are offered. If that category is not in the list the
    // picker is empty, but m_subCategoryId is left alone and still sent.
    if (const CashCategory *parent = findCategory(m_categories, m_categoryId)) {
        for (const CashCategory &s : parent->children) {
            if (!s.id)
                continue;
            subs.append(s);
            if (s.id == m_subCategoryId)
                currentSub = s;
        }
    }
    m_subCategory->setOptions<CashCategory>(subs, currentSub,
                                            {.labelOf = [](const CashCategory &c) { return c.name; },
                                             .onChanged =
                                                 [this](std::optional<CashCategory> c) {
                                                     m_subCategoryId = c ? c->id : std::nullopt;
                                                     showCategories();
                                                 }});
}

// Asks for a name, makes the category in this book, reloads the list and selects the new id. With
// sub set it becomes a child of the chosen category, so one must be chosen first.
QCoro::Task<> CashEntrySheet::createCategory(bool sub)
{
    if (!m_args.book.id || (sub && !m_categoryId))
        co_return;
    QPointer<CashEntrySheet> self(this);
    std::optional<QString> parentName;
    std::optional<QString> parentId;
    if (sub) {
        // Copied before the first wait, so the child goes under the category that was chosen when
        // the button was pressed.
        parentId = m_categoryId;
        const CashCategory *parent = findCategory(m_categories, m_categoryId);
        // Set even when the parent is not in the list, because an unset name tells
        // askCategoryName() that a top-level category is meant.
        parentName = parent ? parent->name : QString();
    }
    const std::optional<QString> name = co_await askCategoryName(this, parentName);
    if (!self || !name)
        co_return;
    CashService cash(m_scope.api(), m_scope.syncEngine());
    CategoryDraft category{
        .name = *name, .kind = m_args.type, .parentId = parentId, .bookId = m_args.book.id};
    QCoro::Task<QString> creating = cash.createCategory(std::move(category));
    const std::optional<QString> id = co_await ui::guarded(this, std::move(creating));
    if (!id)
        co_return;
    // The reload comes before the selection because showCategories() can show the new id as chosen
    // only when m_categories holds it. If the reload fails, the id is still set and goes into the
    // form.
    co_await loadCategories();
    if (!self)
        co_return;
    if (sub) {
        m_subCategoryId = *id;
    } else {
        m_categoryId = *id;
        // The former sub-category belonged to another parent, and a category made just now has
        // none to choose.
        m_subCategoryId.reset();
    }
    showCategories();
}

void CashEntrySheet::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
    if (m_delete)
        m_delete->setEnabled(!busy);
}

void CashEntrySheet::showError(const std::optional<QString> &text)
{
    ui::showText(m_error, text);
}

QCoro::Task<> CashEntrySheet::save()
{
    if (m_busy)
        co_return;
    const std::optional<CashEntry> &entry = m_args.entry;
    std::optional<double> amount;
    if (entry && m_amount->text() == m_initialAmount)
        amount = entry->amount; // unchanged: the number as it was read
    else
        amount = entryAmount(m_amount->text());
    // Tests for a missing number, not for zero, so the rule in the message rests on entryAmount().
    // An untouched stored amount passes whatever its value.
    if (!amount) {
        showError(tr("Enter an amount greater than zero."));
        co_return;
    }
    const bool transfer = m_args.type == u"TRANSFER";
    if (transfer && !m_targetBookId) {
        showError(tr("Choose the book the money is going to."));
        co_return;
    }
    // Both ids are dereferenced without a test further on. A new entry has no id yet, so the
    // second test applies only to an existing one.
    if (!m_args.book.id || (entry && !entry->id)) {
        showError(tr("This entry has no id and cannot be changed."));
        co_return;
    }
    QPointer<CashEntrySheet> self(this);
    std::optional<QString> reason;
    if (m_args.correcting) {
        QCoro::Task<std::optional<QString>> asking = askCorrectionReason(this, m_keptReason);
        reason = co_await std::move(asking);
        // Cancelling the question ends the save before anything is sent or marked busy, and the
        // form stays as typed.
        if (!self || !reason)
            co_return;
    }
    // Busy starts only here, so none of the early returns above has to undo it.
    setBusy(true);
    showError(std::nullopt);
    // dateAsSent carries the entry's own value along even when another date was picked; a new
    // entry has none and passes a JSON null.
    EntryForm form{.bookId = *m_args.book.id,
                   .type = m_args.type,
                   .amount = *amount,
                   .date = m_date,
                   .dateAsSent = entry ? entry->dateAsSent : json::bj::value(nullptr),
                   .mode = m_mode->currentData().toString(),
                   .categoryId = m_categoryId,
                   .subCategoryId = m_subCategoryId,
                   .party = m_party->text(),
                   .note = m_note->text(),
                   .reference = m_reference->text(),
                   .transferBookId = m_targetBookId,
                   .reason = reason};
    // sendEntry() holds this by reference, so it has to live in this coroutine's frame until the
    // answer is in.
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // Each press of Save on this sheet passes the same m_saveKey, so a retry after a lost answer
    // goes out under the key of the first try.
    QCoro::Task<bool> sending =
        sendEntry(cash, m_args.correcting, entry ? entry->id : std::nullopt, std::move(form), m_saveKey);
    auto onFailure = ui::OnFailure::handle([this, reason](const ui::Failure &f) {
        // Only a failure makes the sheet usable again; after a success it closes while still busy.
        setBusy(false);
        showError(f.message);
        // Without an answer the service may hold this reason under the UUID a
        // retry reuses: it stays, locked, until recorded or the sheet closes.
        // A refusal recorded nothing.
        if (m_args.correcting)
            m_keptReason = f.status ? std::nullopt : reason;
    });
    const std::optional<bool> sent = co_await ui::guarded(this, std::move(sending), std::move(onFailure));
    if (!sent)
        co_return;
    // Has to be emitted before accept(), because runEntrySheet() looks at its flag once the sheet
    // has finished.
    if (*sent)
        Q_EMIT queued();
    accept();
}

QCoro::Task<> CashEntrySheet::remove()
{
    const std::optional<CashEntry> &entry = m_args.entry;
    if (m_busy || !entry || !entry->id)
        co_return;
    setBusy(true);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // Deletion has a key of its own, so it never goes out under the key of a save that failed
    // before it.
    QCoro::Task<> removal = cash.deleteEntry(*entry->id, m_deleteKey);
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        setBusy(false);
        showError(f.message);
    });
    if (co_await ui::guarded(this, std::move(removal), std::move(onFailure)))
        accept();
}

QCoro::Task<bool> runEntrySheet(QWidget *context, AppScope &scope, EntrySheetArgs args)
{
    // The calling widget can go while the sheet is open; the snack bar is shown only if it is
    // still there.
    QPointer<QWidget> window(context);
    auto *sheet = new CashEntrySheet(context, scope, std::move(args));
    bool wasQueued = false;
    // The flag is captured by reference and lives in this coroutine's frame, which outlasts the
    // wait. With the sheet as context, the connection ends with it.
    QObject::connect(sheet, &CashEntrySheet::queued, sheet, [&wasQueued] { wasQueued = true; });
    // Set up before open(), so an end of the sheet cannot come before something waits for it.
    auto ended = platform::finishedOrGone(sheet);
    sheet->setHeightFactor(0);
    sheet->open();
    const std::optional<int> result = co_await std::move(ended);
    if (wasQueued && window)
        SnackBar::show(window,
                       CashEntrySheet::tr("No connection - the entry is saved here and sent when the line "
                                          "returns."));
    // An empty result does not equal Accepted, so a sheet that went away without finishing counts
    // as nothing saved.
    co_return result == BottomSheet::Accepted;
}

} // namespace tandivo::cash
