#pragma once

// The product editor opened by route for a stored product: the product is
// fetched first (a spinner meanwhile, the failure with "Retry"), then the
// editor takes this page's place. A new product opens the editor at once.
//
// Object names: "productEditorPage", "editorLoading", "editorFailed".

#include "shared/navigation/routes/product_route_types.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QStackedWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::stock {

class ProductEditorPage : public QWidget
{
    Q_OBJECT
public:
    ProductEditorPage(AppScope &scope, QString productId, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    AppScope &m_scope;
    QString m_productId;
    QStackedWidget *m_states;
    QWidget *m_failed = nullptr;
};

// The page for the route: the editor itself for a new product (rentable from
// the start when the route asks), told `onSaved` after a save.
QWidget *productEditorFor(AppScope &scope, const ProductEditorRoute &route);

} // namespace tandivo::stock
