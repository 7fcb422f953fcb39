/*
 * Marks widgets with dynamic properties that the style sheet selects on. Each setter turns its
 * enum or flag into a property value and hands it to the local setProperty, which stores it and
 * calls repolish only when it differs, since Qt does not match property selectors again by itself.
 * The names given by roleName must therefore agree with those in the style sheet.
 */
#include "shared/ui/roles.h"

#include <QAbstractButton>
#include <QStyle>
#include <QWidget>

namespace tandivo::ui {

namespace {

void setProperty(QWidget *widget, const char *name, const QVariant &value)
{
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    repolish(widget);
}

} // namespace

QString roleName(ButtonRole role)
{
    switch (role) {
    case ButtonRole::filled:
        return QStringLiteral("filled");
    case ButtonRole::outlined:
        return QStringLiteral("outlined");
    case ButtonRole::text:
        return QStringLiteral("text");
    case ButtonRole::chip:
        return QStringLiteral("chip");
    }
    // Reached only for a value that is none of the enumerators, since each of them returns above.
    return {};
}

QString roleName(SurfaceRole role)
{
    switch (role) {
    case SurfaceRole::card:
        return QStringLiteral("card");
    case SurfaceRole::elevatedCard:
        return QStringLiteral("elevatedCard");
    case SurfaceRole::section:
        return QStringLiteral("section");
    case SurfaceRole::band:
        return QStringLiteral("band");
    }
    return {};
}

QString roleName(Tone tone)
{
    switch (tone) {
    case Tone::info:
        return QStringLiteral("info");
    case Tone::success:
        return QStringLiteral("success");
    case Tone::warning:
        return QStringLiteral("warning");
    case Tone::error:
        return QStringLiteral("error");
    }
    return {};
}

void setRole(QAbstractButton *button, ButtonRole role)
{
    setProperty(button, kButtonRoleProperty, roleName(role));
}

void setTextRole(QWidget *widget, TextRole role)
{
    // Style sheets know no letter spacing; the sheet's font is laid over the widget's own.
    if (const int spacing = textStyle(role).letterSpacing; spacing != 100) {
        // Spacing is a percentage, and at 100 the widget's own font is left untouched.
        QFont f = widget->font();
        f.setLetterSpacing(QFont::PercentageSpacing, spacing);
        widget->setFont(f);
    }
    setProperty(widget, kTextRoleProperty, roleName(role));
}

void setEmphasis(QWidget *widget, bool strong)
{
    setProperty(widget, kEmphasisProperty, strong);
}

void setSurfaceRole(QWidget *widget, SurfaceRole role)
{
    // Without this attribute a plain QWidget subclass paints no background or border from the
    // style sheet.
    widget->setAttribute(Qt::WA_StyledBackground);
    setProperty(widget, kSurfaceRoleProperty, roleName(role));
}

void setTone(QWidget *widget, Tone tone)
{
    widget->setAttribute(Qt::WA_StyledBackground);
    setProperty(widget, kToneProperty, roleName(tone));
}

void setInvalid(QWidget *input, bool invalid)
{
    setProperty(input, kInvalidProperty, invalid);
}

bool isInvalid(const QWidget *input)
{
    // A widget that was never marked has no such property, and the invalid QVariant reads as
    // false.
    return input->property(kInvalidProperty).toBool();
}

void repolish(QWidget *widget)
{
    // Before the first polish the style sheet is applied anyway.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // Unpolish comes first: it drops what the style had set up for the widget, so that polish
    // matches the selectors against the new property value.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace tandivo::ui
