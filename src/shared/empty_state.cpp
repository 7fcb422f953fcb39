/*
 * Lays out a placeholder as one centred column and turns caught exceptions into text for users.
 * The optional parts bring their own spacing, so a placeholder without message or button leaves no
 * gap. The exception form of the snack bar goes through errorText and then the text form, so
 * wording and colour are each decided in one place.
 */
#include "shared/empty_state.h"

#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo {

namespace {} // namespace

EmptyState::EmptyState(Glyph icon, const QString &title, std::optional<QString> message,
                       std::optional<QString> actionLabel, std::function<void()> onAction, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // This stretch and the equal one at the end share the spare height, which keeps the column
    // centred vertically whatever parts it has.
    outer->addStretch(1);

    auto *glyph = icons::label(icon, 56, ui::color(ui::ColorRole::faintText), this);
    glyph->setObjectName(QStringLiteral("emptyStateIcon"));
    outer->addWidget(glyph, 0, Qt::AlignHCenter);
    outer->addSpacing(16);

    QLabel *titleLabel =
        ui::wrappedLabel(title, ui::TextRole::title, this, QStringLiteral("emptyStateTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    outer->addWidget(titleLabel);

    if (message) {
        outer->addSpacing(6);
        QLabel *messageLabel =
            ui::wrappedLabel(*message, ui::TextRole::subtitle, this, QStringLiteral("emptyStateMessage"));
        messageLabel->setAlignment(Qt::AlignCenter);
        outer->addWidget(messageLabel);
    }

    if (actionLabel && onAction) {
        outer->addSpacing(16);
        QPushButton *button =
            ui::button(ui::ButtonRole::filled, QStringLiteral("emptyStateAction"), *actionLabel, this);
        // The callback moves into the connection, so it lives as long as the connection does. With
        // this widget as the context, it is not called once the placeholder is gone.
        connect(button, &QPushButton::clicked, this, [onAction = std::move(onAction)] { onAction(); });
        outer->addWidget(button, 0, Qt::AlignHCenter);
    }
    outer->addStretch(1);
}

// Takes an exception_ptr, so a catch block can pass std::current_exception() without knowing the
// type it caught.
QString errorText(std::exception_ptr error)
{
    return ui::userMessage(error);
}

void showErrorSnackBar(QWidget *context, const QString &text)
{
    SnackBar::show(context, text, ui::color(ui::ColorRole::error));
}

void showErrorSnackBar(QWidget *context, std::exception_ptr error)
{
    showErrorSnackBar(context, errorText(error));
}

} // namespace tandivo
