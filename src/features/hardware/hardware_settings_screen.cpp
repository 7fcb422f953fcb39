/*
 * Edits this till's hardware profile, storing each change at once, and tests the printer, drawer
 * and pole display. A widget's signal fills in a set of changes, save() applies them to the
 * current profile and hands the result to the store, and the store's profileChanged signal leads
 * to redraw(), which fills the widgets again. The form is built by the first redraw() that finds a
 * profile. The printer and port lists are held in members and read apart from the profile. Tests
 * run through runTest(), which disables their buttons meanwhile.
 */
#include "features/hardware/hardware_settings_screen.h"

#include "services/devices/cash_drawer.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"
#include "services/devices/pole_display.h"
#include "services/devices/printer_choice.h"
#include "services/devices/printer_choices.h"
#include "services/devices/test_receipt.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/combo.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/section.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/settings_page.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::hardware {

namespace {

const QList<int> kBauds = {2400, 9600, 19200, 38400};

QLabel *bodyLine(const QString &text)
{
    return ui::wrappedLabel(text, ui::TextRole::body);
}

QLabel *helperLine(const QString &text)
{
    return ui::wrappedLabel(text, ui::TextRole::helper);
}

} // namespace

// m_store is taken from m_devices, so m_devices must be declared before it in the class: members
// are initialised in the order of declaration.
HardwareSettingsScreen::HardwareSettingsScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_devices(scope.devices()), m_clock(scope.clock()), m_store(m_devices.profiles())
{
    setObjectName(QStringLiteral("hardwareSettingsScreen"));
    // A click on the screen's own background takes the focus from a text
    // field, which then saves what was typed.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each change is stored at once: no Save. Its spinner shows until the
    // store has read the profile (redraw() then ends the page's load).
    m_page = new ui::SettingsPage(QStringLiteral("deviceSettings"), this, ui::Saving::eachChange);
    layout->addWidget(m_page);
    connect(&m_store, &devices::HardwareProfileStore::profileChanged, this, &HardwareSettingsScreen::redraw);
    // Called directly as well, for a profile the store has already read and may not announce
    // again. Without one this does nothing, and the connection above brings redraw() back later.
    redraw();
}

// A widget gets a show event each time it becomes visible again, so m_shown limits the device
// look-up to the first one. The ports are read before the printers are looked for, because the
// redraw() at the end of that search fills the port box from m_ports.
void HardwareSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_ports = m_devices.serialPorts();
    refreshPrinters();
}

// Gives the defaults until the store has read a profile, so callers need no check. The result is a
// copy and does not follow later changes.
devices::HardwareProfile HardwareSettingsScreen::profile() const
{
    return m_store.profile().value_or(devices::HardwareProfile::defaults());
}

// Called once, from redraw(), with the first profile that is there. Apart from the scanner fields
// and the two visibilities set below, the widgets get their values from the rest of that redraw().
void HardwareSettingsScreen::buildForm(const devices::HardwareProfile &profile)
{
    m_form = new QWidget(this);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(buildTillCard());
    column->addWidget(buildPrinterSection());
    column->addWidget(buildDrawerSection());
    column->addWidget(buildScannerSection(profile));
    column->addWidget(buildPoleSection());
    // Hidden as the profile says before the page is laid out, so that it never
    // asks for the room of details it does not show.
    m_drawerDetails->setVisible(profile.drawerEnabled);
    m_poleDetails->setVisible(profile.poleEnabled);
    m_page->column()->addWidget(m_form);
}

QWidget *HardwareSettingsScreen::buildTillCard()
{
    auto *card = new ui::Card(nullptr, QStringLiteral("tillCard"));
    card->add(ui::label(tr("This till"), ui::TextRole::title));
    // Empty until redraw() puts the device id in; selectable so that it can be copied.
    m_deviceId = ui::label(QString(), ui::TextRole::caption, nullptr, QStringLiteral("deviceId"));
    m_deviceId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->add(m_deviceId);
    card->add(bodyLine(tr("These settings stay on this computer. Moving to another till means setting that "
                          "one up too — which is the point: the back office and the counter do not share a "
                          "printer.")));
    return card;
}

