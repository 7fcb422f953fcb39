/*
 * Lays out a page from an app bar with a back button and an empty state below it; the text is
 * built by static functions, so the state can also be shown without the page.
 */
#include "shared/placeholder_page.h"

#include "shared/app_bar.h"
#include "shared/empty_state.h"

#include <QVBoxLayout>

namespace tandivo {

PlaceholderPage::PlaceholderPage(const QString &title, Glyph glyph, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(title, this);
    bar->addBackButton();
    layout->addWidget(bar);
    // The stretch of 1 gives the state all the height the bar leaves.
    layout->addWidget(notBuiltState(title, glyph, this), 1);
}

QWidget *PlaceholderPage::notBuiltState(const QString &title, Glyph glyph, QWidget *parent)
{
    return new EmptyState(glyph, notBuiltTitle(title),
                          tr("This part of Tandivo is not built yet. It comes in a later version."),
                          std::nullopt, {}, parent);
}

QString PlaceholderPage::notBuiltTitle(const QString &title)
{
    return tr("%1 is not built yet").arg(title);
}

} // namespace tandivo
