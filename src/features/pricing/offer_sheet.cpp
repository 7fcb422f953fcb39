/*
 * Lets the user create or change one offer in a form sheet and saves it through the promotion
 * service. The constructor fills the fields and the kind, scope, category, product and date
 * members from the stored offer or from defaults. Chips and pickers change those members and then
 * call showKind() or refreshPickers(), which bring the widgets in line. On save, draft() gathers
 * fields and members, offerBody() turns them into JSON, and save() updates or creates. editOffer()
 * opens the sheet and awaits whether it was accepted.
 */
#include "features/pricing/offer_sheet.h"

#include "services/pricing/promotion_service.h"
#include "shared/date_range_sheet.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/number_text.h"

#include "platform/finished_or_gone.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/iso_time.h"
#include "core/json_convert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tandivo::pricing {

namespace {

struct KindText
{
    const char *kind;
    const char *chip;
    const char *help;
};

constexpr KindText kKinds[] = {
    {"PERCENT_OFF", "Percent off", "10% off the chosen products"},
    {"AMOUNT_OFF", "Amount off", "GHS 5 off each one"},
    {"SPECIAL_PRICE", "Special price", "Sells at this price while it runs"},
    {"MULTIBUY", "Multi-buy", "Buy 2 get 1 free, or 3 for 50"},
    {"BASKET", "Whole basket", "10% off any sale over an amount"},
};

} // namespace

// The title reads input before the member initialiser moves it into m_input, which works because
// the base class is initialised first.
OfferSheet::OfferSheet(QWidget *context, PromotionService &promotions, OfferSheetInput input)
    : FormSheet(context, {.objectName = QStringLiteral("offerSheet"),
                          .title = input.offer ? tr("Change this offer") : tr("New offer"),
                          .saveName = QStringLiteral("save"),
                          .saveLabel = tr("Save offer")}),
      m_promotions(promotions), m_input(std::move(input))
{
    // A new offer starts from an empty Promotion, so the value_or() defaults below serve both
    // cases.
    const Promotion stored = m_input.offer.value_or(Promotion{});
    const QDateTime now = (m_input.clock ? *m_input.clock : Clock::system()).now();
    const DateRange fallback = defaultOfferRange(now);
    m_kind = stored.kind.value_or(QStringLiteral("PERCENT_OFF"));
    m_scope = stored.scope.value_or(QStringLiteral("PRODUCTS"));
    // The same rule as in chooseKind(): a whole-basket offer has the scope ALL, whatever was
    // stored.
    if (m_kind == u"BASKET")
        m_scope = QStringLiteral("ALL");
    m_categoryId = stored.categoryId;
    m_productIds = stored.productIds;
    // Each end falls back by itself: a stored start is kept even when the stored end is missing.
    m_when = {stored.startsAt.value_or(fallback.start), stored.endsAt.value_or(fallback.end)};

    QWidget *body = this->body();
    QVBoxLayout *c = column();

    m_name = new ui::FormField(QStringLiteral("name"), tr("What is it called?"), body);
    m_name->setRequired(tr("Give the offer a name."));
    m_name->addRule([](const QString &v) -> std::optional<QString> {
        if (v.trimmed().isEmpty())
            return tr("Give the offer a name.");
        return std::nullopt;
    });
    m_name->setHelper(tr("This is what a customer sees on the receipt"));
    m_name->edit()->setText(stored.name);
    c->addWidget(m_name);
    form()->addField(m_name);

    buildKind(body);
    c->addWidget(ui::label(tr("What kind of offer"), ui::TextRole::label, body));
    c->addWidget(m_kindChips);
    c->addWidget(m_kindHelp);

    m_multiBuy = new QWidget(body);
    auto *mb = new QVBoxLayout(m_multiBuy);
    mb->setContentsMargins(0, 0, 0, 0);
    auto *pair = new QHBoxLayout;
    m_buy = new ui::FormField(QStringLiteral("buyQty"), tr("Buy how many *"), m_multiBuy);
    // The field is hidden for the other kinds, so the rule lets them pass; otherwise a box nobody
    // can see would block the save. For MULTIBUY, 2 passes while an empty box and 0 are refused.
    m_buy->addRule([this](const QString &v) -> std::optional<QString> {
        if (m_kind != u"MULTIBUY")
            return std::nullopt;
        const std::optional<qint64> n = wholeOf(v);
        return n && *n > 0 ? std::nullopt : std::optional<QString>(tr("How many?"));
    });
    m_buy->edit()->setText(quantityText(stored.buyQty));
    m_free = new ui::FormField(QStringLiteral("freeQty"), tr("Get how many free"), m_multiBuy);
    m_free->edit()->setText(quantityText(stored.freeQty));
    // Tops aligned: an error line under one leaves the other where it was.
    pair->addWidget(m_buy, 0, Qt::AlignTop);
    pair->addWidget(m_free, 0, Qt::AlignTop);
    mb->addLayout(pair);
    mb->addWidget(ui::label(tr("or"), ui::TextRole::helper, m_multiBuy));
    m_bundle = new ui::FormField(QStringLiteral("bundlePrice"),
                                 tr("The group costs (%1)").arg(m_input.currency), m_multiBuy);
    m_bundle->setHelper(tr("e.g. 3 for 50. Leave the free box empty if you use this"));
    m_bundle->edit()->setText(valueFieldText(stored.bundlePrice));
    mb->addWidget(m_bundle);
    c->addWidget(m_multiBuy);
    form()->addField(m_buy);

    m_value = new ui::FormField(QStringLiteral("value"), QString(), body);
    // MULTIBUY hides this field, so it passes. The other kinds need more than 0, and text that
    // decimalOrZero() reads as 0 is refused with the same message.
    m_value->addRule([this](const QString &v) -> std::optional<QString> {
        if (m_kind == u"MULTIBUY" || ui::decimalOrZero(v) > 0)
            return std::nullopt;
        return tr("Put a number in.");
    });
    m_value->edit()->setText(valueFieldText(stored.value));
    c->addWidget(m_value);
    form()->addField(m_value);

    m_minSpend = new ui::FormField(QStringLiteral("minSpend"),
                                   tr("Only on sales over (%1)").arg(m_input.currency), body);
    m_minSpend->edit()->setText(valueFieldText(stored.minSpend));
    c->addWidget(m_minSpend);

    buildScope(body);
    c->addWidget(m_scopeBox);

    c->addWidget(ui::label(tr("When it runs"), ui::TextRole::label, body));
    m_whenBox =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("when"), QString(), body, Glyph::dateRange);
    connect(m_whenBox, &QPushButton::clicked, this, [this] { startDetached(pickWhen()); });
    c->addWidget(m_whenBox);
    refreshWhen();

    form()->setSaveAction([this]() { return save(); });

    // Comes last because it sets labels and visibility on the kind, value, minimum spend and scope
    // widgets, which must all exist by now.
    showKind();
    setFocusProxy(m_name->edit());
}

