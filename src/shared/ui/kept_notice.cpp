#include "shared/ui/kept_notice.h"

#include "shared/bottom_sheet.h"
#include "shared/snack_bar.h"
#include "shared/ui/leave_guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include <chrono>

namespace tandivo::ui {

namespace {

using namespace std::chrono_literals;

// Long enough to be read by someone who looked away as the screen closed.
constexpr std::chrono::milliseconds keptNoticeDuration = 8000ms;

class KeptNotice : public QObject
{
public:
    KeptNotice(QWidget *screen, std::function<QList<tandivo::ActionKey>()> keys)
        : QObject(screen), m_screen(screen), m_class(screen->metaObject()), m_keys(std::move(keys))
    {
        if (qobject_cast<QDialog *>(screen) || qobject_cast<BottomSheet *>(screen)) {
            // Hidden is closed, whichever way.
            screen->installEventFilter(this);
            return;
        }
        // A page hides too when another is pushed over it: it tells as the navigator takes it away.
        new LeaveGuard(
            screen, [self = QPointer<KeptNotice>(this)] { return self && !self->kept().isEmpty(); },
            [self = QPointer<KeptNotice>(this)]() -> QCoro::Task<bool> {
                if (self)
                    self->tell();
                co_return true;
            });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A screen hidden as it is destroyed is past its own class: its keys are
        // gone. A hide the system sends (the window minimised) closes nothing.
        if (watched == m_screen && event->type() == QEvent::Hide && !event->spontaneous() &&
            m_screen->metaObject() == m_class)
            tell();
        return false;
    }

private:
    QList<tandivo::ActionKey> kept() const
    {
        QList<tandivo::ActionKey> out;
        for (const tandivo::ActionKey &key : m_keys())
            if (key.isKept())
                out.append(key);
        return out;
    }

    void tell()
    {
        const QList<tandivo::ActionKey> keys = m_screen ? kept() : QList<tandivo::ActionKey>();
        if (keys.isEmpty())
            return;
        const QString text =
            keys.size() == 1 ? keptOnCloseText(keys.front().keptKind()) : keptOnCloseText(keys.size());
        for (const tandivo::ActionKey &key : keys)
            key.letGo();
        // The window behind a dialog; a page's own.
        QWidget *behind = m_screen->parentWidget() ? m_screen->parentWidget() : m_screen.data();
        // A window closing hides its screens on its way out: nobody is left
        // to read a notice there, and a widget made in it now outlives it.
        if (behind->window()->testAttribute(Qt::WA_WState_Hidden))
            return;
        SnackBar::show(behind, text, SnackBar::defaultBackground, keptNoticeDuration);
    }

    QPointer<QWidget> m_screen;
    const QMetaObject *m_class; // the screen's own, while it is whole
    std::function<QList<tandivo::ActionKey>()> m_keys;
};

} // namespace

void tellKeptOnClose(QWidget *screen, tandivo::ActionKey key)
{
    new KeptNotice(screen, [key] { return QList<tandivo::ActionKey>{key}; });
}

void tellKeptOnClose(QWidget *screen, std::function<QList<tandivo::ActionKey>()> keys)
{
    new KeptNotice(screen, std::move(keys));
}

QString keptOnCloseText(ActionKind kind)
{
    return QCoreApplication::translate("tandivo::ui::KeptNotice",
                                       "The service has not answered. This %1 is kept and will be recorded "
                                       "once when it answers.")
        .arg(nounOf(kind));
}

QString keptOnCloseText(qsizetype actions)
{
    return QCoreApplication::translate("tandivo::ui::KeptNotice",
                                       "The service has not answered. These %1 actions are kept and will be "
                                       "recorded once when it answers.")
        .arg(actions);
}

} // namespace tandivo::ui
