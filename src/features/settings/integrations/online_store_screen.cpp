/*
 * Builds a settings form for a WooCommerce connection with two job buttons under it, and keeps
 * saves and jobs from overlapping. The constructor builds the widgets, gives the page its load and
 * save functions and starts the first load. Settings read from the service reach the widgets
 * through showSettings(), and entries() gathers them again for a save. m_jobRunning and the form's
 * saving state together decide, in updateButtons(), which buttons can be pressed.
 */
#include "features/settings/integrations/online_store_screen.h"

#include "features/settings/form_kit/form_fields.h"
#include "features/settings/integrations/service_settings_panel.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/divider.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/settings_page.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

constexpr int kStoreWidth = 720;

QIcon jobIcon(Glyph glyph)
{
    return icons::icon(glyph, 18, ui::contentColor(ui::ButtonRole::outlined));
}

// With a stored secret the hint is the dots and the note, otherwise the pattern to expect, such as
// "ck_…". The dots go into the hint, not into the field's text.
QString storedHint(bool stored, const QString &form)
{
    return stored ? CommerceManager::tr("•••••• (saved — leave blank to keep)") : form;
}

} // namespace

// Both build steps come before updateButtons(), which uses m_push and m_import, and the loader is
// set before the first p->load(). The direct updateButtons() call sets the buttons before any
// signal has come.
CommerceManager::CommerceManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_service(scope.api()),
      m_panel(new ServiceSettingsPanel(QStringLiteral("onlineStoreSettings"), kStoreWidth, this))
{
    setObjectName(QStringLiteral("commerceManager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    page()->column()->setSpacing(10);
    buildConnector();
    buildSync();

    ui::SettingsPage *p = page();
    p->saveButton()->setLabel(tr("Save settings"));
    p->saveButton()->setBusyLabel(tr("Working…"));
    p->setLoader([this] { return load(); });
    p->setSaveAction([this] { return put(); });
    connect(p, &ui::SettingsPage::saved, this, &CommerceManager::afterSave);
    connect(p, &ui::SettingsPage::stateChanged, this, &CommerceManager::updateButtons);
    connect(p->form(), &ui::Form::savingChanged, this, &CommerceManager::updateButtons);
    updateButtons();
    startDetached(p->load());
}

ui::SettingsPage *CommerceManager::page() const
{
    return m_panel->page();
}

void CommerceManager::buildConnector()
{
    QVBoxLayout *column = page()->column();
    QLabel *title = ui::label(tr("WooCommerce"), ui::TextRole::headline);
    column->addWidget(title);
    column->addWidget(
        sectionNote(tr("Connect a WooCommerce website. The POS pushes your products + stock to the "
                       "store, and website orders arrive in the POS orders tray to confirm and "
                       "fulfil.")));
    m_enabled =
        switchField(page()->form(), QStringLiteral("wooEnabled"), tr("Enable online store connector"), this);
    m_url = textField(page()->form(), QStringLiteral("wooUrl"), tr("Store URL"), this);
    m_url->setHint(tr("https://yourstore.com"));
    m_url->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_key = textField(page()->form(), QStringLiteral("wooKey"), tr("Consumer key"), this);
    m_secret = textField(page()->form(), QStringLiteral("wooSecret"), tr("Consumer secret"), this);
    m_secret->edit()->setEchoMode(QLineEdit::Password);
    column->addWidget(m_enabled);
    column->addWidget(m_url);
    column->addWidget(m_key);
    column->addWidget(m_secret);
    column->addWidget(sectionNote(tr("Create the key/secret in WooCommerce → Settings → Advanced → REST API "
                                     "(Read/Write).")));
}

void CommerceManager::buildSync()
{
    // Under the page's Save: the jobs are no part of what it saves.
    auto *sync = new QWidget;
    sync->setObjectName(QStringLiteral("syncJobs"));
    auto *column = new QVBoxLayout(sync);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(ui::divider());
    column->addWidget(sectionTitle(tr("Sync")));
    m_lastImport =
        ui::wrappedLabel(QString(), ui::TextRole::helper, nullptr, QStringLiteral("lastOrderImport"));
    m_lastImport->hide();
    column->addWidget(m_lastImport);
    m_push = new ui::BusyButton(QStringLiteral("pushProducts"), tr("Push products + stock"), nullptr,
                                ui::ButtonRole::outlined);
    m_push->setIcon(jobIcon(Glyph::fileUpload));
    m_push->setBusyLabel(tr("Working…"));
    m_import = new ui::BusyButton(QStringLiteral("importOrders"), tr("Import orders now"), nullptr,
                                  ui::ButtonRole::outlined);
    m_import->setIcon(jobIcon(Glyph::fileDownload));
    m_import->setBusyLabel(tr("Working…"));
    connect(m_push, &QPushButton::clicked, this, [this] { startDetached(runJob(Job::pushProducts)); });
    connect(m_import, &QPushButton::clicked, this, [this] { startDetached(runJob(Job::importOrders)); });
    column->addWidget(ui::buttonRow({m_push, m_import}));
    column->addWidget(
        sectionNote(tr("New website orders also import automatically every few minutes while the "
                       "connector is enabled.")));
    m_panel->addBelow(sync);
    // Shows default settings until the first load answers. This also writes to the connector's
    // fields, so buildConnector() has to run before buildSync().
    showSettings(OnlineStoreSettings{});
}

// The tab can be closed during the wait, so self is checked before this object is used again. If
// the read throws, showSettings() is not reached and the widgets keep what they had.
QCoro::Task<> CommerceManager::load()
{
    QPointer<CommerceManager> self(this);
    QCoro::Task<OnlineStoreSettings> reading = m_service.load();
    const OnlineStoreSettings held = co_await std::move(reading);
    if (self)
        showSettings(held);
}

// The key and secret get a new hint but no new text, which is why afterSave() empties them itself.
// Without an import time the line keeps its old text but is hidden.
void CommerceManager::showSettings(const OnlineStoreSettings &held)
{
    qobject_cast<QCheckBox *>(m_enabled->input())->setChecked(held.wooEnabled);
    m_url->edit()->setText(held.wooUrl);
    m_key->setHint(storedHint(held.hasWooKey, tr("ck_…")));
    m_secret->setHint(storedHint(held.hasWooSecret, tr("cs_…")));
    if (held.lastOrderSync)
        m_lastImport->setText(tr("Last order import: %1").arg(*held.lastOrderSync));
    m_lastImport->setVisible(held.lastOrderSync.has_value());
}

OnlineStoreEntries CommerceManager::entries() const
{
    return OnlineStoreEntries{.wooEnabled = qobject_cast<QCheckBox *>(m_enabled->input())->isChecked(),
                              .wooUrl = m_url->value(),
                              .wooKey = m_key->value(),
                              .wooSecret = m_secret->value()};
}

// The entries are read before the wait, so edits made while the save runs are not part of it.
// Nothing here uses this object after the wait, so there is no QPointer as in load().
QCoro::Task<> CommerceManager::put()
{
    QCoro::Task<> saving = m_service.save(entries().body());
    co_await std::move(saving);
}

// Without the clearing, a typed key would stay in its field and go out again with the next save,
// as a reload leaves that text alone. The reload then updates the hints from what the service now
// reports as stored.
void CommerceManager::afterSave()
{
    m_key->edit()->clear();
    m_secret->edit()->clear();
    SnackBar::show(this, tr("Online store settings saved"));
    startDetached(page()->load());
}

bool CommerceManager::isBusy() const
{
    return m_jobRunning || page()->form()->isSaving();
}

// Runs on the page's stateChanged and the form's savingChanged; runJob() calls it by hand, since a
// change of m_jobRunning sends no signal.
void CommerceManager::updateButtons()
{
    const bool ready = page()->state() == ui::SettingsPage::State::ready;
    for (ui::BusyButton *job : {m_push, m_import})
        job->setEnabled(ready && !isBusy());
    // While a job runs, Save reads "Working…" as during its own save.
    ui::BusyButton *save = page()->saveButton();
    // Skipped during a save: with m_jobRunning false, setBusy(false) would end the busy display of
    // a save still under way. When the save ends, savingChanged leads back here.
    if (!page()->form()->isSaving()) {
        save->setBusy(m_jobRunning);
        save->setEnabled(ready && !m_jobRunning);
    }
}

// m_jobRunning is set before the first wait, so a second click meets isBusy() and returns without
// starting another job.
QCoro::Task<> CommerceManager::runJob(Job job)
{
    if (isBusy() || page()->state() != ui::SettingsPage::State::ready)
        co_return;
    QPointer<CommerceManager> self(this);
    const bool push = job == Job::pushProducts;
    ui::BusyButton *button = push ? m_push : m_import;
    const QIcon icon = jobIcon(push ? Glyph::fileUpload : Glyph::fileDownload);
    const QString label = push ? tr("Products synced") : tr("Imported");
    m_jobRunning = true;
    updateButtons();
    setJobBusy(button, true, icon);
    QCoro::Task<boost::json::object> running = push ? m_service.pushProducts() : m_service.importOrders();
    QCoro::Task<std::optional<boost::json::object>> guarded = ui::guarded(this, std::move(running));
    const std::optional<boost::json::object> answer = co_await std::move(guarded);
    // After the wait the tab may be gone, and its button with it, so neither is touched before
    // this check.
    if (!self)
        co_return;
    setJobBusy(button, false, icon);
    m_jobRunning = false;
    updateButtons();
    // No answer means no report and no reload; the buttons were already released above, so the job
    // can be started again.
    if (!answer)
        co_return;
    SnackBar::show(this, jobReport(label, *answer));
    // The last import time follows the job.
    startDetached(page()->load());
}

} // namespace tandivo::settings
