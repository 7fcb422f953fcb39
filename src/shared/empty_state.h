#pragma once

// The centred placeholder a screen shows instead of a list or form that is
// empty or failed to load, and the red snack bar of a failed action.
//
//     auto *failed = new EmptyState(Glyph::errorOutline, tr("Could not load"),
//                                   errorText(error), tr("Retry"), [this] { reload(); });
//     showErrorSnackBar(this, std::current_exception());

#include "shared/icons.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace tandivo {

class EmptyState : public QWidget
{
    Q_OBJECT
public:
    // The button shows only when both `actionLabel` and `onAction` are given.
    EmptyState(Glyph icon, const QString &title, std::optional<QString> message = std::nullopt,
               std::optional<QString> actionLabel = std::nullopt, std::function<void()> onAction = {},
               QWidget *parent = nullptr);
};

// The text form of an error as users see it (ui::userMessage): a refusal's
// friendly message, "No connection to the server." for no answer, the text of
// an error written for users, else a generic text.
QString errorText(std::exception_ptr error);

// A red snack bar with the text, in the window of `context`, for 4 seconds.
// Returns at once and changes nothing else.
void showErrorSnackBar(QWidget *context, const QString &text);
void showErrorSnackBar(QWidget *context, std::exception_ptr error);

} // namespace tandivo