void OfferSheet::buildKind(QWidget *parent)
{
    m_kindChips = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("kindChips"), parent);
    // The chip's id is the service's kind key, so current() can be stored in m_kind directly.
    for (const KindText &k : kKinds)
        m_kindChips->addChip(QString::fromLatin1(k.kind), tr(k.chip));
    m_kindChips->setSelected({m_kind});
    m_kindHelp = ui::wrappedLabel(QString(), ui::TextRole::helper, parent, QStringLiteral("kindHelp"));
    connect(m_kindChips, &ui::FilterChips::changed, this, [this] { chooseKind(m_kindChips->current()); });
}

// Runs after the stored scope, category and products are in the members, since it selects the
// scope chip and fills the pickers from them.
void OfferSheet::buildScope(QWidget *parent)
{
    m_scopeBox = new QWidget(parent);
    auto *s = new QVBoxLayout(m_scopeBox);
    s->setContentsMargins(0, 0, 0, 0);
    s->addWidget(ui::label(tr("What it applies to"), ui::TextRole::label, m_scopeBox));
    m_scopeChips =
        new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("scopeChips"), m_scopeBox);
    m_scopeChips->addChip(QStringLiteral("PRODUCTS"), tr("Chosen products"));
    m_scopeChips->addChip(QStringLiteral("CATEGORY"), tr("A whole category"));
    m_scopeChips->addChip(QStringLiteral("ALL"), tr("Everything"));
    m_scopeChips->setSelected({m_scope});
    // A changed scope swaps the visible picker; the chosen category and products stay in the
    // members, so switching back finds them again.
    connect(m_scopeChips, &ui::FilterChips::changed, this, [this] {
        m_scope = m_scopeChips->current();
        showKind();
    });
    s->addWidget(m_scopeChips);
    m_category = new SearchPickerField({.objectName = QStringLiteral("category"),
                                        .label = tr("Category *"),
                                        .hint = tr("Which category"),
                                        .noneLabel = tr("No category")},
                                       m_scopeBox);
    s->addWidget(m_category);
    m_product = new SearchPickerField({.objectName = QStringLiteral("product"),
                                       .label = tr("Products *"),
                                       .hint = tr("Add a product to this offer")},
                                      m_scopeBox);
    s->addWidget(m_product);
    m_chosen = new QWidget(m_scopeBox);
    m_chosen->setObjectName(QStringLiteral("chosenProducts"));
    new QHBoxLayout(m_chosen);
    m_chosen->layout()->setContentsMargins(0, 0, 0, 0);
    s->addWidget(m_chosen);
    refreshPickers();
}

