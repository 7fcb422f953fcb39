/*
 * Lists the sales taxes and starts the dialogs that add, change and delete them. The page's
 * buttons pass a row number, which is turned into a copy of the tax before a coroutine starts.
 * After an accepted edit the list is read again from the service instead of being patched in
 * place.
 */
#include "features/settings/taxes/taxes_screen.h"

#include "features/settings/taxes/tax_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

TaxesScreen::TaxesScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_taxes(scope.api()), m_page(new ui::RecordActionsPage(QStringLiteral("taxesPage")))
{
    setObjectName(QStringLiteral("taxesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Taxes"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_page, 1);
    m_page->column()->setContentsMargins(16, 12, 16, 12);

    auto *header = new QHBoxLayout;
    header->addWidget(ui::label(tr("Sales taxes"), ui::TextRole::title, m_page, QStringLiteral("taxesTitle")), 1);
    auto *add = ui::button(ui::ButtonRole::text, QStringLiteral("newTax"), tr("New tax"), m_page, Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    header->addWidget(add);
    m_page->column()->addLayout(header);

    m_model = new ui::RecordModel<Tax>(
        {{.title = tr("Name"), .text = [](const Tax &t) { return t.name; }},
         {.title = tr("Rate"),
          .text = [](const Tax &t) {
              // Joins the rate and the default mark in one column: a rate text of "15" shows as
              // "15%", or as "15% · default" for the default tax.
              QString text = taxRateText(t.rate) + QLatin1Char('%');
              if (t.isDefault)
                  text += tr(" \u00b7 default");
              return text;
          }}},
        this);
    m_page->setList(QStringLiteral("taxesList"), m_model);
    ui::RecordListView *list = m_page->list();
    list->setFailureTitle(tr("Could not load taxes"));
    list->setEmptyState(Glyph::percent, tr("No taxes yet"), tr("Add a rate like VAT 15%, then select it on a product."));

    auto *change = ui::button(ui::ButtonRole::outlined, QStringLiteral("editTax"), tr("Edit"), this, Glyph::edit);
    auto *drop = ui::button(ui::ButtonRole::outlined, QStringLiteral("deleteTax"), tr("Delete"), this,
                            Glyph::deleteOutline);
    ui::setTone(drop, ui::Tone::error);
    // The row number is resolved at once and the tax is passed by value, so a reload while the
    // dialog is open cannot change which tax is being edited.
    m_page->addAction({.button = change,
                       .run = [this](int row) { startDetached(edit(m_model->at(row))); },
                       .key = ui::ActionKey::open});
    m_page->addAction({.button = drop,
                       .run = [this](int row) { startDetached(remove(m_model->at(row))); },
                       .key = ui::ActionKey::remove});
    // Gives the page the same load() that the constructor starts below, so there is one way to
    // fill the list.
    m_page->setLoader([this] { return load(); });
    setTabOrder(add, list);
    startDetached(load());
}

// Lets loadRecords() wait for the service and bring the outcome to both the list view and the
// model.
QCoro::Task<> TaxesScreen::load()
{
    QCoro::Task<QList<Tax>> reading = m_taxes.list();
    co_await ui::loadRecords(m_page->list(), m_model, std::move(reading));
}

QCoro::Task<> TaxesScreen::edit(std::optional<Tax> tax)
{
    // No dialog opens while the page is still running an action, such as a deletion.
    if (m_page->isActing())
        co_return;
    QPointer<TaxesScreen> self(this);
    auto *dialog = new TaxDialog(this, m_taxes, std::move(tax));
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // The screen may have gone while the dialog was open, so that is tested first. An empty result
    // or anything but Accepted means nothing was saved and no reload is needed.
    if (!self || result != QDialog::Accepted)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

QCoro::Task<> TaxesScreen::remove(Tax tax)
{
    ui::Question question{
        .title = tr("Delete %1?").arg(format::isolated(tax.name)),
        .message =
            tr("Products using this tax keep their current rate; the tax just stops appearing in the list."),
        .confirmLabel = tr("Delete"),
        .destructive = true};
    // The action captures copies of the service and the id, so it depends on neither this screen
    // nor the row. It is mutable because captured copies are otherwise const, and remove() is
    // called on one of them.
    QCoro::Task<> removing = m_page->confirmAndRun(
        std::move(question), [taxes = m_taxes, id = tax.id]() mutable { return taxes.remove(id); });
    co_await std::move(removing);
}

} // namespace tandivo::settings
