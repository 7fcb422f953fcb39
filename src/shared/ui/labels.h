#pragma once

// Labels that always show plain text (never rich text, whatever the text
// holds), styled by a text role of the theme.
//
//     layout->addWidget(ui::label(tr("Receipt printer"), ui::TextRole::title, this));
//     m_hint = ui::wrappedLabel(QString(), ui::TextRole::helper, this, QStringLiteral("hint"));
//     ui::showText(m_error, failure);   // none empties and hides it

#include "shared/ui/theme.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace tandivo::ui {

QLabel *label(const QString &text, TextRole role = TextRole::body, QWidget *parent = nullptr,
              const QString &objectName = QString());
// A label that wraps its lines.
QLabel *wrappedLabel(const QString &text, TextRole role = TextRole::body, QWidget *parent = nullptr,
                     const QString &objectName = QString());

// Shows `text` in `label`; none empties and hides it.
void showText(QLabel *label, const std::optional<QString> &text);

// The text for a button or a label with a buddy, which take "&" for a
// shortcut mark: every "&" shows as itself ("Track batches & expiry").
QString withoutMnemonic(const QString &text);

} // namespace tandivo::ui
