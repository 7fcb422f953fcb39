/*
 * Runs the settings screen: one form for the business and customer display settings, and for
 * administrators a row of tabs with further panels. SettingsPage drives the loading and saving;
 * load() fills the two form parts from what the provider holds or fetches, and edited() lays their
 * values over that same record to make what is sent. The save buttons and the form parts' own
 * requests all go through save(), which acts only when the page is ready and no save is running.
 * State changes of the page and the form come back as signals that set the buttons, the focus and
 * the tab shown.
 */
#include "features/settings/settings_screen.h"

#include "features/settings/business/business_form.h"
#include "features/settings/business/customer_display_block.h"
#include "features/settings/data_manager.h"
#include "features/settings/form_kit/form_fields.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/network_addresses.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/icons.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/pricing_route_types.h"
#include "shared/navigation/routes/settings_route_types.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/divider.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/settings_page.h"
#include "shared/ui/tab_pages.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::settings {

namespace {

// These tabs have named keys because code outside addTabs() compares with them, relabels them or
// shows and hides them.
const QString kBusiness = QStringLiteral("business");
const QString kHardware = QStringLiteral("hardware");
const QString kRestaurant = QStringLiteral("restaurant");
const QString kHotel = QStringLiteral("hotel");

// With an area 1508 wide, the 8 of right margin leaves 1500: the content stops at 1100 and the
// stretches take 200 on each side.
constexpr int kFormWidth = 1100;

// `content` in a scrolling column of at most the form's width, centred.
QScrollArea *scrollingColumn(QWidget *content, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget(scroll);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 8, 24);
    content->setMaximumWidth(kFormWidth);
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll->setWidget(area);
    return scroll;
}

// The panel a feature registered for the route, made now. Every panel is
// registered in the application; a test's registry may leave one out, and
// then its tab stays empty.
template <class Route> std::function<QWidget *()> routedPanel(AppScope &scope)
{
    return [&scope]() -> QWidget * {
        // A null page becomes an empty widget, so the tab still gets something to show.
        if (QWidget *panel = scope.shared<RouteRegistry>().routePage(scope, Route{}))
            return panel;
        return new QWidget;
    };
}

// A save through the holder, which takes the service's answer; the screen
// may be gone by the time it ends.
QCoro::Task<> storeSettings(SettingsProvider &provider, BusinessSettings settings)
{
    // `settings` was taken by value and lives in the coroutine's frame, so the save does not
    // depend on the form's fields staying as they were.
    co_await provider.save(std::move(settings));
}

} // namespace

