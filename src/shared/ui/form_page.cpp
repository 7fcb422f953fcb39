/*
 * Builds a page's outer layouts and returns the empty column the caller fills. Both entry points
 * share one helper that centres a width-limited column in a row; one puts the row in a scroll area
 * below the bar, the other between two vertical stretches.
 */
#include "shared/ui/form_page.h"

#include "shared/app_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::ui {

namespace {

// A column at most `maxWidth` wide, centred in `row`; its layout.
QVBoxLayout *centredIn(QHBoxLayout *row, QWidget *parent, int maxWidth)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("formColumn"));
    column->setMaximumWidth(maxWidth);
    // The minimum must not exceed the maximum: a limit of 360 gives 300, a limit of 240 gives 240.
    column->setMinimumWidth(std::min(maxWidth, 300));
    row->addStretch(1);
    // At 100 against 1 and 1 the column grows almost alone up to its maximum, then the stretches
    // share the rest: 520 wide in 1000 leaves 240 a side.
    row->addWidget(column, 100);
    row->addStretch(1);
    auto *c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);
    return c;
}

} // namespace

FormPageParts layoutFormPage(QWidget *page, const QString &title, int maxWidth)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(title, page);
    bar->addBackButton();
    layout->addWidget(bar);

    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget(scroll);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(24, 24, 24, 24);
    QVBoxLayout *c = centredIn(row, area, maxWidth);
    scroll->setWidget(area);
    layout->addWidget(scroll, 1);
    return {bar, c};
}

QVBoxLayout *centredColumn(QWidget *page, int maxWidth)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *row = new QHBoxLayout;
    QVBoxLayout *c = centredIn(row, page, maxWidth);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return c;
}

} // namespace tandivo::ui
