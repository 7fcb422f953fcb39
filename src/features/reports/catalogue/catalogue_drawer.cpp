/*
 * Lays a dimmed layer over the whole page, with a panel at the left that shows the widget given to
 * hold. Opening fits the layer to the page, raises it and takes the focus so that Escape arrives
 * here; Escape or a press beside the panel runs close, which hides the layer and emits closed.
 */
#include "features/reports/catalogue/catalogue_drawer.h"

#include "shared/ui/theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tandivo::reports {

CatalogueDrawer::CatalogueDrawer(QWidget *page) : QWidget(page), m_panel(new QWidget(this))
{
    setObjectName(QStringLiteral("reportDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(QStringLiteral("reportDrawerPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, ui::color(ui::ColorRole::surface));
    m_panel->setPalette(palette);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 8, 0, 0);
    page->installEventFilter(this);
    hide();
}

void CatalogueDrawer::hold(QWidget *content)
{
    content->setParent(m_panel);
    m_panelLayout->addWidget(content);
    content->show();
}

void CatalogueDrawer::open()
{
    place();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void CatalogueDrawer::close()
{
    // Closing a drawer that is not visible emits nothing.
    if (!isVisible())
        return;
    hide();
    Q_EMIT closed();
}

void CatalogueDrawer::place()
{
    const QWidget *page = parentWidget();
    setGeometry(page->rect());
    // A page 240 wide gives a panel of 240, one 600 wide a panel of 280.
    m_panel->setGeometry(0, 0, std::min(panelWidth, width()), height());
}

bool CatalogueDrawer::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are ignored while hidden, since open places the drawer afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void CatalogueDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color(ui::ColorRole::scrim));
}

void CatalogueDrawer::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from passing on to the page underneath.
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void CatalogueDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tandivo::reports