SettingsScreen::SettingsScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_page(new ui::SettingsPage(QStringLiteral("businessSettings"))),
      m_business(new BusinessForm(scope, m_page->form())),
      // Only administrators see the customer display's fields; for anyone
      // else the values read are sent back as they were.
      m_display(new CustomerDisplayBlock(scope.session().isAdmin() ? m_page->form() : nullptr, this)),
      m_formSave(new ui::BusyButton(QStringLiteral("saveSettings"), tr("Save settings")))
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Settings"), this);
    bar->addBackButton();
    m_barSave = bar->addAction(Glyph::save, QStringLiteral("barSave"), tr("Save"));
    m_barSpinner = new Spinner(16, m_barSave, ui::color(ui::ColorRole::onAppBar));
    m_barSpinner->setObjectName(QStringLiteral("barSaving"));
    // Centres the 16 wide spinner by hand, since it is a child of the button outside any layout: a
    // button 40 wide puts it at 12.
    m_barSpinner->move((m_barSave->sizeHint().width() - 16) / 2, (m_barSave->sizeHint().height() - 16) / 2);
    m_barSpinner->hide();
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(save()); });
    layout->addWidget(bar);

    // The form's rows stay behind the page's spinner, or its failure and
    // "Retry", until the settings were read.
    m_page->column()->addWidget(m_business);
    // Every save of the screen goes one way (save()), which shows a field
    // that blocks it on its tab: the page's own button gives way to this one.
    m_page->saveButton()->hide();
    m_formSave->setBusyLabel(tr("Saving…"));
    m_formSave->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_formSave, &QPushButton::clicked, this, [this] { startDetached(save()); });
    m_page->column()->addWidget(m_formSave, 0, Qt::AlignLeft);
    m_page->setFailureTitle(tr("Could not load"));
    m_page->setLoader([this] { return load(); });
    // edited() is called when the save runs, not here, so it picks up the fields as they stand
    // then.
    m_page->setSaveAction([this] { return storeSettings(m_scope.settings(), edited()); });
    ui::Form *form = m_page->form();
    form->setFailureLine(nullptr, tr("Could not save: "), ui::Prefix::exceptRefusals);
    connect(form, &ui::Form::savingChanged, this, [this](bool saving) {
        m_saving = saving;
        updateSaveActions();
        // A save can end with an error set on a field, perhaps on the tab not in view; the end of
        // each save therefore looks for one.
        if (!saving)
            revealErrors();
    });
    connect(m_page, &ui::SettingsPage::stateChanged, this, [this](ui::SettingsPage::State state) {
        // The keys start on the form once it shows, unless the user went elsewhere meanwhile.
        if (state == ui::SettingsPage::State::ready && !m_formFocused &&
            (!m_tabs || m_tabs->current() == kBusiness)) {
            m_formFocused = true;
            m_business->focusFirst();
        }
        // The display block sits outside the page, so the page's spinner and failure do not cover
        // it; it is told the state separately.
        m_display->setShown(state == ui::SettingsPage::State::ready ? CustomerDisplayBlock::Shown::fields
                            : state == ui::SettingsPage::State::failed
                                ? CustomerDisplayBlock::Shown::failed
                                : CustomerDisplayBlock::Shown::loading);
        updateSaveActions();
    });
    connect(m_page, &ui::SettingsPage::saved, this, [this] {
        SnackBar::show(this, tr("Settings saved"));
        // Leaves only while this screen is on top, so a page opened over it during the save is not
        // the one closed.
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->top() == this)
            navigator->pop();
    });
    connect(m_business, &BusinessForm::saveAsked, this, [this] { startDetached(save()); });
    connect(m_business, &BusinessForm::businessTypeChanged, this, &SettingsScreen::updateTabs);
    connect(m_display, &CustomerDisplayBlock::saveAsked, this, [this] { startDetached(save()); });
    // The block has no load of its own: its retry loads the whole page, which fills the business
    // form too.
    connect(m_display, &CustomerDisplayBlock::retryAsked, this, [this] { startDetached(m_page->load()); });

    // Made ahead of the choice below because both branches use it: as the first tab's content, or
    // alone without tabs.
    m_businessTab = businessTab();
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 12, 8, 0);
    if (m_scope.session().isAdmin()) {
        m_tabs = new ui::TabPages(QStringLiteral("settingsTabs"), body);
        addTabs();
        bodyLayout->addWidget(m_tabs);
        connect(m_tabs, &ui::TabPages::currentChanged, this, &SettingsScreen::updateSaveActions);
        m_tabs->setCurrent(kBusiness);
    } else {
        // Only the business form: the customer display's values are kept
        // and sent as they were read.
        m_display->hide();
        bodyLayout->addWidget(m_businessTab);
    }
    layout->addWidget(body, 1);

    updateTabs();
    updateSaveActions();
    // Started after the tabs and signals are in place, so the state changes of the first load
    // reach their handlers. The network addresses are read on their own and do not hold up the
    // form.
    startDetached(m_page->load());
    startDetached(loadNetwork());
}

QWidget *SettingsScreen::businessTab()
{
    return scrollingColumn(m_page, QStringLiteral("businessTab"));
}

