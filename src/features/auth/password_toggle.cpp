/*
 * Keeps one hidden flag for a group of password fields: toggle() flips it, and show() applies it
 * to their echo modes and to the button.
 */
#include "features/auth/password_toggle.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QLineEdit>

namespace tandivo::auth {

// A child of `withButton`, deleted with it; the other fields are plain pointers and must live as
// long.
PasswordToggle::PasswordToggle(QLineEdit *withButton, QList<QLineEdit *> alsoHidden)
    : QObject(withButton), m_fields(std::move(alsoHidden)),
      m_action(withButton->addAction(QIcon(), QLineEdit::TrailingPosition))
{
    m_fields.prepend(withButton);
    m_action->setObjectName(QStringLiteral("togglePassword"));
    connect(m_action, &QAction::triggered, this, &PasswordToggle::toggle);
    show();
}

void PasswordToggle::toggle()
{
    m_hidden = !m_hidden;
    show();
}

void PasswordToggle::show()
{
    for (QLineEdit *f : std::as_const(m_fields))
        f->setEchoMode(m_hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_action->setIcon(icons::icon(m_hidden ? Glyph::visibilityOff : Glyph::visibility, 20,
                                  ui::color(ui::ColorRole::onSurfaceVariant)));
    // The icon shows the present state, the tooltip what a click will do.
    m_action->setToolTip(m_hidden ? tr("Show password") : tr("Hide password"));
}

} // namespace tandivo::auth
