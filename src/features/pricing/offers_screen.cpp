/*
 * Shows promotions in a table and lets the user add, change or stop them. The constructor wires
 * the columns, buttons and loader, then starts the first load, which fills the product and
 * category lists along with the rows. Those two lists are kept as members because the editor sheet
 * is handed copies of them and the table text needs the categories. A saved edit loads everything
 * again, so the rows come from the service and not from what was typed.
 */
#include "features/pricing/offers_screen.h"

#include "features/pricing/offer_fields.h"
#include "features/pricing/offer_sheet.h"

#include "core/format.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"

#include "core/async.h"

#include <QPointer>
#include <QPushButton>

namespace tandivo::pricing {

OffersScreen::OffersScreen(AppScope &scope, QWidget *parent)
    : RecordActionsPage(QStringLiteral("offersScreen"), parent), m_scope(scope), m_promotions(scope.api())
{
    // The model is a child of this screen, so the column function that captures `this` does not
    // outlive it. It asks for the currency and categories each time it is called instead of
    // storing them when the columns are set up.
    m_offers = new ui::RecordModel<Promotion>(
        {{.title = tr("Offer"),
          .text = [](const Promotion &o) { return o.name; },
          .struck = [](const Promotion &o) { return offerStopped(o); }},
         {.title = tr("What it gives"),
          .text = [this](const Promotion &o) -> QString {
              return describeOffer(o, currency()) + QStringLiteral(" on ") + offerCovers(o, m_categories);
          }},
         {.title = tr("When"), .text = [](const Promotion &o) { return offerDates(o); }},
         {.title = tr("Status"),
          .text = [](const Promotion &o) { return offerStatus(o); },
          .tone = [](const Promotion &o) { return offerTone(o); }}},
        this);
    setList(QStringLiteral("offersList"), m_offers);
    list()->setEmptyState(
        Glyph::localOffer, tr("No offers yet"),
        tr("An offer changes what the till charges while it runs \u2014 a percentage off, a "
           "special price, buy two get one free \u2014 and stops by itself on the day you set."));
    list()->setFailureTitle(tr("Could not load offers"));

    auto *change =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("change"), tr("Change"), this, Glyph::edit);
    change->setToolTip(tr("Change"));
    auto *stopButton =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("stop"), tr("Stop"), this, Glyph::block);
    stopButton->setToolTip(tr("Stop"));
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("newOffer"), tr("New offer"), this, Glyph::add);
    // An empty optional is what tells the sheet that the offer is new; the change action passes
    // the record of the chosen row instead.
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    // A double click or Enter changes the offer, the Delete key stops it.
    addAction({.button = change,
               .run = [this](int row) { startDetached(edit(m_offers->at(row))); },
               .key = ui::ActionKey::open});
    // A stopped offer can be changed but not stopped again.
    addAction({.button = stopButton,
               .applies = [this](int row) { return !offerStopped(m_offers->at(row)); },
               .run = [this](int row) { startDetached(stop(m_offers->at(row))); },
               .key = ui::ActionKey::remove});
    setAddButton(add);
    setLoader([this] { return load(); });
    // The first load comes last because load() uses the list at once, and the model soon after, so
    // both must already be in place.
    startDetached(load());
}

QCoro::Task<> OffersScreen::load()
{
    // The ticket marks this load, so that its result or failure can be told from that of a load
    // begun later while this one was waiting.
    const int ticket = list()->beginLoad();
    // All three start now and run together; each is awaited so none outlives the load.
    QCoro::Task<QList<Promotion>> offersTask = m_promotions.list();
    // The products from the catalogue the pull keeps, not the service's whole list.
    catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
    QCoro::Task<> productsTask = catalogue.ensureLoaded();
    QCoro::Task<QList<PromotionCategory>> categoriesTask = m_promotions.categories();
    auto reads = ui::allOf(std::move(offersTask), std::move(productsTask), std::move(categoriesTask));
    // A failure of an overtaken load is dropped, otherwise it would replace the rows or progress
    // of the newer one.
    auto onFailure = ui::OnFailure::handle([this, ticket](const ui::Failure &f) {
        if (list()->isCurrentLoad(ticket))
            list()->showFailure(f.error);
    });
    auto got = co_await ui::guarded(this, std::move(reads), std::move(onFailure));
    // The empty result is tested first, since the tuple is read below. With loads 1 and 2 both
    // running, a late answer to 1 stops here and leaves the rows of 2 alone.
    if (!got || !list()->isCurrentLoad(ticket))
        co_return;
    // Products and categories are replaced before the records, because the "What it gives" column
    // reads m_categories and would otherwise describe new offers with the old categories. The
    // products task yields no value, so they are read from the catalogue itself.
    m_products = catalogue.products();
    m_categories = std::move(std::get<2>(*got));
    m_offers->setRecords(std::move(std::get<0>(*got)));
    list()->showRecords();
}

QString OffersScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

// The offer is taken by value, so the sheet keeps its own copy even if a load replaces the records
// while it is open.
QCoro::Task<> OffersScreen::edit(std::optional<Promotion> offer)
{
    // The screen can be destroyed while the sheet is open. The guarded pointer then turns null,
    // and the load below must not touch members any more.
    QPointer<OffersScreen> self(this);
    OfferSheetInput input{.offer = std::move(offer),
                          .products = m_products,
                          .categories = m_categories,
                          .currency = currency(),
                          .clock = &m_scope.clock()};
    QCoro::Task<bool> editing = editOffer(this, m_promotions, std::move(input));
    const bool saved = co_await std::move(editing);
    if (!self || !saved)
        co_return;
    co_await load();
}

// Not a coroutine itself: it hands back the task of confirmAndRun, and `offer` is gone once it
// returns. The function passed on therefore holds its own copies of the service and the id, and is
// mutable so that it can call stop() on that copy.
QCoro::Task<> OffersScreen::stop(Promotion offer)
{
    ui::Question question{
        .title = tr("Stop this offer?"),
        .message =
            tr("\"%1\" stops applying at the till straight away.\n\nIt is kept rather than deleted \u2014 it "
               "is part of why past takings look as they do.")
                .arg(format::isolated(offer.name)),
        .confirmLabel = tr("Stop it"),
        .cancelLabel = tr("Keep running"),
        .destructive = true};
    return confirmAndRun(std::move(question), [promotions = m_promotions, id = offer.id]() mutable {
        return promotions.stop(id);
    });
}

} // namespace tandivo::pricing