QWidget *HardwareSettingsScreen::buildPrinterSection()
{
    auto *section = new ui::Section(tr("Receipt printer"));
    m_refresh = section->addHeaderButton(Glyph::refresh, tr("Look for printers again"),
                                         QStringLiteral("refreshPrinters"));
    connect(m_refresh, &QToolButton::clicked, this, &HardwareSettingsScreen::refreshPrinters);

    m_receiptPrinter = ui::comboBox(QStringLiteral("receiptPrinter"));
    section->add(ui::labelled(tr("Receipt printer"), m_receiptPrinter));
    m_labelPrinter = ui::comboBox(QStringLiteral("labelPrinter"));
    section->add(ui::labelled(tr("Label printer"), m_labelPrinter,
                              tr("Leave on automatic to print labels on the receipt printer.")));
    // Both boxes share one handler, and `receipt` picks which field of the profile it changes. It
    // is captured by value, since the loop's variables are gone by the time a choice is made.
    // QComboBox::activated is sent for the user's choices only, so filling the boxes in redraw()
    // does not save anything.
    for (QComboBox *box : {m_receiptPrinter, m_labelPrinter}) {
        const bool receipt = box == m_receiptPrinter;
        connect(box, &QComboBox::activated, this, [this, box, receipt](int index) {
            const QVariant v = box->itemData(index);
            devices::HardwareProfile::Changes c;
            // An item without data is the choice that names no printer. It needs a clear flag of
            // its own, because a printer left out of the changes means that the stored one stays.
            if (!v.isValid())
                (receipt ? c.clearReceiptPrinter : c.clearLabelPrinter) = true;
            else
                (receipt ? c.receiptPrinter : c.labelPrinter) = v.toString();
            save(c);
        });
    }

    m_testPrint = ui::button(ui::ButtonRole::filled, QStringLiteral("testPrint"), tr("Test print"), nullptr,
                             Glyph::print);
    connect(m_testPrint, &QPushButton::clicked, this, [this] { startDetached(testPrint()); });
    section->add(
        ui::besideNote(m_testPrint, tr("Prints a ruler line. If it wraps, the paper is narrower than the "
                                       "printer is set to.")));

    m_copies = ui::comboBox(QStringLiteral("receiptCopies"), ui::ComboWidth::content);
    // The same range as the qBound() in redraw(). The two must change together, or a stored number
    // could have no item to select.
    for (int n = 1; n <= 5; ++n)
        m_copies->addItem(QString::number(n), n);
    connect(m_copies, &QComboBox::activated, this,
            [this](int index) { save({.receiptCopies = m_copies->itemData(index).toInt()}); });
    section->add(ui::labelledRow(tr("Copies of each receipt"), m_copies));
    return section;
}

