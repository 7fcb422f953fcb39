#include "features/hardware/hardware_settings_screen.h"

#include "features/hardware/cash_drawer.h"
#include "features/hardware/pole_display.h"
#include "features/hardware/printer_choice.h"
#include "features/hardware/printer_choices.h"
#include "features/hardware/segmented_choice.h"
#include "features/hardware/settings_form.h"
#include "features/hardware/test_receipt.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"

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

using namespace settings_form;

namespace {

const QList<int> kBauds = {2400, 9600, 19200, 38400};

} // namespace

HardwareSettingsScreen::HardwareSettingsScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_devices(scope.devices()), m_store(m_devices.profiles())
{
    setObjectName(QStringLiteral("hardwareSettingsScreen"));
    // A click on the screen's own background takes the focus from a text
    // field, which then saves what was typed.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new Spinner(36, this);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(&m_store, &HardwareProfileStore::profileChanged, this, &HardwareSettingsScreen::redraw);
    redraw();
}

void HardwareSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_ports = m_devices.serialPorts();
    refreshPrinters();
}

HardwareProfile HardwareSettingsScreen::profile() const
{
    return m_store.profile().value_or(HardwareProfile::defaults());
}

void HardwareSettingsScreen::buildForm(const HardwareProfile &profile)
{
    m_spinner->hide();
    m_form = new QWidget(this);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(buildTillCard());
    column->addWidget(buildPrinterSection());
    column->addWidget(buildDrawerSection());
    column->addWidget(buildScannerSection(profile));
    column->addWidget(buildPoleSection());
    layout()->addWidget(m_form);
}

QWidget *HardwareSettingsScreen::buildTillCard()
{
    auto *card = new Card;
    card->add(sectionTitle(tr("This till")));
    m_deviceId = smallText(QString(), QStringLiteral("deviceId"));
    m_deviceId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->add(m_deviceId);
    card->add(bodyText(tr("These settings stay on this computer. Moving to another till means setting that "
                          "one up too — which is the point: the back office and the counter do not share a "
                          "printer.")));
    return card;
}

QWidget *HardwareSettingsScreen::buildPrinterSection()
{
    auto *section = new Section(tr("Receipt printer"));
    m_refresh = section->addHeaderButton(icons::icon(Glyph::refresh, 20), tr("Look for printers again"),
                                         QStringLiteral("refreshPrinters"));
    connect(m_refresh, &QToolButton::clicked, this, &HardwareSettingsScreen::refreshPrinters);

    m_receiptPrinter = combo(QStringLiteral("receiptPrinter"));
    section->add(labelled(tr("Receipt printer"), m_receiptPrinter));
    m_labelPrinter = combo(QStringLiteral("labelPrinter"));
    section->add(labelled(tr("Label printer"), m_labelPrinter,
                          tr("Leave on automatic to print labels on the receipt printer.")));
    for (QComboBox *box : {m_receiptPrinter, m_labelPrinter}) {
        const bool receipt = box == m_receiptPrinter;
        connect(box, &QComboBox::activated, this, [this, box, receipt](int index) {
            const QVariant v = box->itemData(index);
            HardwareProfile::Changes c;
            if (!v.isValid())
                (receipt ? c.clearReceiptPrinter : c.clearLabelPrinter) = true;
            else
                (receipt ? c.receiptPrinter : c.labelPrinter) = v.toString();
            save(c);
        });
    }

    m_testPrint =
        filledButton(icons::icon(Glyph::print, 18, Qt::white), tr("Test print"), QStringLiteral("testPrint"));
    connect(m_testPrint, &QPushButton::clicked, this, [this] { startDetached(testPrint()); });
    section->add(
        besideNote(m_testPrint, tr("Prints a ruler line. If it wraps, the paper is narrower than the "
                                   "printer is set to.")));

    m_copies = combo(QStringLiteral("receiptCopies"), false);
    for (int n = 1; n <= 5; ++n)
        m_copies->addItem(QString::number(n), n);
    connect(m_copies, &QComboBox::activated, this,
            [this](int index) { save({.receiptCopies = m_copies->itemData(index).toInt()}); });
    section->add(row(tr("Copies of each receipt"), m_copies));
    return section;
}