QWidget *SettingsScreen::hardwareTab()
{
    auto *column = new QWidget;
    auto *c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    c->addWidget(ui::label(tr("This till"), ui::TextRole::title, column));
    c->addWidget(
        sectionNote(tr("Printer, cash drawer and barcode scanner. These belong to this computer, not to "
                       "the business, so they are saved here as you change them."),
                    column));
    // The device settings come from another feature's route; without a page for it the section
    // keeps only its heading and note.
    if (QWidget *devices = m_scope.shared<RouteRegistry>().routePage(m_scope, DeviceSettingsRoute{}))
        c->addWidget(devices);
    c->addWidget(ui::divider(column));
    // Moves the block made in the constructor into this tab. It existed before, so load() can fill
    // it and edited() can read it whether or not this tab was ever opened.
    c->addWidget(m_display);
    m_display->show();
    return scrollingColumn(column, QStringLiteral("hardwareTab"));
}

void SettingsScreen::addTabs()
{
    // For panels that keep their own state and can be built again at each visit. Business and
    // Hardware are not added this way: they hold m_page and m_display, which must last as long as
    // the screen because edited() reads both.
    const auto remade = [this](const QString &value, const QString &label, std::function<QWidget *()> panel) {
        m_tabs->addTab(value, label, std::move(panel), ui::TabLife::remade);
    };
    m_tabs->addTab(kBusiness, tr("Business"), [this] { return m_businessTab; });
    m_tabs->addTab(kHardware, tr("Hardware"), [this] { return hardwareTab(); });
    remade(QStringLiteral("users"), tr("Users"), routedPanel<UsersManagerRoute>(m_scope));
    remade(QStringLiteral("offers"), tr("Offers & Vouchers"), routedPanel<PricingManagerRoute>(m_scope));
    remade(QStringLiteral("messaging"), tr("Messaging"), routedPanel<MessagingManagerRoute>(m_scope));
    remade(QStringLiteral("payments"), tr("Payments"), routedPanel<PaymentsManagerRoute>(m_scope));
    remade(QStringLiteral("onlineStore"), tr("Online Store"), routedPanel<CommerceManagerRoute>(m_scope));
    remade(QStringLiteral("data"), tr("Data"), [] { return new DataManager; });
    remade(kRestaurant, tr("Restaurant"), routedPanel<RestaurantManagerRoute>(m_scope));
    remade(kHotel, tr("Hotel"), routedPanel<HotelManagerRoute>(m_scope));
}

void SettingsScreen::updateTabs()
{
    if (!m_tabs)
        return;
    // A scratch record with just the type set answers the questions below, so the tabs follow the
    // type chosen in the form, even before it is saved. For a hotel the Hotel tab appears and the
    // restaurant tab's label becomes "Restaurant & Bar".
    BusinessSettings edited;
    edited.businessType = m_business->businessType();
    m_tabs->strip()->setSegmentLabel(kRestaurant,
                                     edited.isHotel() ? tr("Restaurant & Bar") : tr("Restaurant"));
    m_tabs->setTabShown(kRestaurant, edited.hasRestaurant());
    m_tabs->setTabShown(kHotel, edited.isHotel());
}

void SettingsScreen::updateSaveActions()
{
    const bool ready = m_page->state() == ui::SettingsPage::State::ready;
    // Without tabs the business form is the only content, so the bar's Save stays. On the other
    // tabs it is hidden, as it would save this form and not the panel in view.
    const bool onForm = !m_tabs || m_tabs->current() == kBusiness || m_tabs->current() == kHardware;
    m_barSave->setVisible(onForm);
    m_barSave->setEnabled(ready && !m_saving);
    // The icon is taken away during a save to make room for the spinner that sits in the button's
    // middle.
    m_barSave->setIcon(m_saving ? QIcon() : icons::icon(Glyph::save, 24, ui::color(ui::ColorRole::onAppBar)));
    m_barSpinner->setVisible(m_saving);
    // The block's button is set for every user, even when the block is hidden for those who are
    // not administrators.
    for (ui::BusyButton *button : {m_formSave, m_display->saveButton()}) {
        button->setBusy(m_saving);
        button->setEnabled(ready && !m_saving);
    }
}