QWidget *HardwareSettingsScreen::buildDrawerSection()
{
    auto *section = new ui::Section(tr("Cash drawer"));
    section->add(
        bodyLine(tr("The drawer is wired to the receipt printer, not to the computer. It opens when the "
                    "printer is told to fire the pulse, so it needs a working printer above.")));
    m_drawerEnabled = ui::switchRow(tr("This till has a cash drawer"), QStringLiteral("drawerEnabled"));
    // Uses clicked and not toggled: setChecked() in redraw() sends toggled too, which would save
    // the profile again on each redraw.
    connect(m_drawerEnabled, &QCheckBox::clicked, this, [this](bool on) { save({.drawerEnabled = on}); });
    section->add(m_drawerEnabled);

    m_drawerDetails = new QWidget;
    auto *details = new QVBoxLayout(m_drawerDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(bodyLine(tr("Open the drawer")));
    m_drawerFires = new ui::SegmentedControl(QStringLiteral("drawerFires"));
    // These values are stored as they stand. saleOpensDrawer() compares with "every_sale" and
    // "manual" exactly and treats any other value, "cash" included, as opening only when cash was
    // tendered.
    m_drawerFires->addSegment(QStringLiteral("cash"), tr("On cash"));
    m_drawerFires->addSegment(QStringLiteral("every_sale"), tr("Every sale"));
    m_drawerFires->addSegment(QStringLiteral("manual"), tr("Only manually"));
    connect(m_drawerFires, &ui::SegmentedControl::chosen, this,
            [this](const QString &value) { save({.drawerFires = value}); });
    details->addWidget(m_drawerFires);

    m_drawerPin = ui::comboBox(QStringLiteral("drawerPin"), ui::ComboWidth::content);
    m_drawerPin->addItem(tr("2 (usual)"), 2);
    m_drawerPin->addItem(QStringLiteral("5"), 5);
    connect(m_drawerPin, &QComboBox::activated, this,
            [this](int index) { save({.drawerPin = m_drawerPin->itemData(index).toInt()}); });
    details->addWidget(ui::labelledRow(tr("Wired to pin"), m_drawerPin));

    m_testPin2 = ui::button(ui::ButtonRole::outlined, QStringLiteral("testPin2"), tr("Test pin 2"), nullptr,
                            Glyph::pointOfSale);
    m_testPin5 = ui::button(ui::ButtonRole::outlined, QStringLiteral("testPin5"), tr("Test pin 5"), nullptr,
                            Glyph::pointOfSale);
    // Each button tests its own pin and not the stored one, so both can be tried without changing
    // the profile.
    connect(m_testPin2, &QPushButton::clicked, this, [this] { startDetached(testDrawer(2)); });
    connect(m_testPin5, &QPushButton::clicked, this, [this] { startDetached(testDrawer(5)); });
    details->addWidget(ui::buttonRow({m_testPin2, m_testPin5}));
    details->addWidget(ui::wrappedLabel(tr("Whichever one opens the drawer is the one to select above."),
                                        ui::TextRole::caption));
    section->add(m_drawerDetails);
    return section;
}

QWidget *HardwareSettingsScreen::buildScannerSection(const devices::HardwareProfile &profile)
{
    auto *section = new ui::Section(tr("Barcode scanner"));
    section->add(
        bodyLine(tr("Most scanners type what they read, like a very fast keyboard, and need no setup "
                    "at all. These two only matter if yours is set to wrap what it sends.")));
    // Filled once: a change made elsewhere while they are shown does not replace what they hold.
    m_prefix =
        ui::hintedField(tr("Prefix to ignore"), profile.scannerPrefix, QStringLiteral("scannerPrefix"));
    m_suffix =
        ui::hintedField(tr("Suffix to ignore"), profile.scannerSuffix, QStringLiteral("scannerSuffix"));
    for (QLineEdit *field : {m_prefix, m_suffix}) {
        // Enter saves even an unchanged text. Leaving the field is noticed by eventFilter(), which
        // needs the filter installed on both fields and saves only a text that differs.
        connect(field, &QLineEdit::returnPressed, this, [this, field] { saveScannerField(field, true); });
        field->installEventFilter(this);
    }
    section->add(ui::sideBySide({m_prefix, m_suffix}));
    return section;
}

QWidget *HardwareSettingsScreen::buildPoleSection()
{
    auto *section = new ui::Section(tr("Customer pole display (VFD / LED)"));
    section->add(
        helperLine(tr("The small screen on a stalk facing the customer, showing each item and the total "
                      "as it is rung. Connects on a COM port. Different from the dual-screen customer "
                      "display, which is a second monitor.")));
    m_poleEnabled = ui::switchRow(tr("Use a pole display on this till"), QStringLiteral("poleEnabled"));
    connect(m_poleEnabled, &QCheckBox::clicked, this, [this](bool on) {
        // An adapter plugged in since the screen opened shows up when the display is switched on.
        if (on)
            m_ports = m_devices.serialPorts();
        // Saved after the ports are read, so that the redraw() following the profile change
        // already lists them.
        save({.poleEnabled = on});
    });
    section->add(m_poleEnabled);

    m_poleDetails = new QWidget;
    auto *details = new QVBoxLayout(m_poleDetails);
    details->setContentsMargins(0, 0, 0, 0);
    // The machine's own ports, and room to type one it does not list.
    m_polePort = ui::comboBox(QStringLiteral("polePort"));
    m_polePort->setEditable(true);
    m_polePort->setInsertPolicy(QComboBox::NoInsert);
    // Picking a port and finishing typing arrive by different signals, and one choice can cause
    // both. savePort() ignores a port that is already stored, so the second does no harm.
    connect(m_polePort, &QComboBox::textActivated, this, &HardwareSettingsScreen::savePort);
    connect(m_polePort->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { savePort(m_polePort->currentText()); });
    m_poleBaud = ui::comboBox(QStringLiteral("poleBaud"));
    for (int baud : kBauds)
        m_poleBaud->addItem(QString::number(baud), baud);
    connect(m_poleBaud, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_poleBaud->itemData(index);
        // An item without data gives the usual 9600 and not the 0 that toInt() would return.
        save({.poleBaud = v.isValid() ? v.toInt() : 9600});
    });
    details->addWidget(
        ui::sideBySide({ui::labelled(tr("Port"), m_polePort), ui::labelled(tr("Speed"), m_poleBaud)}));

    m_poleProtocol = ui::comboBox(QStringLiteral("poleProtocol"));
    m_poleProtocol->addItem(tr("Two-line VFD (CD5220) — most common"), QStringLiteral("cd5220"));
    m_poleProtocol->addItem(tr("Two-line VFD (Epson DM-D and clones)"), QStringLiteral("escposDisplay"));
    m_poleProtocol->addItem(tr("LED price display / unknown — plain text"), QStringLiteral("plain"));
    connect(m_poleProtocol, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_poleProtocol->itemData(index);
        save({.poleProtocol = v.isValid() ? v.toString() : QStringLiteral("cd5220")});
    });
    details->addWidget(ui::labelled(tr("Display type"), m_poleProtocol));
    details->addWidget(
        helperLine(tr("If nothing appears, try each type in turn. They differ only in the few bytes "
                      "sent before the text, so trying the wrong one cannot harm the display.")));

    m_testDisplay = ui::button(ui::ButtonRole::outlined, QStringLiteral("testDisplay"), tr("Test display"),
                               nullptr, Glyph::playArrow);
    m_clearDisplay = ui::button(ui::ButtonRole::outlined, QStringLiteral("clearDisplay"), tr("Clear it"),
                                nullptr, Glyph::clear);
    connect(m_testDisplay, &QPushButton::clicked, this, [this] { startDetached(testDisplay()); });
    // Started outside runTest(), so it neither disables the test buttons nor shows a message here
    // when it ends.
    connect(m_clearDisplay, &QPushButton::clicked, this,
            [this] { startDetached(devices::PoleDisplay::clear(m_devices)); });
    details->addWidget(ui::buttonRow({m_testDisplay, m_clearDisplay}));
    section->add(m_poleDetails);
    return section;
}

