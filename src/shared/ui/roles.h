#pragma once

// Roles that the application style sheet keys on: a widget says what it is,
// the theme says how that looks.
//
//     ui::setRole(saveButton, ui::ButtonRole::filled);
//     ui::setTextRole(hint, ui::TextRole::helper);
//     ui::setSurfaceRole(frame, ui::SurfaceRole::card);
//     ui::setInvalid(lineEdit, true);                 // red outline
//     ui::setEmphasis(totalLabel, true);              // bold, in its role's size and colour

#include "shared/ui/theme.h"

class QAbstractButton;
class QWidget;

namespace tandivo::ui {

enum class ButtonRole {
    filled,   // the main action of a page or form
    outlined, // a second action beside it
    text,     // a quiet action that reads as a link
    chip,     // a checkable filter chip
};

enum class SurfaceRole {
    card,         // a tonal panel with a border (settings cards)
    elevatedCard, // a white panel with a 4 px margin (the till)
    section,      // a plain group without a frame
    band,         // a quiet teal strip of figures (the day's production)
};

enum class Tone { info, success, warning, error };

// The dynamic properties the style sheet reads.
inline constexpr char kButtonRoleProperty[] = "buttonRole";
inline constexpr char kTextRoleProperty[] = "textRole";
inline constexpr char kSurfaceRoleProperty[] = "surfaceRole";
inline constexpr char kToneProperty[] = "tone";
inline constexpr char kInvalidProperty[] = "invalid";
inline constexpr char kEmphasisProperty[] = "emphasis";

QString roleName(ButtonRole role);
QString roleName(SurfaceRole role);
QString roleName(Tone tone);

void setRole(QAbstractButton *button, ButtonRole role);
// The role's colour, size, weight and family (through the style sheet); a
// role's letter spacing goes on the widget's own font.
void setTextRole(QWidget *widget, TextRole role);
// The text in the theme's strong weight, whatever its role.
void setEmphasis(QWidget *widget, bool strong);
void setSurfaceRole(QWidget *widget, SurfaceRole role);
void setTone(QWidget *widget, Tone tone);
// The error state of an input: a red outline until cleared.
void setInvalid(QWidget *input, bool invalid);
bool isInvalid(const QWidget *input);

// Applies the style sheet again after a property it keys on changed.
void repolish(QWidget *widget);

} // namespace tandivo::ui
