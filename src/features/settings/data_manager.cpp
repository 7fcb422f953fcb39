/*
 * Fills its tab with a single wrapped line of text, centred both ways, and holds no controls or
 * state, so there is nothing to load or save.
 */
#include "features/settings/data_manager.h"

#include "shared/ui/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::settings {

DataManager::DataManager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dataManager"));
    auto *column = new QVBoxLayout(this);
    QLabel *text = ui::wrappedLabel(tr("Data import/export is available in the web app."), ui::TextRole::body,
                                    this, QStringLiteral("dataText"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignCenter);
}

} // namespace tandivo::settings
