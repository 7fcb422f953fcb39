/*
 * Lists the cash categories as cards with their sub-categories and lets them be added, edited,
 * removed or started from a common set. Each change goes to the service and is followed by load(),
 * and showList() then builds the cards anew, so no card is patched in place. Loads can overlap,
 * and a number from m_loads lets only the newest one fill the screen. Without the owner's
 * admission the constructor stops early and load() does nothing.
 */
#include "features/cash/cash_categories_screen.h"

#include "features/cash/category_dialog.h"
#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/format.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::cash {

namespace {

// Any kind other than IN and OUT, an empty one included, reads as "Both". The texts use the
// screen's tr() because a free function has no translation context of its own.
QString kindLabel(const QString &kind)
{
    if (kind == u"IN")
        return CashCategoriesScreen::tr("Money in");
    if (kind == u"OUT")
        return CashCategoriesScreen::tr("Money out");
    return CashCategoriesScreen::tr("Both");
}

QToolButton *iconButton(QWidget *parent, Glyph glyph, const QString &name, const QString &tip, bool enabled)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(icons::icon(glyph, 20, ui::color(ui::ColorRole::onSurfaceVariant)));
    b->setAutoRaise(true);
    b->setEnabled(enabled);
    return b;
}

} // namespace

CashCategoriesScreen::CashCategoriesScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope),
      m_pages(new ui::LoadStack({QStringLiteral("categoriesLoading"), QStringLiteral("categoriesFailed")}, this, 40))
{
    setObjectName(QStringLiteral("cashCategoriesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Cash categories"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    m_pages->setObjectName(QStringLiteral("categoryPages"));
    // On refusal the list widgets are never built. m_permitted stays false, which keeps load()
    // from reaching them.
    if (!admitOwner(scope, m_pages))
        return;
    m_permitted = true;
    connect(m_pages, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });

    // This button is the only way to seed(), so the starter set is offered only while the list is
    // empty.
    m_empty = new EmptyState(Glyph::sell, tr("No categories yet"),
                             tr("Add your own, or start from a common set you can rename and prune."),
                             tr("Add starter categories"), [this] { startDetached(seed()); }, m_pages);
    m_empty->setObjectName(QStringLiteral("noCategories"));
    m_pages->addWidget(m_empty);

    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("categoriesList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    m_listPage = new QWidget;
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(16, 12, 16, 96); // room under the last card for the floating button
    m_list->setSpacing(10);
    scroll->setWidget(m_listPage);
    m_pages->addWidget(scroll);
    // The page in the stack is the scroll area and not m_listPage, so this is the widget
    // showList() has to switch to.
    m_scroll = scroll;

    QPushButton *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("newCategoryButton"), tr("New category"), this, Glyph::add);
    add->setMinimumHeight(48);
    // The button is a child of the screen and no layout holds it, so its size is set by hand.
    add->adjustSize();
    ui::keepFloating(add, this);
    // Empty arguments carry neither an existing category nor a parent, so the dialog starts a new
    // top-level one.
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit({})); });
    startDetached(load());
}

QCoro::Task<> CashCategoriesScreen::load()
{
    if (!m_permitted)
        co_return;
    // Starting a load makes earlier ones stale. Both the failure handler and the code after the
    // wait compare this number, so a slow older answer cannot replace a newer list.
    const int load = m_loads.next();
    m_pages->showLoading();
    CashService cash(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (m_loads.isCurrent(load))
            m_pages->showFailure(tr("Could not load"), f.message);
    });
    // No book is named here, unlike in the ledger of one book, which passes its id.
    std::optional<QList<CashCategory>> categories = co_await ui::guarded(this, cash.categories(std::nullopt), std::move(onFailure));
    if (!categories || !m_loads.isCurrent(load))
        co_return;
    m_categories = std::move(*categories);
    showList();
}

