#include "shared/ui/app_theme.h"

#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

namespace tandivo::ui {

void AppTheme::light(QWidget *page)
{
    QFont f = page->font();
    f.setFamily(fontFamily());
    page->setFont(f);
    // The raised card look itself is a rule of the application style sheet.
    for (QFrame *card : page->findChildren<QFrame *>()) {
        if (card->property("card").toBool())
            setSurfaceRole(card, SurfaceRole::elevatedCard);
    }
}

} // namespace tandivo::ui