// Brings the widgets in line with the store's profile and the printer and port lists last read. It
// runs after each profile change, after a printer search and when savePort() has to put the box
// right, so it must not save anything itself. Before the store has a profile it does nothing.
void HardwareSettingsScreen::redraw()
{
    if (!m_store.profile())
        return;
    const devices::HardwareProfile &p = *m_store.profile();
    // The form has to exist before the lines below write to its widgets. It is built once; later
    // calls only refill it.
    if (!m_form) {
        buildForm(p);
        // Nothing to wait for: the page is shown at once.
        startDetached(m_page->load());
    }
    m_deviceId->setText(tr("Device %1").arg(p.deviceId));
    fillPrinters(m_receiptPrinter, p.receiptPrinter);
    fillPrinters(m_labelPrinter, p.labelPrinter);
    {
        const QSignalBlocker block(m_copies);
        // A stored number outside the list is shown as the nearest one: 0 selects 1 and 9 selects
        // 5. The profile itself is not changed.
        m_copies->setCurrentIndex(m_copies->findData(qBound(1, p.receiptCopies, 5)));
    }
    m_drawerEnabled->setChecked(p.drawerEnabled);
    m_drawerDetails->setVisible(p.drawerEnabled);
    m_drawerFires->setValue(p.drawerFires);
    ui::selectData(m_drawerPin, p.drawerPin);
    m_poleEnabled->setChecked(p.poleEnabled);
    m_poleDetails->setVisible(p.poleEnabled);
    {
        const QSignalBlocker block(m_polePort);
        m_polePort->clear();
        m_polePort->addItems(m_ports);
        // The text is set after the index, because an index of -1 empties the edit field. With
        // COM1 and COM3 listed and COM7 stored, findText() gives -1 and the next line still shows
        // COM7.
        m_polePort->setCurrentIndex(m_polePort->findText(p.polePort, Qt::MatchExactly));
        m_polePort->setEditText(p.polePort);
    }
    ui::selectData(m_poleBaud, p.poleBaud);
    ui::selectData(m_poleProtocol, p.poleProtocol);
    updateEnabled();
}