QWidget *HardwareSettingsScreen::buildDrawerSection()
{
    auto *section = new Section(tr("Cash drawer"));
    section->add(
        bodyText(tr("The drawer is wired to the receipt printer, not to the computer. It opens when the "
                    "printer is told to fire the pulse, so it needs a working printer above.")));
    m_drawerEnabled = switchBox(tr("This till has a cash drawer"), QStringLiteral("drawerEnabled"));
    connect(m_drawerEnabled, &QCheckBox::clicked, this, [this](bool on) { save({.drawerEnabled = on}); });
    section->add(m_drawerEnabled);

    m_drawerDetails = new QWidget;
    auto *details = new QVBoxLayout(m_drawerDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(bodyText(tr("Open the drawer")));
    m_drawerFires = new SegmentedChoice({{QStringLiteral("cash"), tr("On cash")},
                                         {QStringLiteral("every_sale"), tr("Every sale")},
                                         {QStringLiteral("manual"), tr("Only manually")}});
    m_drawerFires->setObjectName(QStringLiteral("drawerFires"));
    connect(m_drawerFires, &SegmentedChoice::chosen, this,
            [this](const QString &value) { save({.drawerFires = value}); });
    details->addWidget(m_drawerFires);

    m_drawerPin = combo(QStringLiteral("drawerPin"), false);
    m_drawerPin->addItem(tr("2 (usual)"), 2);
    m_drawerPin->addItem(QStringLiteral("5"), 5);
    connect(m_drawerPin, &QComboBox::activated, this,
            [this](int index) { save({.drawerPin = m_drawerPin->itemData(index).toInt()}); });
    details->addWidget(row(tr("Wired to pin"), m_drawerPin));

    m_testPin2 =
        outlinedButton(icons::icon(Glyph::pointOfSale, 18), tr("Test pin 2"), QStringLiteral("testPin2"));
    m_testPin5 =
        outlinedButton(icons::icon(Glyph::pointOfSale, 18), tr("Test pin 5"), QStringLiteral("testPin5"));
    connect(m_testPin2, &QPushButton::clicked, this, [this] { startDetached(testDrawer(2)); });
    connect(m_testPin5, &QPushButton::clicked, this, [this] { startDetached(testDrawer(5)); });
    details->addWidget(buttons({m_testPin2, m_testPin5}));
    details->addWidget(smallText(tr("Whichever one opens the drawer is the one to select above.")));
    section->add(m_drawerDetails);
    return section;
}

QWidget *HardwareSettingsScreen::buildScannerSection(const HardwareProfile &profile)
{
    auto *section = new Section(tr("Barcode scanner"));
    section->add(
        bodyText(tr("Most scanners type what they read, like a very fast keyboard, and need no setup "
                    "at all. These two only matter if yours is set to wrap what it sends.")));
    // Filled once: a change made elsewhere while they are shown does not replace what they hold.
    m_prefix = outlinedField(tr("Prefix to ignore"), profile.scannerPrefix, QStringLiteral("scannerPrefix"));
    m_suffix = outlinedField(tr("Suffix to ignore"), profile.scannerSuffix, QStringLiteral("scannerSuffix"));
    for (QLineEdit *field : {m_prefix, m_suffix}) {
        connect(field, &QLineEdit::returnPressed, this, [this, field] { saveScannerField(field, true); });
        field->installEventFilter(this);
    }
    section->add(sideBySide({m_prefix, m_suffix}));
    return section;
}

QWidget *HardwareSettingsScreen::buildPoleSection()
{
    auto *section = new Section(tr("Customer pole display (VFD / LED)"));
    section->add(
        greyText(tr("The small screen on a stalk facing the customer, showing each item and the total "
                    "as it is rung. Connects on a COM port. Different from the dual-screen customer "
                    "display, which is a second monitor.")));
    m_poleEnabled = switchBox(tr("Use a pole display on this till"), QStringLiteral("poleEnabled"));
    connect(m_poleEnabled, &QCheckBox::clicked, this, [this](bool on) {
        // An adapter plugged in since the screen opened shows up when the display is switched on.
        if (on)
            m_ports = m_devices.serialPorts();
        save({.poleEnabled = on});
    });
    section->add(m_poleEnabled);

    m_poleDetails = new QWidget;
    auto *details = new QVBoxLayout(m_poleDetails);
    details->setContentsMargins(0, 0, 0, 0);
    // The machine's own ports, and room to type one it does not list.
    m_polePort = combo(QStringLiteral("polePort"));
    m_polePort->setEditable(true);
    m_polePort->setInsertPolicy(QComboBox::NoInsert);
    connect(m_polePort, &QComboBox::textActivated, this, &HardwareSettingsScreen::savePort);
    connect(m_polePort->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { savePort(m_polePort->currentText()); });
    m_poleBaud = combo(QStringLiteral("poleBaud"));
    for (int baud : kBauds)
        m_poleBaud->addItem(QString::number(baud), baud);
    connect(m_poleBaud, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_poleBaud->itemData(index);
        save({.poleBaud = v.isValid() ? v.toInt() : 9600});
    });
    details->addWidget(sideBySide({labelled(tr("Port"), m_polePort), labelled(tr("Speed"), m_poleBaud)}));

    m_poleProtocol = combo(QStringLiteral("poleProtocol"));
    m_poleProtocol->addItem(tr("Two-line VFD (CD5220) — most common"), QStringLiteral("cd5220"));
    m_poleProtocol->addItem(tr("Two-line VFD (Epson DM-D and clones)"), QStringLiteral("escposDisplay"));
    m_poleProtocol->addItem(tr("LED price display / unknown — plain text"), QStringLiteral("plain"));
    connect(m_poleProtocol, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_poleProtocol->itemData(index);
        save({.poleProtocol = v.isValid() ? v.toString() : QStringLiteral("cd5220")});
    });
    details->addWidget(labelled(tr("Display type"), m_poleProtocol));
    details->addWidget(
        greyText(tr("If nothing appears, try each type in turn. They differ only in the few bytes "
                    "sent before the text, so trying the wrong one cannot harm the display.")));

    m_testDisplay =
        outlinedButton(icons::icon(Glyph::playArrow, 18), tr("Test display"), QStringLiteral("testDisplay"));
    m_clearDisplay =
        outlinedButton(icons::icon(Glyph::clear, 18), tr("Clear it"), QStringLiteral("clearDisplay"));
    connect(m_testDisplay, &QPushButton::clicked, this, [this] { startDetached(testDisplay()); });
    connect(m_clearDisplay, &QPushButton::clicked, this,
            [this] { startDetached(PoleDisplay::clear(m_devices)); });
    details->addWidget(buttons({m_testDisplay, m_clearDisplay}));
    section->add(m_poleDetails);
    return section;
}

