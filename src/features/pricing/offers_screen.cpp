#include "features/pricing/offers_screen.h"

#include "features/pricing/offer_fields.h"
#include "features/pricing/offer_sheet.h"

#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include "core/async.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::pricing {

namespace {

using OfferObject = json::bj::object;

} // namespace

OffersScreen::OffersScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_promotions(scope.api())
{
    setObjectName(QStringLiteral("offersScreen"));
    auto *layout = new QVBoxLayout(this);
    m_model = new ui::RecordModel<OfferObject>(
        {{.title = tr("Offer"), .text = [](const OfferObject &o) { return textOf(o, "name"); }},
         {.title = tr("What it gives"),
          .text = [this](const OfferObject &o) -> QString {
              return describeOffer(o, currency()) + QStringLiteral(" on ") + offerCovers(o, m_categories);
          }},
         {.title = tr("When"), .text = [](const OfferObject &o) { return offerDates(o); }},
         {.title = tr("Status"), .text = [](const OfferObject &o) { return offerStatus(o); }}},
        this);
    m_list = new ui::RecordListView(QStringLiteral("offersList"), this);
    m_list->setModel(m_model);
    // Few rows: each column as wide as its text, the last one takes the rest.
    m_list->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->table()->horizontalHeader()->setStretchLastSection(true);
    m_list->setEmptyState(
        Glyph::localOffer, tr("No offers yet"),
        tr("An offer changes what the till charges while it runs \u2014 a percentage off, a "
           "special price, buy two get one free \u2014 and stops by itself on the day you set."));
    m_list->setFailureTitle(tr("Could not load offers"));
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    connect(m_list, &ui::RecordListView::recordActivated, this,
            [this](int row) { startDetached(edit(m_model->at(row))); });
    layout->addWidget(m_list, 1);

    auto *actions = new QHBoxLayout;
    m_change =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("change"), tr("Change"), this, Glyph::edit);
    m_change->setToolTip(tr("Change"));
    m_stop = ui::button(ui::ButtonRole::outlined, QStringLiteral("stop"), tr("Stop"), this, Glyph::block);
    m_stop->setToolTip(tr("Stop"));
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("newOffer"), tr("New offer"), this, Glyph::add);
    actions->addWidget(m_change);
    actions->addWidget(m_stop);
    actions->addStretch(1);
    actions->addWidget(add);
    layout->addLayout(actions);
    connect(m_change, &QPushButton::clicked, this, [this] {
        if (auto o = selected())
            startDetached(edit(std::move(*o)));
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (auto o = selected())
            startDetached(stop(std::move(*o)));
    });
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    connect(m_list->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OffersScreen::updateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &OffersScreen::updateActions);
    updateActions();
    startDetached(load());
}

QString OffersScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

QCoro::Task<> OffersScreen::load()
{
    QPointer<OffersScreen> self(this);
    const int ticket = m_list->beginLoad();
    // All three start now and run together; each is awaited so none outlives the load.
    QCoro::Task<QList<OfferObject>> offersTask = m_promotions.list();
    QCoro::Task<QList<Product>> productsTask = m_promotions.products();
    QCoro::Task<QList<OfferObject>> categoriesTask = m_promotions.categories();
    std::exception_ptr failed;
    QList<OfferObject> offers;
    QList<Product> products;
    QList<OfferObject> categories;
    try {
        offers = co_await std::move(offersTask);
    } catch (...) {
        failed = std::current_exception();
    }
    try {
        products = co_await std::move(productsTask);
    } catch (...) {
        if (!failed)
            failed = std::current_exception();
    }
    try {
        categories = co_await std::move(categoriesTask);
    } catch (...) {
        if (!failed)
            failed = std::current_exception();
    }
    if (!self || !m_list->isCurrentLoad(ticket))
        co_return;
    if (failed) {
        m_list->showFailure(failed);
        co_return;
    }
    m_products = std::move(products);
    m_categories = std::move(categories);
    m_model->setRecords(std::move(offers));
    m_list->showRecords();
}

std::optional<json::bj::object> OffersScreen::selected() const
{
    const QModelIndex current = m_list->table()->selectionModel()->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const int row = m_list->sourceRow(current.row());
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return m_model->at(row);
}

void OffersScreen::updateActions()
{
    const std::optional<OfferObject> o = selected();
    m_change->setEnabled(o.has_value());
    // A stopped offer can be changed but not stopped again.
    m_stop->setEnabled(o && !offerStopped(*o));
}

QCoro::Task<> OffersScreen::edit(std::optional<json::bj::object> offer)
{
    QPointer<OffersScreen> self(this);
    OfferSheetInput input{.offer = std::move(offer),
                          .products = m_products,
                          .categories = m_categories,
                          .currency = currency()};
    QCoro::Task<bool> editing = editOffer(this, m_promotions, std::move(input));
    const bool saved = co_await std::move(editing);
    if (!self || !saved)
        co_return;
    co_await load();
}

QCoro::Task<> OffersScreen::stop(json::bj::object offer)
{
    QPointer<OffersScreen> self(this);
    ui::Question question{
        .title = tr("Stop this offer?"),
        .message =
            tr("\"%1\" stops applying at the till straight away.\n\nIt is kept rather than deleted \u2014 it "
               "is part of why past takings look as they do.")
                .arg(textOf(offer, "name")),
        .confirmLabel = tr("Stop it"),
        .cancelLabel = tr("Keep running"),
        .destructive = true};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    m_stop->setEnabled(false);
    QCoro::Task<> stopping = m_promotions.stop(textOf(offer, "id"));
    const bool stopped = co_await ui::guarded(this, std::move(stopping));
    if (!self)
        co_return;
    updateActions();
    if (stopped)
        co_await load();
}

} // namespace tandivo::pricing