// Rebuilds the box from m_printers with `saved` selected. Signals are blocked because clearing and
// filling change the current index several times. A saved name that matches no listed printer is
// passed on as it is, and no saved name stays empty.
void HardwareSettingsScreen::fillPrinters(QComboBox *box, const std::optional<QString> &saved)
{
    const QSignalBlocker block(box);
    QStringList names;
    for (const platform::PrinterInfo &p : m_printers)
        names.push_back(p.name);
    // A name stored before two printers could share a description still
    // addresses one of them: show that one.
    const platform::PrinterInfo *addressed = saved ? platform::findPrinter(m_printers, *saved) : nullptr;
    const std::optional<QString> shown = addressed ? std::optional<QString>(addressed->name) : saved;
    const QList<devices::PrinterChoice> choices = devices::printerChoices(names, shown);
    box->clear();
    for (const devices::PrinterChoice &c : choices) {
        // A choice without a printer gets an invalid QVariant, which the handler in
        // buildPrinterSection() reads as a request to clear the setting. The tooltip holds the
        // whole label for when the box is too narrow to show it.
        box->addItem(c.label, c.printer ? QVariant(*c.printer) : QVariant());
        box->setItemData(box->count() - 1, c.label, Qt::ToolTipRole);
    }
    box->setCurrentIndex(int(devices::indexOfPrinter(choices, shown)));
}

void HardwareSettingsScreen::refreshPrinters()
{
    startDetached(listPrinters());
}

// Searches for printers and redraws with what was found. The old list stays in use until a new one
// arrives, and also when the search fails.
QCoro::Task<> HardwareSettingsScreen::listPrinters()
{
    // Numbers each search so that only the latest one counts. If a second starts before the first
    // has ended, m_listing is 2 while the first still holds 1, and the first result is dropped
    // even if it comes last.
    const int listing = ++m_listing;
    QCoro::Task<QList<platform::PrinterInfo>> looking = devices::lookForPrinters(m_devices);
    std::optional<QList<platform::PrinterInfo>> printers = co_await ui::guarded(this, std::move(looking));
    // An empty result is tested first, so that m_listing is not read when the wait ended without
    // printers, which includes the screen being gone.
    if (!printers || listing != m_listing)
        co_return;
    m_printers = std::move(*printers);
    redraw();
}

void HardwareSettingsScreen::setBusy(bool busy)
{
    m_busy = busy;
    updateEnabled();
}

// Works out the enabled state from m_busy and the stored port each time, so a redraw() during a
// test does not enable the buttons early. Returns at once without a form, since the buttons are
// made with it.
void HardwareSettingsScreen::updateEnabled()
{
    if (!m_form)
        return;
    const QList<QAbstractButton *> tests{m_refresh, m_testPrint, m_testPin2, m_testPin5};
    for (QAbstractButton *b : tests)
        b->setEnabled(!m_busy);
    // Looks at the stored port and not at the text in the box: a port still being typed does not
    // enable the display buttons until it is saved.
    const bool hasPort = !profile().polePort.isEmpty();
    m_testDisplay->setEnabled(!m_busy && hasPort);
    m_clearDisplay->setEnabled(!m_busy && hasPort);
}

// Writes a whole profile, made from the current one with the given changes put in. Starting from
// profile() at the time of the call keeps settings changed since the form was built. The store's
// work is not waited for.
void HardwareSettingsScreen::save(const devices::HardwareProfile::Changes &changes)
{
    startDetached(m_store.save(profile().copyWith(changes)));
}

// With `always` the text is saved even when it equals the stored one. Without it an unchanged
// field is left alone, so merely moving the focus through the fields writes nothing. The text is
// not trimmed, as spaces may be part of what a scanner sends.
void HardwareSettingsScreen::saveScannerField(QLineEdit *field, bool always)
{
    const devices::HardwareProfile p = profile();
    const bool prefix = field == m_prefix;
    const QString saved = prefix ? p.scannerPrefix : p.scannerSuffix;
    if (!always && field->text() == saved)
        return;
    devices::HardwareProfile::Changes c;
    (prefix ? c.scannerPrefix : c.scannerSuffix) = field->text();
    save(c);
}

