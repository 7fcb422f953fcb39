#include "shared/ui/reveal.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tandivo::ui {

void reveal(QWidget *widget)
{
    if (!widget)
        return;
    // Innermost first: an inner area scrolled first has its field where the
    // outer one then looks for it.
    for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        // A field higher than the view shows its top, where its caption and input are.
        const int margin = std::max(0, std::min(50, (area->viewport()->height() - widget->height()) / 2));
        area->ensureWidgetVisible(widget, 50, margin);
    }
}

} // namespace tandivo::ui
