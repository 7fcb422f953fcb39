#pragma once

// The editor of one offer, new or stored: name, kind, value or multi-buy
// quantities, what it applies to, and when it runs. Checks on save; saved
// offers close the sheet accepted.

#include "features/pricing/offer_fields.h"

#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "shared/form_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace tandivo {
class Clock;
class PromotionService;
class SearchPickerField;
namespace ui {
class FilterChips;
class FormField;
} // namespace ui
} // namespace tandivo

namespace tandivo::pricing {

struct OfferSheetInput
{
    std::optional<Promotion> offer; // none for a new offer
    catalog::ProductList products;
    QList<PromotionCategory> categories;
    QString currency;
    const Clock *clock = nullptr; // the system clock when not given
};

class OfferSheet : public FormSheet
{
    Q_OBJECT
public:
    OfferSheet(QWidget *context, PromotionService &promotions, OfferSheetInput input);

    // What the fields hold now.
    OfferDraft draft() const;

private:
    void buildKind(QWidget *parent);
    void buildScope(QWidget *parent);
    void chooseKind(const QString &kind);
    void showKind();
    void refreshPickers();
    void refreshWhen();
    QCoro::Task<> pickWhen();
    QCoro::Task<> save();

    PromotionService &m_promotions;
    OfferSheetInput m_input;
    QString m_kind;
    QString m_scope;
    std::optional<QString> m_categoryId;
    QStringList m_productIds;
    DateRange m_when;

    ui::FormField *m_name;
    ui::FilterChips *m_kindChips;
    QLabel *m_kindHelp;
    QWidget *m_multiBuy;
    ui::FormField *m_buy;
    ui::FormField *m_free;
    ui::FormField *m_bundle;
    ui::FormField *m_value;
    ui::FormField *m_minSpend;
    QWidget *m_scopeBox;
    ui::FilterChips *m_scopeChips;
    SearchPickerField *m_category;
    SearchPickerField *m_product;
    QWidget *m_chosen;
    QPushButton *m_whenBox;
};

// Opens the sheet; true when the offer was saved.
QCoro::Task<bool> editOffer(QWidget *context, PromotionService &promotions, OfferSheetInput input);

} // namespace tandivo::pricing
