#include "shared/scanner_wedge.h"

#include "core/clock.h"
#include "services/devices/hardware_profile_store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tandivo::devices {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Shift and the like type nothing themselves: a scanner sends them around
// capitals in the middle of a code.
bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A printable character: the first unit is not a control character (DEL,
// which Qt gives the Delete key, included).
bool isPrintable(const QString &text)
{
    if (text.isEmpty())
        return false;
    const char16_t u = text.front().unicode();
    return u >= 32 && u != 127;
}

} // namespace

ScannerWedge::ScannerWedge(const HardwareProfileStore &profiles, QWidget *child, ScanHandler onScan,
                           bool enabled, QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_child(child), m_onScan(std::move(onScan)), m_enabled(enabled),
      m_clock(&Clock::system())
{
    setObjectName(QStringLiteral("scannerWedge"));
    setAccessibleName(QStringLiteral("scanner wedge"));
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    m_handBackTimer.setSingleShot(true);
    m_handBackTimer.setInterval(handBackAfterMs);
    connect(&m_handBackTimer, &QTimer::timeout, this, &ScannerWedge::handBack);
    // Keys go to the focused widget first and only then up to its parents; to
    // see them before a text field inside does, the wedge watches them on the
    // application and picks out those meant for itself or its insides.
    qApp->installEventFilter(this);
}

ScannerWedge::~ScannerWedge()
{
    qApp->removeEventFilter(this);
}

void ScannerWedge::setScanEnabled(bool enabled)
{
    if (!enabled) {
        handBack();
        m_buffer.reset();
    }
    m_enabled = enabled;
}

void ScannerWedge::setHandBackTyping(bool on)
{
    if (!on)
        handBack();
    m_handBack = on;
}

void ScannerWedge::setClock(const Clock *clock)
{
    m_clock = clock ? clock : &Clock::system();
}

bool ScannerWedge::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && !m_handingBack && isForMe(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!onKey(key))
            return false;
        if (m_handBack && type == QEvent::KeyPress && !isEnter(key->key()))
            hold(watched, key);
        key->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A key event is offered to the focused widget first and then to each parent
// in turn; only the first offer counts, and only when the focus is here.
bool ScannerWedge::isForMe(const QObject *receiver) const
{
    if (!receiver || !receiver->isWidgetType())
        return false;
    auto *w = static_cast<const QWidget *>(receiver);
    if (w != this && !isAncestorOf(w))
        return false;
    return w->window()->focusWidget() == w;
}

qint64 ScannerWedge::timeOf(const QKeyEvent *event) const
{
    if (event->timestamp() != 0)
        return qint64(event->timestamp());
    return m_clock->nowMs();
}

bool ScannerWedge::onKey(QKeyEvent *event)
{
    if (!m_enabled || event->type() != QEvent::KeyPress)
        return false;
    const int key = event->key();
    if (isModifierOnly(key))
        return false;
    if (event->isAutoRepeat()) {
        handBack(); // a held key goes before its own repeat
        return false;
    }
    const qint64 at = timeOf(event);
    if (isEnter(key)) {
        const HardwareProfile profile = m_profiles.profile().value_or(HardwareProfile::defaults());
        const std::optional<QString> code =
            m_buffer.complete(at, profile.scannerPrefix, profile.scannerSuffix);
        if (!code) {
            handBack(); // typed by hand: the text first, then the Enter
            return false;
        }
        m_held.clear();
        m_handBackTimer.stop();
        if (m_onScan)
            m_onScan(*code);
        return true;
    }
    const QString text = event->text();
    if (isPrintable(text)) {
        // A pause before this key: what was held was typed. After a stall
        // it stays held until the Enter tells.
        if (!m_buffer.addCharacter(text, at) && !m_buffer.stalled())
            handBack();
        return true;
    }
    handBack();
    m_buffer.reset();
    return false;
}

void ScannerWedge::hold(QObject *receiver, const QKeyEvent *event)
{
    m_held.push_back({receiver, event->key(), event->modifiers(), event->text(), event->timestamp()});
    m_handBackTimer.start();
}

void ScannerWedge::handBack()
{
    m_handBackTimer.stop();
    if (m_held.empty())
        return;
    std::vector<HeldKey> held;
    held.swap(m_held);
    const QScopedValueRollback<bool> handing(m_handingBack, true);
    for (const HeldKey &k : held) {
        if (!k.to)
            continue; // its widget went meanwhile
        QKeyEvent e(QEvent::KeyPress, k.key, k.modifiers, k.text);
        e.setTimestamp(k.timestamp);
        QCoreApplication::sendEvent(k.to, &e);
    }
}

} // namespace tandivo::devices
