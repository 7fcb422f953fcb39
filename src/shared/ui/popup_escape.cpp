#include "shared/ui/popup_escape.h"

#include <QApplication>
#include <QKeyEvent>

namespace tandivo::ui {

namespace {

class PopupEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A shortcut is looked up before the pop-up hears the key: taking the
        // override keeps Escape from the shortcuts, and the pop-up then closes.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                event->accept();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepEscapeInPopups(QApplication &app)
{
    static constexpr char kInstalled[] = "tandivoPopupEscape";
    if (app.property(kInstalled).toBool())
        return;
    app.setProperty(kInstalled, true);
    app.installEventFilter(new PopupEscape(&app));
}

} // namespace tandivo::ui
