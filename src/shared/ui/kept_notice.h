#pragma once

// A screen that sent a confirmed action which got no answer says so as it
// closes - "The service has not answered. This expense is kept and will be
// recorded once when it answers." in the window's snack bar - so that nobody
// types it again, and lets go of the action: the sync loop sends it from
// then on, and its outcome is told when it comes.
//
//     ExpenseDialog::ExpenseDialog(...)
//     {
//         ...
//         ui::tellKeptOnClose(this, m_key);   // a dialog, a sheet, or a page
//     }
//
// A dialog or a sheet tells as it closes, however it is closed; a page as
// the navigator takes it away (it never holds the page back). A screen with
// a key per record gives the keys it holds as they stand then:
//
//     ui::tellKeptOnClose(this, [this] { return m_completeKeys.values(); });

#include "services/sync/action_key.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tandivo::ui {

void tellKeptOnClose(QWidget *screen, tandivo::ActionKey key);
void tellKeptOnClose(QWidget *screen, std::function<QList<tandivo::ActionKey>()> keys);

// What is told of a kept action of that kind; of several, how many.
QString keptOnCloseText(ActionKind kind);
QString keptOnCloseText(qsizetype actions);

} // namespace tandivo::ui
