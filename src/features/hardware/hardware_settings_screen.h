#pragma once

#include "platform/printing/printer_info.h"
#include "services/devices/hardware_profile.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tandivo {
class AppScope;
class Clock;
namespace ui {
class SegmentedControl;
class SettingsPage;
} // namespace ui
} // namespace tandivo

namespace tandivo::devices {
class Devices;
class HardwareProfileStore;
} // namespace tandivo::devices

namespace tandivo::hardware {

// This till's own devices: printers, copies, cash drawer, scanner wrapping and
// pole display. Every change is saved at once to the device profile (no Save
// button), and the screen redraws from the saved profile. It is the content of
// the settings' "Hardware" tab: no scrolling, margin or title of its own.
class HardwareSettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit HardwareSettingsScreen(AppScope &scope, QWidget *parent = nullptr);

    // A test print, drawer test or display test is running.
    bool isBusy() const { return m_busy; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm(const devices::HardwareProfile &profile);
    QWidget *buildTillCard();
    QWidget *buildPrinterSection();
    QWidget *buildDrawerSection();
    QWidget *buildScannerSection(const devices::HardwareProfile &profile);
    QWidget *buildPoleSection();

    void redraw();
    void fillPrinters(QComboBox *box, const std::optional<QString> &saved);
    void refreshPrinters();
    QCoro::Task<> listPrinters();
    void setBusy(bool busy);
    void updateEnabled();

    devices::HardwareProfile profile() const;
    void save(const devices::HardwareProfile::Changes &changes);
    void saveScannerField(QLineEdit *field, bool always);
    void savePort(const QString &typed);

    // Runs a device test with the test buttons disabled; none when it failed
    // (reported) or the screen went.
    template <typename T> QCoro::Task<std::optional<T>> runTest(QCoro::Task<T> test);
    QCoro::Task<> testPrint();
    QCoro::Task<> testDrawer(int pin);
    QCoro::Task<> testDisplay();

    devices::Devices &m_devices;
    const Clock &m_clock;
    devices::HardwareProfileStore &m_store;
    QList<platform::PrinterInfo> m_printers;
    int m_listing = 0; // numbers the listings: an answer to an older one is dropped
    QStringList m_ports;
    bool m_busy = false;
    bool m_shown = false;

    ui::SettingsPage *m_page = nullptr;
    QWidget *m_form = nullptr;
    QLabel *m_deviceId = nullptr;
    QToolButton *m_refresh = nullptr;
    QComboBox *m_receiptPrinter = nullptr;
    QComboBox *m_labelPrinter = nullptr;
    QPushButton *m_testPrint = nullptr;
    QComboBox *m_copies = nullptr;
    QCheckBox *m_drawerEnabled = nullptr;
    QWidget *m_drawerDetails = nullptr;
    ui::SegmentedControl *m_drawerFires = nullptr;
    QComboBox *m_drawerPin = nullptr;
    QPushButton *m_testPin2 = nullptr;
    QPushButton *m_testPin5 = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_suffix = nullptr;
    QCheckBox *m_poleEnabled = nullptr;
    QWidget *m_poleDetails = nullptr;
    QComboBox *m_polePort = nullptr;
    QComboBox *m_poleBaud = nullptr;
    QComboBox *m_poleProtocol = nullptr;
    QPushButton *m_testDisplay = nullptr;
    QPushButton *m_clearDisplay = nullptr;
};

} // namespace tandivo::hardware
