#pragma once

// Asked before an expense that was never corrected is changed: "Edit this
// entry" (a mistake just spotted, changed in place) or "Correct it" (one
// already counted: cancelled and entered again).

#include "shared/bottom_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo::cash {

enum class EntryChange { edit, correct };

class EditOrCorrectSheet : public BottomSheet
{
    Q_OBJECT
public:
    explicit EditOrCorrectSheet(QWidget *context);
    std::optional<EntryChange> choice() const { return m_choice; }

private:
    std::optional<EntryChange> m_choice;
};

// The choice, none when the sheet was dismissed.
QCoro::Task<std::optional<EntryChange>> askEditOrCorrect(QWidget *context);

} // namespace tandivo::cash
