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

// A label that shows `text` as plain text.
QLabel *plainLabel(const QString &objectName, const QString &text, const QString &style, QWidget *parent);

} // namespace tandivo
