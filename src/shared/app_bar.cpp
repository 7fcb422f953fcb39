/*
 * Lays out a title bar as one row: back button, leading actions, a spacing, the title, then
 * trailing actions. Each method inserts at its own place, so these groups keep their order
 * whichever is added first. The buttons are children of the bar, which owns them, and are returned
 * for the caller to connect.
 */
#include "shared/app_bar.h"

#include "shared/navigation/navigator.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tandivo {

AppBar::AppBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("appBar"));
    // A QWidget subclass needs this attribute for a style sheet background to be painted.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(ui::appBarHeight);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    // A title containing markup is shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_layout->addSpacing(8);
    m_layout->addWidget(m_title, 1);
}

QToolButton *AppBar::addBackButton()
{
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAutoRaise(true);
    back->setIcon(icons::icon(Glyph::arrowBack, 24, ui::color(ui::ColorRole::onAppBar)));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(tr("Back"));
    connect(back, &QToolButton::clicked, this, [this] {
        // Looked up at the click, not when the button is made; without a navigator the click does
        // nothing.
        if (Navigator *n = Navigator::of(this))
            n->pop();
    });
    m_layout->insertWidget(0, back);
    return back;
}

QToolButton *AppBar::addAction(Glyph glyph, const QString &objectName, const QString &toolTip)
{
    QToolButton *button = makeAction(glyph, objectName, toolTip);
    m_layout->addWidget(button);
    return button;
}

QToolButton *AppBar::makeAction(Glyph glyph, const QString &objectName, const QString &toolTip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icons::icon(glyph, 24, ui::color(ui::ColorRole::onAppBar)));
    button->setIconSize(QSize(24, 24));
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

QToolButton *AppBar::addLeadingAction(Glyph glyph, const QString &objectName, const QString &toolTip)
{
    // With a back button the row is back 0, spacing 1, title 2, so the button goes in at 1 and
    // moves the spacing to 2. A second one lands after the first.
    QToolButton *button = makeAction(glyph, objectName, toolTip);
    // Before the spacing that leads the title.
    m_layout->insertWidget(m_layout->indexOf(m_title) - 1, button);
    return button;
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

} // namespace tandivo
