#pragma once

#include "services/devices/scan_buffer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;

namespace tandivo {
class Clock;
}

namespace tandivo::devices {

class HardwareProfileStore;

// Wraps a view (the till's main area) and turns a keyboard-wedge scanner's
// burst of keys ending in Enter into one onScan(code) call. It sees each key
// meant for itself or for a widget inside it before that widget does, so a
// focused text field inside never receives a scanned code. Every printable key
// is taken, fast or slow; a slow Enter and every other key pass on.
//
// A key's time is the key event's own time stamp (when the key happened, not
// when this thread got round to it), so a busy interface thread does not make
// hand typing look like a scan; events made by code carry no stamp and take
// the clock's time instead. The prefix and suffix come from the device profile
// at each Enter, so a change in the settings takes effect at the next scan.
class ScannerWedge : public QWidget
{
    Q_OBJECT

public:
    using ScanHandler = std::function<void(const QString &code)>;

    // Takes `child` into its layout (edge to edge). The wedge itself can take
    // the focus by a click or setFocus(), but Tab passes it by. `profiles`
    // must outlive the wedge.
    ScannerWedge(const HardwareProfileStore &profiles, QWidget *child, ScanHandler onScan,
                 bool enabled = true, QWidget *parent = nullptr);
    ~ScannerWedge() override;

    QWidget *child() const { return m_child; }

    // While off, every key passes on untouched.
    bool scanEnabled() const { return m_enabled; }
    void setScanEnabled(bool enabled);

    // The clock of keys without a time stamp; the system's unless set. Not owned.
    void setClock(const Clock *clock);

    // Off (the default), every printable key is taken. On, a taken key is
    // only held: once no Enter finished its burst (the burst paused, another
    // key came, or a slow Enter), the held keys are handed on, in order, to
    // the widgets they were meant for, so that a person can type into a text
    // field inside while a scan still never lands there. Typing then shows
    // after a short pause of at most handBackAfterMs.
    static constexpr int handBackAfterMs = 100;
    void setHandBackTyping(bool on);
    // True while held keys are being handed on.
    bool isHandingBack() const { return m_handingBack; }
    // Whether a key press for `receiver` is the wedge's to take or hold.
    bool takesKeysFor(const QObject *receiver) const
    {
        return m_enabled && !m_handingBack && isForMe(receiver);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key was taken (it goes no further).
    bool onKey(QKeyEvent *event);
    bool isForMe(const QObject *receiver) const;
    qint64 timeOf(const QKeyEvent *event) const;
    void hold(QObject *receiver, const QKeyEvent *event);
    void handBack();

    struct HeldKey
    {
        QPointer<QObject> to;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint64 timestamp;
    };

    const HardwareProfileStore &m_profiles;
    QPointer<QWidget> m_child;
    ScanHandler m_onScan;
    bool m_enabled;
    const Clock *m_clock;
    ScanBuffer m_buffer;
    bool m_handBack = false;
    bool m_handingBack = false;
    std::vector<HeldKey> m_held;
    QTimer m_handBackTimer;
};

} // namespace tandivo::devices
