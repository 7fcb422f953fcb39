#pragma once

// Validation rules of form fields. A rule looks at the field's value (as
// FormField::value gives it) and returns the error text, or none when the
// value is fine. Each rule's text is the caller's: forms word their own.
//
//     email->addRule(ui::rules::required(tr("Email is required")));
//     email->addRule(ui::rules::email(tr("Enter a valid email")));
//     confirm->addRule([this](const QString &v) -> std::optional<QString> {
//         if (v != m_password->value()) return tr("Passwords do not match");
//         return std::nullopt;
//     });

#include <QString>

#include <functional>
#include <optional>

class QRegularExpression;

namespace tandivo::ui {

using Rule = std::function<std::optional<QString>(const QString &value)>;

namespace rules {

// Fails on a value that is empty once trimmed.
Rule required(QString message);
// Fails on a non-empty value that is not an e-mail address
// (trimmed, "^[^@\s]+@[^@\s]+\.[^@\s]+$").
Rule email(QString message);
// Fail on a non-empty value shorter or longer than the limit (in characters).
Rule minLength(int length, QString message);
Rule maxLength(int length, QString message);
// Fails on a non-empty value that the pattern does not match in full.
Rule matches(const QRegularExpression &pattern, QString message);

} // namespace rules

} // namespace tandivo::ui
