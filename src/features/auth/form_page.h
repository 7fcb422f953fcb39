#pragma once

// The frame of the sign-up and reset pages: an app bar with a back button,
// and a scrollable column of limited width, centred, that the form fills.

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace tandivo {

// Lays out `page`; returns the layout of its column.
QVBoxLayout *layoutFormPage(QWidget *page, const QString &title, int maxWidth);

// A plain-text label of the forms, wrapping long texts.
QLabel *formLabel(const QString &objectName, const QString &text, const QString &style, QWidget *parent);

} // namespace tandivo