void OfferSheet::chooseKind(const QString &kind)
{
    m_kind = kind;
    // A whole-basket offer covers everything; that choice stays afterwards.
    if (kind == u"BASKET") {
        m_scope = QStringLiteral("ALL");
        // The chips are told as well; they would otherwise still show the old scope when the scope
        // box comes back for another kind.
        m_scopeChips->setSelected({m_scope});
    }
    showKind();
}

// Brings help, labels and visibility in line with m_kind and m_scope without changing either, so
// it can run after any change of them.
void OfferSheet::showKind()
{
    QString help;
    for (const KindText &k : kKinds) {
        if (m_kind == QLatin1String(k.kind))
            help = tr(k.help);
    }
    m_kindHelp->setText(help);
    const bool multiBuy = m_kind == u"MULTIBUY";
    const bool basket = m_kind == u"BASKET";
    m_multiBuy->setVisible(multiBuy);
    m_value->setVisible(!multiBuy);
    if (m_kind == u"AMOUNT_OFF")
        m_value->setLabel(tr("Amount off each one (%1) *").arg(m_input.currency));
    else if (m_kind == u"SPECIAL_PRICE")
        m_value->setLabel(tr("It sells at (%1) *").arg(m_input.currency));
    else if (basket)
        m_value->setLabel(tr("Percent off the whole sale *"));
    else
        m_value->setLabel(tr("Percent off *"));
    m_minSpend->setVisible(basket);
    m_scopeBox->setVisible(!basket);
    m_category->setVisible(m_scope == u"CATEGORY");
    m_product->setVisible(m_scope == u"PRODUCTS");
    m_chosen->setVisible(m_scope == u"PRODUCTS");
}

// Rebuilds both pickers and the product chips from m_categoryId and m_productIds. The handlers set
// up here change a member and call this again, so the members decide what is shown.
void OfferSheet::refreshPickers()
{
    std::optional<PromotionCategory> currentCategory;
    // A stored category that is not in the list leaves the picker without a selection, but
    // m_categoryId keeps the id until the user picks.
    for (const PromotionCategory &cat : m_input.categories) {
        if (m_categoryId && cat.id == *m_categoryId)
            currentCategory = cat;
    }
    m_category->setOptions<PromotionCategory>(
        m_input.categories, currentCategory,
        {.labelOf = [](const PromotionCategory &cat) { return cat.name; },
         .onChanged =
             [this](std::optional<PromotionCategory> cat) {
                 m_categoryId = cat ? std::optional<QString>(cat->id) : std::nullopt;
                 refreshPickers();
             }});

    // Products already in the offer are left out of the picker: with 10 products and 2 of them
    // chosen, it lists 8.
    QList<Product> open;
    for (const Product &p : m_input.products) {
        if (!m_productIds.contains(p.id))
            open.append(p);
    }
    // Passes no current value, because a pick here adds to the offer's list instead of replacing a
    // single choice.
    m_product->setOptions<Product>(open, std::nullopt,
                                   {.labelOf = [](const Product &p) { return p.name; },
                                    .searchTextOf = [](const Product &p) { return p.sku; },
                                    .subtitleOf = [](const Product &p) { return p.sku; },
                                    .onChanged =
                                        [this](std::optional<Product> p) {
                                            if (p && !m_productIds.contains(p->id))
                                                m_productIds.append(p->id);
                                            refreshPickers();
                                        }});

    QLayout *row = m_chosen->layout();
    // takeAt() hands over the layout item, which is deleted here, but not the widget behind it.
    // That goes through deleteLater(), as this may run inside the clicked signal of the very chip
    // being removed.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (m_productIds.isEmpty())
        row->addWidget(ui::label(tr("No products chosen yet."), ui::TextRole::helper, m_chosen,
                                 QStringLiteral("noProducts")));
    for (const QString &id : m_productIds) {
        // Stands in for a product whose id is not in the given list, so that it still gets a chip
        // and can be removed.
        QString name = tr("Product");
        for (const Product &p : m_input.products) {
            if (p.id == id)
                name = p.name;
        }
        auto *chip =
            ui::button(ui::ButtonRole::chip, QStringLiteral("chosen_") + id, name, m_chosen, Glyph::close);
        chip->setToolTip(tr("Take it off this offer"));
        // The id is captured by value; a reference would point into m_productIds, which the
        // handler changes.
        connect(chip, &QPushButton::clicked, this, [this, id] {
            m_productIds.removeAll(id);
            refreshPickers();
        });
        row->addWidget(chip);
    }
    static_cast<QHBoxLayout *>(row)->addStretch(1);
}