// Builds one card with a row for each sub-category. The click handlers capture the category by
// value, since load() replaces m_categories and a reference into it would be left dangling.
QWidget *CashCategoriesScreen::categoryCard(const CashCategory &category)
{
    auto *card = new ui::Card(m_listPage, QStringLiteral("categoryCard"));
    auto *top = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    QLabel *name = ui::label(category.name, ui::TextRole::rowTitle, card, QStringLiteral("categoryName"));
    ui::setEmphasis(name, true);
    names->addWidget(name);
    names->addWidget(ui::label(kindLabel(category.kind), ui::TextRole::caption, card, QStringLiteral("categoryKind")));
    top->addLayout(names, 1);
    // Editing, removing and adding below a category all need its id. Without one the buttons are
    // still shown, but disabled.
    const bool known = category.id.has_value();
    QToolButton *addSub =
        iconButton(card, Glyph::subdirectoryArrowRight, QStringLiteral("addSubCategory"), tr("Add sub-category"), known);
    QToolButton *change = iconButton(card, Glyph::edit, QStringLiteral("editCategory"), tr("Edit"), known);
    QToolButton *drop = iconButton(card, Glyph::deleteOutline, QStringLiteral("removeCategory"), tr("Remove"), known);
    // Passes the parent's id to place the new category, and its name along with it.
    connect(addSub, &QToolButton::clicked, this, [this, category] {
        startDetached(edit({.parentId = category.id, .parentName = category.name}));
    });
    connect(change, &QToolButton::clicked, this, [this, category] { startDetached(edit({.existing = category})); });
    connect(drop, &QToolButton::clicked, this, [this, category] { startDetached(remove(category)); });
    top->addWidget(addSub);
    top->addWidget(change);
    top->addWidget(drop);
    card->column()->addLayout(top);
    // Sub-categories get no button to add below them, and their own children are not drawn, so a
    // card shows two levels.
    for (const CashCategory &child : category.children) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 0, 0);
        row->addWidget(icons::label(Glyph::subdirectoryArrowRight, 16, ui::color(ui::ColorRole::mutedText), card));
        row->addWidget(ui::label(child.name, ui::TextRole::body, card, QStringLiteral("subCategoryName")), 1);
        const bool childKnown = child.id.has_value();
        QToolButton *childEdit = iconButton(card, Glyph::edit, QStringLiteral("editSubCategory"), tr("Edit"), childKnown);
        QToolButton *childDrop =
            iconButton(card, Glyph::deleteOutline, QStringLiteral("removeSubCategory"), tr("Remove"), childKnown);
        connect(childEdit, &QToolButton::clicked, this, [this, child] { startDetached(edit({.existing = child})); });
        connect(childDrop, &QToolButton::clicked, this, [this, child] { startDetached(remove(child)); });
        row->addWidget(childEdit);
        row->addWidget(childDrop);
        card->column()->addLayout(row);
    }
    return card;
}

void CashCategoriesScreen::showList()
{
    // Cards from an earlier list stay in the layout behind the empty page and are cleared when a
    // list with content is next shown.
    if (m_categories.isEmpty()) {
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    // Empties the layout from the front until takeAt() returns null. Layout items are not QObjects
    // and must be deleted by hand. The cards go through deleteLater(), so none is destroyed while
    // one of its buttons may still be delivering a click. The stretch at the end has no widget,
    // hence the test.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const CashCategory &c : m_categories)
        m_list->addWidget(categoryCard(c));
    // Takes up the spare height, so a few cards stay together at the top instead of spreading out.
    m_list->addStretch(1);
    m_pages->setCurrentWidget(m_scroll);
}

QCoro::Task<> CashCategoriesScreen::edit(CategoryDialogArgs args)
{
    QPointer<CashCategoriesScreen> self(this);
    const std::optional<int> result = co_await ui::showDialog(new CategoryDialog(this, m_scope, std::move(args)));
    // An empty result also differs from Accepted, so a dialog that ended without an answer reloads
    // nothing.
    if (!self || result != QDialog::Accepted)
        co_return;
    co_await load();
}

// Asks first, then removes and reloads. The service decides between closing and deleting, and its
// answer comes back in Closing.
QCoro::Task<> CashCategoriesScreen::remove(CashCategory category)
{
    if (!category.id)
        co_return;
    QPointer<CashCategoriesScreen> self(this);
    ui::Question question{.title = tr("Remove \"%1\"?").arg(format::isolated(category.name)),
                          .message = tr("If it has been used, it is closed rather than deleted so past entries "
                                        "still read correctly."),
                          .confirmLabel = tr("Remove"),
                          .destructive = true};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    CashService cash(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Closing> removal = cash.deleteCategory(*category.id);
    const std::optional<Closing> closing = co_await ui::guarded(this, std::move(removal));
    if (!closing)
        co_return;
    // Only a closed category gets a message: with 12 entries it reads "Closed — 12 entries still
    // use it." After a plain deletion the reloaded list shows the result.
    if (closing->archived)
        SnackBar::show(this, tr("Closed — %1 entries still use it.").arg(closing->entries));
    co_await load();
}

// Adds the starter set, reports how many were created and reloads, which swaps the empty page for
// the cards. When the call gives no result, the empty page stays and its button can be used again.
QCoro::Task<> CashCategoriesScreen::seed()
{
    CashService cash(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<QString> seeding = cash.seedCategories();
    const std::optional<QString> created = co_await ui::guarded(this, std::move(seeding));
    if (!created)
        co_return;
    SnackBar::show(this, tr("Added %1 starter categories.").arg(*created));
    co_await load();
}

} // namespace tandivo::cash
