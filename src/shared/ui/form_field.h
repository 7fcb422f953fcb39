#pragma once

// A labelled input of a form: the caption above (" *" when required), the
// input, and under it a muted helper line that a red error line replaces
// while an error is set. The input is a line edit unless another is given
// (a drop-down, a MoneyField, a date edit, a check box, a picker ...).
//
//     auto *email = new ui::FormField(QStringLiteral("email"), tr("Email"), this);
//     email->setRequired(tr("Email is required"));          // caption "Email *"
//     email->addRule(ui::rules::email(tr("Enter a valid email")));
//     auto *type = new ui::FormField(new QComboBox, QStringLiteral("businessType"), tr("Business type"),
//     this); auto *price = new ui::FormField(new ui::MoneyField, QStringLiteral("price"), tr("Price"), this);
//     if (!email->validate()) return;                       // shows the first failing rule
//
// Objects are named after `name`: the input `name` (unless it has a name of
// its own), the field `nameField`, the lines `nameLabel`, `nameHelper`, `nameError`.

#include "shared/ui/rules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace tandivo::ui {

class FormField : public QWidget
{
    Q_OBJECT
public:
    // A field with a line edit.
    FormField(const QString &name, const QString &label, QWidget *parent = nullptr);
    // A field around `input`, which it takes over (the input comes first, so
    // that it is never taken for the parent).
    FormField(QWidget *input, const QString &name, const QString &label, QWidget *parent = nullptr);
    ~FormField() override;

    const QString &name() const { return m_name; }
    QWidget *input() const { return m_input; }
    // The input as a line edit (money and quantity fields are ones); else nullptr.
    QLineEdit *edit() const;

    // The input's value as text: a line edit's text (a number field's value in
    // plain decimals), the data (else the text) of a drop-down's current item,
    // "true"/"false" of a check box, an ISO date of a date edit, a text edit's text.
    QString value() const;
    // Reads the value of an input the list above does not know; tell the field
    // of each change with noteChange().
    void setValueReader(std::function<QString()> reader);
    void noteChange();

    // A new caption (" *" still added when required).
    void setLabel(const QString &label);
    void setHint(const QString &placeholder);
    void setHelper(const QString &helper);
    // Adds " *" to the caption and a rule that fails with `message` on an empty value.
    void setRequired(const QString &message);
    bool isRequired() const { return m_required.has_value(); }
    void addRule(Rule rule);

    // Runs the input's own check (a number that does not read), the required
    // rule and the rules in order; shows the first failure, or clears the error.
    bool validate();
    // The first failure without showing it.
    std::optional<QString> check() const;

    void setError(std::optional<QString> error);
    const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    // The input's value changed (typed, chosen or set).
    void valueChanged();

private:
    void watchInput();
    void updateCaption();

    QString m_name;
    QString m_caption;
    QWidget *m_input;
    QLabel *m_label;
    QLabel *m_helper;
    QLabel *m_errorLine;
    std::function<QString()> m_reader;
    std::optional<QString> m_required;
    QList<Rule> m_rules;
    std::optional<QString> m_error;
};

} // namespace tandivo::ui