void OfferSheet::refreshWhen()
{
    m_whenBox->setText(dayText(m_when.start.date()) + QStringLiteral("  to  ") + dayText(m_when.end.date()));
}

QCoro::Task<> OfferSheet::pickWhen()
{
    QPointer<OfferSheet> self(this);
    const QDate today = (m_input.clock ? *m_input.clock : Clock::system()).now().toLocalTime().date();
    // In 2025 this allows 1 January 2024 to the end of 1 January 2028.
    DateRangeRequest request{.first = startOfDay(QDate(today.year() - 1, 1, 1)),
                             .initial = m_when,
                             .last = endOfDay(QDate(today.year() + 3, 1, 1)),
                             .title = tr("When it runs"),
                             .clock = m_input.clock};
    QCoro::Task<std::optional<DateRange>> picking = pickDateRange(this, std::move(request));
    const std::optional<DateRange> picked = co_await std::move(picking);
    // The sheet may have closed while the picker was up, and a dismissed picker gives none; the
    // old range then stays.
    if (!self || !picked)
        co_return;
    // Widens the pick to whole days, as for a new offer: the first day's start to the last day's
    // end.
    m_when = {startOfDay(picked->start.date()), endOfDay(picked->end.date())};
    refreshWhen();
}

// Hands over the hidden fields too; offerBody() sorts out which quantities, prices and choices
// count for the kind and scope.
OfferDraft OfferSheet::draft() const
{
    return {.name = m_name->value(),
            .kind = m_kind,
            .scope = m_scope,
            .value = m_value->value(),
            .buy = m_buy->value(),
            .free = m_free->value(),
            .bundle = m_bundle->value(),
            .minSpend = m_minSpend->value(),
            .categoryId = m_categoryId,
            .productIds = m_productIds,
            .when = m_when};
}

QCoro::Task<> OfferSheet::save()
{
    // A stopped offer stays stopped when it is changed.
    const bool active = !m_input.offer || m_input.offer->active != false;
    // Built before the first await, so the request carries the form as it stood when the save
    // began.
    json::bj::object body = offerBody(draft(), active);
    // An existing offer is updated under its id. Nothing is caught here, so a failed request
    // leaves through the task to whoever awaits it.
    if (m_input.offer) {
        QCoro::Task<> update = m_promotions.update(m_input.offer->id, std::move(body));
        co_await std::move(update);
    } else {
        QCoro::Task<> create = m_promotions.create(std::move(body));
        co_await std::move(create);
    }
}

// True only when the sheet ended accepted. The flag is shared with the finished handler, as the
// sheet can be gone when the await returns, and it stays false if the sheet vanishes without
// finishing.
QCoro::Task<bool> editOffer(QWidget *context, PromotionService &promotions, OfferSheetInput input)
{
    auto *sheet = new OfferSheet(context, promotions, std::move(input));
    auto saved = std::make_shared<bool>(false);
    QObject::connect(sheet, &BottomSheet::finished, sheet,
                     [saved](int result) { *saved = result == BottomSheet::Accepted; });
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    sheet->setFocus();
    co_await std::move(ended);
    co_return *saved;
}

} // namespace tandivo::pricing
