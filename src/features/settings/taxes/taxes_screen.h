#pragma once

// The sales taxes of the business (a name and a percentage each, one of
// them possibly the default for new products): listed, added, changed and,
// after a question, deleted.

#include "services/settings/taxes_service.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

namespace tandivo {
class AppScope;
namespace ui {
class RecordActionsPage;
}
} // namespace tandivo

namespace tandivo::settings {

class TaxesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TaxesScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QCoro::Task<> edit(std::optional<Tax> tax);
    QCoro::Task<> remove(Tax tax);

    TaxesService m_taxes;
    ui::RecordActionsPage *m_page;
    ui::RecordModel<Tax> *m_model;
};

} // namespace tandivo::settings
