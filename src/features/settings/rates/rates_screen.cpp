/*
 * Shows the exchange rates as a list with actions to add, edit and delete, and reads the list anew
 * after a change. The buttons start coroutines that run detached: editing waits for a RateDialog,
 * which does the saving itself, while deleting goes through the page's own run-and-reload. The
 * rows live in one model, filled by load() and read by the actions by row number. The business
 * currency is taken from the settings held in the scope and names the other side of each rate.
 */
#include "features/settings/rates/rates_screen.h"

#include "features/settings/rates/rate_dialog.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

QString setOnText(const ExchangeRateRow &row)
{
    if (!row.setOn)
        return QString();
    // The locale is fixed, so the month's name does not follow the system's language.
    return QObject::tr("Set %1").arg(QLocale(QLocale::English, QLocale::UnitedStates)
                                          .toString(*row.setOn, QStringLiteral("d MMM yyyy")));
}

} // namespace

RatesScreen::RatesScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_rates(scope.api()),
      m_page(new ui::RecordActionsPage(QStringLiteral("ratesPage")))
{
    setObjectName(QStringLiteral("ratesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Exchange Rates"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_page, 1);
    m_page->column()->setContentsMargins(16, 12, 16, 12);

    m_explained = ui::wrappedLabel(
        tr("Your books stay in %1. These are only what a document is written in \u2014 each one keeps the rate "
           "it was agreed at, so changing a rate here never rewrites an invoice you have already sent.")
            .arg(base()),
        ui::TextRole::helper, m_page, QStringLiteral("ratesExplained"));
    m_page->column()->addWidget(m_explained);

    // The cells are made from the row when asked for: code USD, base GHS and rate text 15.5 give
    // "1 USD = 15.5 GHS". The base currency is looked up each time, unlike in the explanation
    // above, whose text is set once here.
    m_model = new ui::RecordModel<ExchangeRateRow>(
        {{.title = tr("Rate"),
          .text = [this](const ExchangeRateRow &r) {
              return tr("1 %1 = %2 %3").arg(r.code, base(), r.rateText);
          }},
         {.title = tr("Set"), .text = [](const ExchangeRateRow &r) { return setOnText(r); }}},
        this);
    m_page->setList(QStringLiteral("ratesList"), m_model);
    ui::RecordListView *list = m_page->list();
    list->setFailureTitle(tr("Could not load rates"));
    list->setEmptyState(Glyph::currencyExchange, tr("Only %1 so far").arg(base()),
                        tr("Add a currency to buy or sell in it. Until then every document is in %1, exactly as "
                           "before.")
                            .arg(base()));

    auto *change = ui::button(ui::ButtonRole::outlined, QStringLiteral("editRate"), tr("Edit"), this, Glyph::edit);
    auto *drop = ui::button(ui::ButtonRole::outlined, QStringLiteral("deleteRate"), tr("Delete"), this,
                            Glyph::deleteOutline);
    auto *add = ui::button(ui::ButtonRole::filled, QStringLiteral("addCurrency"), tr("Add currency"), this,
                           Glyph::add);
    // The row number counts only at the moment of the click: the row is copied out of the model
    // into the coroutine, so a reload during the dialog cannot change what is being edited.
    m_page->addAction({.button = change,
                       .run = [this](int row) { startDetached(edit(m_model->at(row))); },
                       .key = ui::ActionKey::open});
    // A rate is put back as easily as it goes: removed at once, without asking.
    m_page->addAction({.button = drop,
                       .run = [this](int row) { startDetached(remove(m_model->at(row).code)); },
                       .key = ui::ActionKey::remove});
    m_page->setAddButton(add);
    // No row means a new currency, for which the dialog asks for the code as well.
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    // The page gets the same load() for its own reloads as the first load just below uses.
    m_page->setLoader([this] { return load(); });
    startDetached(load());
}

QString RatesScreen::base() const
{
    return m_scope.settings().settings().currency;
}

// Fills the model through the list view, which is handed the running request along with the model.
QCoro::Task<> RatesScreen::load()
{
    QCoro::Task<QList<ExchangeRateRow>> reading = m_rates.rows();
    co_await ui::loadRecords(m_page->list(), m_model, std::move(reading));
}

QCoro::Task<> RatesScreen::edit(std::optional<ExchangeRateRow> row)
{
    // No dialog is opened while the page is still carrying out an action, such as a delete.
    if (m_page->isActing())
        co_return;
    // The screen can be destroyed while the dialog is open, so `self` is tested before a member is
    // touched after the wait.
    QPointer<RatesScreen> self(this);
    std::optional<QString> code;
    std::optional<double> rate;
    if (row) {
        code = row->code;
        rate = row->rate;
    }
    auto *dialog = new RateDialog(this, m_rates, base(), code, rate);
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // An empty result is not equal to Accepted either, so a dialog that ended without an answer
    // also leaves the list as it is.
    if (!self || result != QDialog::Accepted)
        co_return;
    // The dialog has already saved the rate by now; reading again brings in the row as the service
    // holds it.
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

QCoro::Task<> RatesScreen::remove(QString code)
{
    // The closure holds its own copies of the service and the code, so the removal does not reach
    // back into this screen for them.
    QCoro::Task<> removing = m_page->runAndReload([rates = m_rates, code]() mutable { return rates.remove(code); });
    co_await std::move(removing);
}

} // namespace tandivo::settings
