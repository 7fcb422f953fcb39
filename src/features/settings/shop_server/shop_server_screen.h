#pragma once

// Which server this till talks to: a shop server on the local network or the
// cloud. Shows the one in use, searches this shop's networks, takes a typed
// address (probed before anything is saved) and goes back to the cloud.
// Choosing a shop server hands this till's sign-in to that machine, so only
// a manager or above may change it, and a confirmation names the host first.

#include <QCoro/QCoroTask>

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace ui {
class BusyButton;
class FormField;
class Notice;
} // namespace ui
} // namespace tandivo

namespace tandivo::settings {

class ShopServerScreen : public QWidget
{
    Q_OBJECT
public:
    // The time-out of the probe of an address about to be used.
    static constexpr std::chrono::milliseconds useProbeTimeout{3000};

    explicit ShopServerScreen(AppScope &scope, QWidget *parent = nullptr);

    // The search of the local networks.
    QCoro::Task<> scan();
    // The switch; none (or a text that is no address) means the cloud.
    QCoro::Task<> use(std::optional<QString> address);

private:
    void refresh();
    void rebuildFound();
    bool mayChange() const;

    AppScope &m_scope;
    ui::Notice *m_status;
    ui::Notice *m_error;
    ui::Notice *m_notAllowed;
    ui::Notice *m_noneFound;
    QWidget *m_controls;
    ui::BusyButton *m_find;
    QWidget *m_foundBox;
    QVBoxLayout *m_foundRows;
    ui::FormField *m_address;
    QPushButton *m_use;
    QPushButton *m_backToCloud;

    QStringList m_found;
    bool m_searching = false;
    bool m_searched = false;
    // The normalised address being switched to, or "cloud"; none when idle.
    std::optional<QString> m_switchTarget;
    std::optional<QString> m_errorText;
};

} // namespace tandivo::settings