void HardwareSettingsScreen::redraw()
{
    if (!m_store.profile())
        return;
    const HardwareProfile &p = *m_store.profile();
    if (!m_form)
        buildForm(p);
    m_deviceId->setText(tr("Device ") + p.deviceId);
    fillPrinters(m_receiptPrinter, p.receiptPrinter);
    fillPrinters(m_labelPrinter, p.labelPrinter);
    {
        const QSignalBlocker block(m_copies);
        m_copies->setCurrentIndex(m_copies->findData(qBound(1, p.receiptCopies, 5)));
    }
    m_drawerEnabled->setChecked(p.drawerEnabled);
    m_drawerDetails->setVisible(p.drawerEnabled);
    m_drawerFires->setValue(p.drawerFires);
    selectData(m_drawerPin, p.drawerPin);
    m_poleEnabled->setChecked(p.poleEnabled);
    m_poleDetails->setVisible(p.poleEnabled);
    {
        const QSignalBlocker block(m_polePort);
        m_polePort->clear();
        m_polePort->addItems(m_ports);
        m_polePort->setCurrentIndex(m_polePort->findText(p.polePort, Qt::MatchExactly));
        m_polePort->setEditText(p.polePort);
    }
    selectData(m_poleBaud, p.poleBaud);
    selectData(m_poleProtocol, p.poleProtocol);
    updateEnabled();
}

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
    const QList<PrinterChoice> choices = printerChoices(names, shown);
    box->clear();
    for (const PrinterChoice &c : choices) {
        box->addItem(c.label, c.printer ? QVariant(*c.printer) : QVariant());
        box->setItemData(box->count() - 1, c.label, Qt::ToolTipRole);
    }
    box->setCurrentIndex(int(indexOfPrinter(choices, shown)));
}

