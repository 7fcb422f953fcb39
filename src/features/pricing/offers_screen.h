#pragma once

// The offers the service holds, one row each, with the editor for a new
// or a chosen offer and a way to stop one. Lives as the "Offers" tab of
// the pricing manager.

#include "features/pricing/offer_fields.h"

#include "services/catalog/product_list.h"
#include "services/pricing/promotion_service.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class AppScope;
}

namespace tandivo::pricing {

class OffersScreen : public ui::RecordActionsPage
{
    Q_OBJECT
public:
    explicit OffersScreen(AppScope &scope, QWidget *parent = nullptr);

    // Reads the offers, products and categories together; done when all three are.
    QCoro::Task<> load();

private:
    QString currency() const;
    QCoro::Task<> edit(std::optional<Promotion> offer);
    QCoro::Task<> stop(Promotion offer);

    AppScope &m_scope;
    PromotionService m_promotions;
    ui::RecordModel<Promotion> *m_offers;
    catalog::ProductList m_products;
    QList<PromotionCategory> m_categories;
};

} // namespace tandivo::pricing
