#pragma once

// Creating a product in the middle of an order or a purchase with the least
// data that lets the user go on: name, code, selling and cost price. The
// product is posted to the service at once and handed back.
//
//     std::optional<Product> p = co_await quickAddProduct(this, scope.api(), typed, {.costFirst = true});

#include "shared/bottom_sheet.h"

#include "services/products/product_service.h"

#include <QCoro/QCoroTask>

#include <QTime>

#include <boost/json/object.hpp>

#include <functional>

#include <optional>

class QLabel;
class QPushButton;

namespace tandivo {

class ApiClient;
class Clock;

namespace ui {
class BusyButton;
class FormField;
struct Failure;
} // namespace ui

struct QuickAddOptions
{
    bool costFirst = false;       // the cost box first (purchase screens)
    const Clock *clock = nullptr; // the system clock when not given
    // Told the product as the service answered it, once it was made (the
    // screen's catalogue takes it in).
    std::function<void(const boost::json::object &)> onCreated;
};

// The code suggested for a new product's name at a time of day: the letters
// and digits of the name upper-cased, the first three characters of a single
// word (padded with X) or the initials of the first three words, then the
// hour and the minute ("Coca Cola 500ml" at 09:05 gives CC5905). Empty when
// the name holds no letter A-Z or digit.
QString suggestedProductCode(const QString &name, QTime time);

// The product the typed texts describe: name and code trimmed, the selling
// price 0 when empty or unreadable, the cost price only when typed.
NewProduct quickProduct(const QString &name, const QString &code, const QString &sellingPrice,
                        const QString &costPrice);

class QuickAddProductSheet : public BottomSheet
{
    Q_OBJECT
public:
    QuickAddProductSheet(QWidget *context, ApiClient &api, const QString &typedName, QuickAddOptions options);

    // The product the service created, once the sheet was accepted.
    std::optional<Product> created() const { return m_created; }

private:
    QCoro::Task<> save();
    bool validate();
    void setSaving(bool saving);
    void showFailure(const ui::Failure &failure);

    ProductService m_products;
    std::function<void(const boost::json::object &)> m_onCreated;
    bool m_saving = false;
    std::optional<Product> m_created;
    ui::FormField *m_name;
    ui::FormField *m_code;
    ui::FormField *m_selling;
    ui::FormField *m_cost;
    QLabel *m_error;
    QPushButton *m_cancel;
    ui::BusyButton *m_save;
};

// The created product, or none when the sheet was closed without saving.
QCoro::Task<std::optional<Product>> quickAddProduct(QWidget *context, ApiClient &api, QString typedName,
                                                    QuickAddOptions options = {});

} // namespace tandivo
