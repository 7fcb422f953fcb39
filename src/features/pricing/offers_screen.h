#pragma once

// The offers the service holds, one row each, with the editor for a new
// or a chosen offer and a way to stop one. Lives as the "Offers" tab of
// the pricing manager.

#include "services/pricing/promotion_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class RecordListView;
template <typename R> class RecordModel;
} // namespace ui
} // namespace tandivo

namespace tandivo::pricing {

class OffersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OffersScreen(AppScope &scope, QWidget *parent = nullptr);

    // Reads the offers, products and categories together; done when all three are.
    QCoro::Task<> load();

private:
    QCoro::Task<> edit(std::optional<json::bj::object> offer);
    QCoro::Task<> stop(json::bj::object offer);
    std::optional<json::bj::object> selected() const;
    void updateActions();
    QString currency() const;

    AppScope &m_scope;
    PromotionService m_promotions;
    QList<Product> m_products;
    QList<json::bj::object> m_categories;
    ui::RecordModel<json::bj::object> *m_model;
    ui::RecordListView *m_list;
    QPushButton *m_change;
    QPushButton *m_stop;
};

} // namespace tandivo::pricing
