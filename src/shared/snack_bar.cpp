#include "shared/snack_bar.h"

#include "shared/bottom_sheet.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace tandivo {

namespace {
const char *const kName = "snackBar";
constexpr int kMargin = 16;
constexpr int kMaxWidth = 640;
constexpr int kGap = 8;

// The window the bar shows in: a dialog's is the window behind it, where the
// bar sits beside the dialog, never over its buttons.
QWidget *hostWindow(const QWidget *context)
{
    QWidget *window = context->window();
    while (qobject_cast<QDialog *>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// What the bar must leave uncovered, in the coordinates of `window`: the
// dialogs open over it, the sheets and the cards of dialogs shown inside it.
QList<QRect> keepClear(const QWidget *window)
{
    QList<QRect> rects;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (const QWidget *top : tops) {
        if (top != window && top->isVisible() && qobject_cast<const QDialog *>(top)) {
            const QRect frame = top->frameGeometry();
            rects.append(QRect(window->mapFromGlobal(frame.topLeft()), frame.size()));
        }
    }
    const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (!child->isVisible())
            continue;
        if (qobject_cast<const BottomSheet *>(child))
            rects.append(child->geometry());
    }
    const QList<QDialog *> inPage = window->findChildren<QDialog *>();
    for (const QDialog *dialog : inPage) {
        if (dialog->isWindow() || !dialog->isVisible())
            continue;
        if (const QWidget *card = dialog->findChild<QWidget *>(QStringLiteral("dialogCard")))
            rects.append(QRect(card->mapTo(window, QPoint(0, 0)), card->size()));
    }
    return rects;
}

} // namespace

SnackBar::SnackBar(QWidget *window, const QString &text, const QColor &background)
    : QFrame(window), m_label(new QLabel(this)), m_background(background)
{
    setObjectName(QLatin1String(kName));
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(text);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_label);
    window->installEventFilter(this);
}

const QColor SnackBar::defaultBackground = ui::color(ui::ColorRole::snackBar);

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(rect(), 4, 4);
}

SnackBar *SnackBar::show(QWidget *context, const QString &text, const QColor &background,
                         std::chrono::milliseconds duration)
{
    QWidget *window = hostWindow(context);
    if (SnackBar *old = current(context)) {
        old->hide();
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto *bar = new SnackBar(window, text, background);
    bar->m_duration = duration;
    bar->place();
    bar->QFrame::show();
    bar->raise();
    QPointer<SnackBar> guard(bar);
    QTimer::singleShot(duration, bar, [guard] {
        if (guard) {
            guard->hide();
            guard->setObjectName(QString());
            guard->deleteLater();
        }
    });
    return bar;
}

SnackBar *SnackBar::current(const QWidget *context)
{
    return hostWindow(context)->findChild<SnackBar *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

QString SnackBar::text() const
{
    return m_label->text();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    const QWidget *window = parentWidget();
    const int width = qMin(kMaxWidth, window->width() - 2 * kMargin);
    const int height = qMax(48, heightForWidth(width));
    // At the foot of the window, or above what an open dialog or sheet holds there.
    QRect bar((window->width() - width) / 2, window->height() - height - kMargin, width, height);
    const QList<QRect> clear = keepClear(window);
    for (bool moved = true; moved && bar.top() > kMargin;) {
        moved = false;
        for (const QRect &r : clear) {
            if (bar.intersects(r)) {
                bar.moveTop(std::max(kMargin, r.top() - height - kGap));
                moved = true;
            }
        }
    }
    setGeometry(bar);
}

} // namespace tandivo
