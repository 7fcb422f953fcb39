#include "features/auth/auth_pages.h"

#include "shared/placeholder_page.h"

namespace tandivo {

// Placeholders until the sign-up and reset screens are built.

QWidget *makeSignupPage(AppScope &, std::function<void()>)
{
    return new PlaceholderPage(QObject::tr("Create your business"), Glyph::construction);
}

QWidget *makeForgotPasswordPage(AppScope &, QString, std::function<void(bool)>)
{
    return new PlaceholderPage(QObject::tr("Reset your password"), Glyph::construction);
}

} // namespace tandivo