void HardwareSettingsScreen::refreshPrinters()
{
    startDetached(listPrinters());
}

QCoro::Task<> HardwareSettingsScreen::listPrinters()
{
    QPointer<HardwareSettingsScreen> self(this);
    const int listing = ++m_listing;
    const QList<platform::PrinterInfo> printers = co_await lookForPrinters(m_devices);
    if (!self || listing != m_listing)
        co_return;
    m_printers = printers;
    redraw();
}

void HardwareSettingsScreen::setBusy(bool busy)
{
    m_busy = busy;
    updateEnabled();
}

void HardwareSettingsScreen::updateEnabled()
{
    if (!m_form)
        return;
    const QList<QAbstractButton *> tests{m_refresh, m_testPrint, m_testPin2, m_testPin5};
    for (QAbstractButton *b : tests)
        b->setEnabled(!m_busy);
    const bool hasPort = !profile().polePort.isEmpty();
    m_testDisplay->setEnabled(!m_busy && hasPort);
    m_clearDisplay->setEnabled(!m_busy && hasPort);
}

void HardwareSettingsScreen::save(const HardwareProfile::Changes &changes)
{
    startDetached(m_store.save(profile().copyWith(changes)));
}

void HardwareSettingsScreen::saveScannerField(QLineEdit *field, bool always)
{
    const HardwareProfile p = profile();
    const bool prefix = field == m_prefix;
    const QString saved = prefix ? p.scannerPrefix : p.scannerSuffix;
    if (!always && field->text() == saved)
        return;
    HardwareProfile::Changes c;
    (prefix ? c.scannerPrefix : c.scannerSuffix) = field->text();
    save(c);
}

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
    if (event->type() == QEvent::FocusOut && (watched == m_prefix || watched == m_suffix))
        saveScannerField(static_cast<QLineEdit *>(watched), false);
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> HardwareSettingsScreen::testPrint()
{
    QPointer<HardwareSettingsScreen> self(this);
    setBusy(true);
    const bool ok = co_await printTestReceipt(m_devices);
    if (!self)
        co_return;
    setBusy(false);
    if (ok)
        SnackBar::show(this, tr("Test sent. Check the printer."));
    else
        showErrorSnackBar(this,
                          tr("Could not print. Check the printer is on, connected, and selected above."));
}

QCoro::Task<> HardwareSettingsScreen::testDrawer(int pin)
{
    QPointer<HardwareSettingsScreen> self(this);
    setBusy(true);
    const PulseResult result = co_await pulseDrawer(m_devices, pin);
    if (!self)
        co_return;
    setBusy(false);
    switch (result) {
    case PulseResult::Sent:
        SnackBar::show(this, tr("Pulse sent on pin ") + QString::number(pin) +
                                 tr(". If the drawer stayed shut, try the other pin."));
        break;
    case PulseResult::NotAccepting:
        // A printer is picked; blaming the choice would send the user the wrong way.
        showErrorSnackBar(this, tr("Could not send the pulse. The receipt printer is not accepting jobs: "
                                   "resume it in the system's printer settings, then try again."));
        break;
    case PulseResult::NoPrinter:
    case PulseResult::Failed:
        showErrorSnackBar(this,
                          tr("Could not send the pulse. The drawer fires through the receipt printer, so "
                             "pick one first."));
        break;
    }
}

QCoro::Task<> HardwareSettingsScreen::testDisplay()
{
    QPointer<HardwareSettingsScreen> self(this);
    const HardwareProfile p = profile();
    setBusy(true);
    const bool ok = co_await PoleDisplay::test(m_devices, p.poleBaud, p.polePort, p.poleProtocol);
    if (!self)
        co_return;
    setBusy(false);
    if (ok)
        SnackBar::show(this, tr("Sent to ") + p.polePort +
                                 tr(". If the display stayed blank, try another display type."));
    else
        SnackBar::show(this, tr("Could not open ") + p.polePort +
                                 tr(". Check the cable, and that nothing else is using the port."));
}

} // namespace tandivo::hardware
