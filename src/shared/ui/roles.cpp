#include "shared/ui/roles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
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
    case SurfaceRole::chip:
        return QStringLiteral("chip");
    case SurfaceRole::avatar:
        return QStringLiteral("avatar");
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
    widget->setAttribute(Qt::WA_StyledBackground);
    setProperty(widget, kSurfaceRoleProperty, roleName(role));
}

void setChip(QWidget *widget, std::optional<Tone> tone)
{
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setProperty(kSurfaceRoleProperty, roleName(SurfaceRole::chip));
    widget->setProperty(kToneProperty, tone ? QVariant(roleName(*tone)) : QVariant());
    repolish(widget);
}

ChipColours chipColours(std::optional<Tone> tone)
{
    if (!tone)
        return {ColorRole::onSurfaceVariant, ColorRole::surfaceVariant};
    switch (*tone) {
    case Tone::info:
        return {ColorRole::info, ColorRole::infoContainer};
    case Tone::success:
        return {ColorRole::success, ColorRole::successContainer};
    case Tone::warning:
        return {ColorRole::onWarningContainer, ColorRole::warningContainer};
    case Tone::error:
        return {ColorRole::onErrorContainer, ColorRole::errorContainer};
    }
    return {ColorRole::onSurfaceVariant, ColorRole::surfaceVariant};
}

void setTone(QWidget *widget, Tone tone)
{
    widget->setAttribute(Qt::WA_StyledBackground);
    const bool changed = widget->property(kToneProperty).toString() != roleName(tone);
    setProperty(widget, kToneProperty, roleName(tone));
    // The tone colours the labels inside too: a change after they were
    // polished reaches them only when they are polished again.
    if (changed)
        for (QLabel *label : widget->findChildren<QLabel *>())
            repolish(label);
}

void setTextColour(QWidget *widget, std::optional<ColorRole> colour)
{
    setProperty(widget, kTextColourProperty, colour ? QVariant(roleName(*colour)) : QVariant());
}

void setTint(QWidget *widget, std::optional<ColorRole> colour)
{
    widget->setAttribute(Qt::WA_StyledBackground);
    setProperty(widget, kTintProperty, colour ? QVariant(roleName(*colour)) : QVariant());
}

void setInvalid(QWidget *input, bool invalid)
{
    setProperty(input, kInvalidProperty, invalid);
}

bool isInvalid(const QWidget *input)
{
    return input->property(kInvalidProperty).toBool();
}

void repolish(QWidget *widget)
{
    // Before the first polish the style sheet is applied anyway.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // A frame (a label) takes its padding from the style only on a style change.
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &changed);
    widget->updateGeometry();
    widget->update();
}

} // namespace tandivo::ui
