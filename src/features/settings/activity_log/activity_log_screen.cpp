/*
 * Shows the activity log with a search field and an action filter, and loads it page by page. The
 * controls change m_filter or leave it as it is, then start load(), which takes a ticket from the
 * list view. Each page, result and failure is checked against that ticket, so a slow earlier load
 * cannot overwrite a newer one. The action kinds are fetched after the rows and kept for later
 * loads.
 */
#include "features/settings/activity_log/activity_log_screen.h"

#include "features/settings/activity_log/activity_log_model.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/icons.h"
#include "shared/ui/combo.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tandivo::settings {

// The search field, filter box and list are created without a parent; adding them to the layouts
// gives them one and with it their owner. The model belongs to the screen directly.
AuditScreen::AuditScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_audit(scope.api()), m_search(new QLineEdit),
      m_actions(ui::comboBox(QStringLiteral("auditAction"), ui::ComboWidth::content)),
      m_list(new ui::RecordListView(QStringLiteral("auditList"))), m_model(new AuditModel(this))
{
    setObjectName(QStringLiteral("auditScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Activity log"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshLog"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    layout->addWidget(bar);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    m_search->setObjectName(QStringLiteral("auditSearch"));
    m_search->setPlaceholderText(tr("Search what happened"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(Glyph::search, 20, ui::color(ui::ColorRole::mutedText)),
                        QLineEdit::LeadingPosition);
    // Only a submitted search counts: typing alone changes nothing.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_filter.search = m_search->text().trimmed();
        startDetached(load());
    });
    row->addWidget(m_search, 1);
    m_actions->addItem(tr("All actions"));
    // activated is sent for the user's choices and not for changes made in code, so restoring the
    // selection in showKinds() starts no new load.
    connect(m_actions, &QComboBox::activated, this, [this](int index) {
        const QVariant chosen = m_actions->itemData(index);
        // Index 0 is "All actions", which carries no data and clears the filter.
        m_filter.action =
            index <= 0 || !chosen.isValid() ? std::optional<QString>() : std::optional(chosen.toString());
        startDetached(load());
    });
    row->addWidget(m_actions);
    column->addLayout(row);

    m_list->setModel(m_model);
    m_list->setEmptyState(
        Glyph::history, tr("Nothing recorded yet"),
        tr("Price overrides, refunds, till shifts and permission changes appear here as they "
           "happen."));
    m_list->setFailureTitle(tr("Could not load"));
    m_list->table()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->table()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    column->addWidget(m_list, 1);
    layout->addWidget(body, 1);

    setTabOrder(m_search, m_actions);
    setTabOrder(m_actions, m_list);
    // Comes last, since loading uses the list and model set up above.
    startDetached(load());
}

QCoro::Task<> AuditScreen::load()
{
    // Pages may arrive after the screen is closed, and the guarded pointer is then null.
    QPointer<AuditScreen> self(this);
    // If load 4 starts while load 3 is running, rows that still come for 3 are dropped.
    const int ticket = m_list->beginLoad();
    m_loading = true;
    // The rows show as they come.
    std::function<void(QList<AuditEntry>)> page = [self, ticket](QList<AuditEntry> rows) {
        if (self)
            self->showPage(ticket, std::move(rows));
    };
    // Refused kinds refuse the log too.
    const auto failed = [this, ticket](const ui::Failure &f) {
        if (!m_list->isCurrentLoad(ticket))
            return;
        m_loading = false;
        m_list->showFailure(f.error);
    };
    QCoro::Task<> reading = m_audit.entries(m_filter, std::move(page));
    const bool entries = co_await ui::guarded(this, std::move(reading), ui::OnFailure::handle(failed));
    // A load that is out of date leaves m_loading alone, because the newer load has set it and
    // will clear it. After a failure the handler has cleared it already.
    if (!entries || !m_list->isCurrentLoad(ticket))
        co_return;
    // No page arrived for this ticket, so nothing matched, and the rows of the previous load must
    // go.
    if (m_pagesOf != ticket)
        m_model->setRecords({});
    // The kinds only once the rows are in: the service reads the same trail for both.
    if (m_kinds.isEmpty()) {
        std::optional<QList<AuditActionKind>> kinds =
            co_await ui::guarded(this, m_audit.actions(), ui::OnFailure::handle(failed));
        if (!kinds || !m_list->isCurrentLoad(ticket))
            co_return;
        showKinds(std::move(*kinds));
    }
    m_loading = false;
}

void AuditScreen::showPage(int ticket, QList<AuditEntry> rows)
{
    if (!m_list->isCurrentLoad(ticket))
        return;
    // The first page replaces the old rows, which stay visible until then; later pages are added.
    // Pages of 50 and 20 rows end as 70.
    if (m_pagesOf == ticket) {
        m_model->appendRecords(std::move(rows));
        return;
    }
    m_pagesOf = ticket;
    m_model->setRecords(std::move(rows));
}

void AuditScreen::showKinds(QList<AuditActionKind> kinds)
{
    m_kinds = std::move(kinds);
    // Removing and adding entries moves the current index, and listeners should not take that for
    // a choice.
    const QSignalBlocker quiet(m_actions);
    // Keeps "All actions" at index 0: with four entries, index 1 is removed three times.
    while (m_actions->count() > 1)
        m_actions->removeItem(1);
    for (const AuditActionKind &k : m_kinds)
        m_actions->addItem(k.label(), k.action);
    // The rebuilt box has lost its selection, so the filter in use is selected again.
    if (m_filter.action)
        ui::selectData(m_actions, *m_filter.action);
    // A combo box without a selection has index -1 and would look blank.
    if (m_actions->currentIndex() < 0)
        m_actions->setCurrentIndex(0);
}

} // namespace tandivo::settings