QCoro::Task<> SettingsScreen::load()
{
    SettingsProvider &provider = m_scope.settings();
    // Settings already loaded are shown at once without a request to the service.
    if (provider.isLoaded()) {
        show(provider.settings());
        co_return;
    }
    // What is held is only the defaults: the form shows and saves what the
    // service has, never those.
    QPointer<SettingsScreen> self(this);
    // The screen may be closed during the fetch, and then the answer is dropped.
    const BusinessSettings read = co_await provider.fetch();
    if (self)
        show(read);
}

void SettingsScreen::show(const BusinessSettings &held)
{
    // Kept whole as the base for edited(), and replaced together with the fields so the two stay
    // in step.
    m_held = held;
    m_business->fill(held);
    m_display->fill(held);
}

BusinessSettings SettingsScreen::edited() const
{
    // Starts from the record as read, so a setting that neither part writes is sent back
    // unchanged. Both parts write into the same copy, and m_held itself is left alone. This needs
    // show() to have run, which save() ensures by waiting for the ready state.
    BusinessSettings settings = m_held;
    m_business->writeTo(settings);
    m_display->writeTo(settings);
    return settings;
}

QCoro::Task<> SettingsScreen::save()
{
    // A second click or a shortcut during a save ends here, as does a save before the settings
    // were read, which would send defaults. m_saving is set by the form's savingChanged signal,
    // not in this method.
    if (m_saving || m_page->state() != ui::SettingsPage::State::ready)
        co_return;
    // The one check that can fail is on the Business tab: show it there.
    if (!m_page->form()->validate()) {
        revealErrors();
        co_return;
    }
    // Runs the save action given in the constructor; its outcome comes back through the page's and
    // form's signals.
    co_await m_page->save();
}

// Takes the user to the first field with an error, in the order the form lists its fields, and
// does nothing if there is none. It serves both a failed check before the save and an error that
// comes back from it.
void SettingsScreen::revealErrors()
{
    const QList<ui::FormField *> &fields = m_page->form()->fields();
    const auto wrong =
        std::find_if(fields.begin(), fields.end(), [](ui::FormField *f) { return f->error(); });
    if (wrong == fields.end())
        return;
    ui::FormField *field = *wrong;
    if (m_tabs) {
        // The form spans two tabs, and the field's place among the widgets tells which: inside the
        // display block means Hardware, anything else Business.
        const QString tab = m_display->isAncestorOf(field) ? kHardware : kBusiness;
        if (m_tabs->current() != tab)
            m_tabs->setCurrent(tab);
    }
    // A part its switch hides (the loyalty figures) comes into view.
    for (QWidget *w = field; w && w != this; w = w->parentWidget()) {
        // isHidden() tells of the widget's own flag, so a parent that is merely inside something
        // hidden is left as it is, and the walk opens just what was itself hidden.
        if (w->isHidden())
            w->show();
    }
    // Comes after the tab change and the walk, since Qt gives the focus only to a widget that can
    // be seen.
    field->setFocus();
    // Once laid out again, scrolled into view.
    QTimer::singleShot(0, field, [field] {
        for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
            // The walk stops at the nearest scroll area around the field. With the field as the
            // timer's context, nothing runs if it was destroyed in the meantime.
            if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                scroll->ensureWidgetVisible(field);
                return;
            }
        }
    });
}

QCoro::Task<> SettingsScreen::loadNetwork()
{
    // Without an answer the kiosk box keeps saying it is detecting.
    const std::optional<QStringList> addresses =
        co_await ui::guarded(this, networkAddresses(m_scope.api()), ui::OnFailure::silent());
    // An empty list still counts as an answer and is passed on; only a missing one leaves the form
    // untouched.
    if (addresses)
        m_business->setNetworkAddresses(*addresses);
}

} // namespace tandivo::settings
