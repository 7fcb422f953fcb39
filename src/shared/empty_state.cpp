#include "shared/empty_state.h"

#include "shared/form_parts.h"
#include "shared/snack_bar.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo {

namespace {
const QColor kGrey400(0xBD, 0xBD, 0xBD);
const QColor kRed700(0xD3, 0x2F, 0x2F);
} // namespace

EmptyState::EmptyState(Glyph icon, const QString &title, std::optional<QString> message,
                       std::optional<QString> actionLabel, std::function<void()> onAction, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);

    auto *glyph = icons::label(icon, 56, kGrey400, this);
    glyph->setObjectName(QStringLiteral("emptyStateIcon"));
    outer->addWidget(glyph, 0, Qt::AlignHCenter);
    outer->addSpacing(16);

    QLabel *titleLabel = wrappedLabel(QStringLiteral("emptyStateTitle"), title,
                                      QStringLiteral("font-size: 16px; font-weight: 600;"), this);
    titleLabel->setAlignment(Qt::AlignCenter);
    outer->addWidget(titleLabel);

    if (message) {
        outer->addSpacing(6);
        QLabel *messageLabel = wrappedLabel(QStringLiteral("emptyStateMessage"), *message,
                                            QStringLiteral("color: #757575;"), this);
        messageLabel->setAlignment(Qt::AlignCenter);
        outer->addWidget(messageLabel);
    }

    if (actionLabel && onAction) {
        outer->addSpacing(16);
        QPushButton *button = filledButton(QStringLiteral("emptyStateAction"), *actionLabel, this);
        connect(button, &QPushButton::clicked, this, [onAction = std::move(onAction)] { onAction(); });
        outer->addWidget(button, 0, Qt::AlignHCenter);
    }
    outer->addStretch(1);
}

QString errorText(std::exception_ptr error)
{
    return ui::userMessage(error);
}

void showErrorSnackBar(QWidget *context, const QString &text)
{
    SnackBar::show(context, text, kRed700);
}

void showErrorSnackBar(QWidget *context, std::exception_ptr error)
{
    showErrorSnackBar(context, errorText(error));
}

} // namespace tandivo
