#include "shared/snack_bar.h"

#include "shared/ui/theme.h"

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
    QWidget *window = context->window();
    if (SnackBar *old = current(context)) {
        old->hide();
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto *bar = new SnackBar(window, text, background);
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
    return context->window()->findChild<SnackBar *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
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
    setGeometry((window->width() - width) / 2, window->height() - height - kMargin, width, height);
}

} // namespace tandivo
