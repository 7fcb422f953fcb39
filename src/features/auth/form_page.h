#pragma once

// The frame of the sign-up and reset pages: an app bar with a back button,
// and a scrollable column of limited width, centred, that the form fills;
// and the small parts the three sign-in forms share.

#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tandivo {

// Lays out `page`; returns the layout of its column.
QVBoxLayout *layoutFormPage(QWidget *page, const QString &title, int maxWidth);

// A plain-text label of the forms, wrapping long texts.
QLabel *formLabel(const QString &objectName, const QString &text, const QString &style, QWidget *parent);

// Shows `text` in `label`; none empties and hides it.
void showText(QLabel *label, const std::optional<QString> &text);

// A flat button that reads as a link ("Forgot password?", "Back to sign in").
QPushButton *linkButton(const QString &objectName, const QString &text, QWidget *parent);

} // namespace tandivo