// Saves the trimmed port if it differs from the stored one. With COM3 stored, typing it with a
// space behind saves nothing, but the box still shows the space, so redraw() puts the plain text
// back. An emptied box is saved as an empty port, which turns the display buttons off.
void HardwareSettingsScreen::savePort(const QString &typed)
{
    const QString port = typed.trimmed();
    if (port != profile().polePort)
        save({.polePort = port});
    else if (m_polePort->currentText() != port)
        redraw();
}

bool HardwareSettingsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because `watched` is one of the two line edits. The event is passed on below,
    // so the field still handles the loss of focus itself.
    if (event->type() == QEvent::FocusOut && (watched == m_prefix || watched == m_suffix))
        saveScannerField(static_cast<QLineEdit *>(watched), false);
    return QWidget::eventFilter(watched, event);
}

// Wraps a test so that the buttons are off while it runs and a failure ends in an empty result.
// The screen can be destroyed during the wait, so the flag is reset only if `self` is still there.
// `result` lives in the coroutine and can be returned either way. As a template defined in this
// source file, it can be used only here.
template <typename T> QCoro::Task<std::optional<T>> HardwareSettingsScreen::runTest(QCoro::Task<T> test)
{
    QPointer<HardwareSettingsScreen> self(this);
    setBusy(true);
    std::optional<T> result = co_await ui::guarded(this, std::move(test));
    if (self)
        setBusy(false);
    co_return result;
}

QCoro::Task<> HardwareSettingsScreen::testPrint()
{
    QPointer<HardwareSettingsScreen> self(this);
    // Two layers of result: an empty optional means that the test did not finish or the screen is
    // gone, while false inside it means that the test ran and the printer did not take the
    // receipt. Only the second gets a message here.
    QCoro::Task<std::optional<bool>> printing = runTest(devices::printTestReceipt(m_devices, m_clock.now()));
    const std::optional<bool> ok = co_await std::move(printing);
    if (!self || !ok)
        co_return; // gone, or reported
    if (*ok)
        SnackBar::show(this, tr("Test sent. Check the printer."));
    else
        showErrorSnackBar(this,
                          tr("Could not print. Check the printer is on, connected, and selected above."));
}

QCoro::Task<> HardwareSettingsScreen::testDrawer(int pin)
{
    QPointer<HardwareSettingsScreen> self(this);
    // The pin is passed by value through the wait, so the message below names the pin that was
    // pulsed.
    QCoro::Task<std::optional<devices::PulseResult>> pulsing = runTest(devices::pulseDrawer(m_devices, pin));
    const std::optional<devices::PulseResult> result = co_await std::move(pulsing);
    if (!self || !result)
        co_return; // gone, or reported
    switch (*result) {
    // Tells only that the pulse went out. Nothing comes back from the drawer, so the message
    // leaves it to the user to see whether it opened.
    case devices::PulseResult::Sent:
        SnackBar::show(this,
                       tr("Pulse sent on pin %1. If the drawer stayed shut, try the other pin.").arg(pin));
        break;
    case devices::PulseResult::NotAccepting:
        // A printer is picked; blaming the choice would send the user the wrong way.
        showErrorSnackBar(this, tr("Could not send the pulse. The receipt printer is not accepting jobs: "
                                   "resume it in the system's printer settings, then try again."));
        break;
    case devices::PulseResult::NoPrinter:
    case devices::PulseResult::Failed:
        showErrorSnackBar(this,
                          tr("Could not send the pulse. The drawer fires through the receipt printer, so "
                             "pick one first."));
        break;
    }
}

QCoro::Task<> HardwareSettingsScreen::testDisplay()
{
    QPointer<HardwareSettingsScreen> self(this);
    // Copied before the wait, so the messages name the port that was tested even if another one is
    // saved in the meantime.
    const devices::HardwareProfile p = profile();
    QCoro::Task<std::optional<bool>> testing =
        runTest(devices::PoleDisplay::test(m_devices, p.poleBaud, p.polePort, p.poleProtocol));
    const std::optional<bool> ok = co_await std::move(testing);
    // `self` is checked before `this` is used as the parent of a message.
    if (!self || !ok)
        co_return; // gone, or reported
    if (*ok)
        SnackBar::show(
            this, tr("Sent to %1. If the display stayed blank, try another display type.").arg(p.polePort));
    else
        SnackBar::show(this,
                       tr("Could not open %1. Check the cable, and that nothing else is using the port.")
                           .arg(p.polePort));
}

} // namespace tandivo::hardware
