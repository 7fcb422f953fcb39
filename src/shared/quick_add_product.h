#pragma once

// Creating a product in the middle of an order or a purchase with the least
// data that lets the user go on: name, code, selling and cost price. The
// product is posted to the service at once and handed back.
//
//     std::optional<Product> p = co_await quickAddProduct(this, scope.api(), typed, {.costFirst = true});

#include "shared/bottom_sheet.h"

#include "data/models/product.h"

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QTime>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tandivo {

class ApiClient;
class Clock;
class Spinner;

struct QuickAddOptions
{
    bool costFirst = false;       // the cost box first (purchase screens)
    const Clock *clock = nullptr; // the system clock when not given
};

// The code suggested for a new product's name at a time of day: the letters
// and digits of the name upper-cased, the first three characters of a single
// word (padded with X) or the initials of the first three words, then the
// hour and the minute ("Coca Cola 500ml" at 09:05 gives CC5905). Empty when
// the name holds no letter A-Z or digit.
QString suggestedProductCode(const QString &name, QTime time);

// The body of POST "/products": name, sku, basePrice (0 when empty or
// unreadable), costPrice only when typed, itemType "STOCK".
json::bj::object quickProductBody(const QString &name, const QString &code, const QString &sellingPrice,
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
    void showError(const std::optional<QString> &error);

    ApiClient &m_api;
    bool m_saving = false;
    std::optional<Product> m_created;
    QLineEdit *m_name;
    QLineEdit *m_code;
    QLineEdit *m_selling;
    QLineEdit *m_cost;
    QLabel *m_nameError;
    QLabel *m_codeError;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_save;
    Spinner *m_spinner;
};

// The created product, or none when the sheet was closed without saving.
QCoro::Task<std::optional<Product>> quickAddProduct(QWidget *context, ApiClient &api, QString typedName,
                                                    QuickAddOptions options = {});

} // namespace tandivo
