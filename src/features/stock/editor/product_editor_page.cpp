/*
 * Shows a spinner while a stored product is fetched, then replaces itself with the form for that
 * product. A failed fetch puts an error page with a retry button in the same stack, and the retry
 * runs load() again. The function at the end decides whether a route needs this fetch or can open
 * the form directly.
 */
#include "features/stock/editor/product_editor_page.h"

#include "features/stock/editor/product_form_screen.h"

#include "core/async.h"
#include "services/products/product_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/spinner.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::stock {

ProductEditorPage::ProductEditorPage(AppScope &scope, QString productId, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_productId(std::move(productId)), m_states(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("productEditorPage"));
    const ui::FormPageParts page = ui::layoutFormPage(this, tr("Edit Product"), 794);
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("editorLoading"));
    auto *l = new QVBoxLayout(loading);
    l->addStretch(1);
    l->addWidget(new Spinner(36, loading), 0, Qt::AlignCenter);
    l->addStretch(1);
    m_states->addWidget(loading);
    page.column->addWidget(m_states, 1);
    startDetached(load());
}

QCoro::Task<> ProductEditorPage::load()
{
    // The page may be closed while the fetch is under way. The pointer then turns null, and the
    // members must not be touched after the wait.
    QPointer<ProductEditorPage> self(this);
    m_states->setCurrentIndex(0);
    std::optional<QString> failure;
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) {
        failure = ui::prefixed(f, tr("Could not load product: "), ui::Prefix::exceptRefusals);
    });
    ProductService products(m_scope.api());
    QCoro::Task<std::pair<Product, boost::json::object>> fetching = products.fetch(m_productId);
    std::optional<std::pair<Product, boost::json::object>> got =
        co_await ui::guarded(this, std::move(fetching), std::move(onFailure));
    if (!self)
        co_return;
    if (!got) {
        // The error page of an earlier try is dropped before a new one joins the stack.
        // deleteLater() leaves it alive until control is back in the event loop.
        if (m_failed)
            m_failed->deleteLater();
        m_failed = new EmptyState(Glyph::errorOutline, tr("Could not open form"),
                                  failure.value_or(ui::genericFailureText()), tr("Retry"),
                                  [this] { startDetached(load()); });
        m_failed->setObjectName(QStringLiteral("editorFailed"));
        m_states->addWidget(m_failed);
        m_states->setCurrentWidget(m_failed);
        co_return;
    }
    Navigator *nav = Navigator::of(this);
    // Only the page on top may be replaced; if the user has opened another page meanwhile, that
    // one must stay.
    if (!nav || nav->top() != this)
        co_return;
    nav->replace(new ProductFormScreen(m_scope, ProductFormArgs{.existing = std::move(got->first)}));
}

QWidget *productEditorFor(AppScope &scope, const ProductEditorRoute &route)
{
    // An empty id counts as no id, so it opens an empty form instead of fetching nothing.
    if (!route.productId || route.productId->isEmpty()) {
        ProductFormArgs args;
        args.defaultCanRent = route.startRentable;
        args.onSaved = route.onSaved;
        return new ProductFormScreen(scope, std::move(args));
    }
    return new ProductEditorPage(scope, *route.productId);
}

} // namespace tandivo::stock
