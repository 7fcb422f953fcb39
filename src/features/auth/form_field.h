#pragma once

// A labelled text field of the sign-in forms: the caption above, the field,
// and under it a muted helper line that a red error line replaces while set.
// The field is named `objectName`; the lines add "Label", "Helper", "Error".

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tandivo {

class FormField : public QWidget
{
    Q_OBJECT
public:
    FormField(const QString &objectName, const QString &label, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setHint(const QString &hint);
    void setHelper(const QString &helper);
    void setError(std::optional<QString> error);
    std::optional<QString> error() const { return m_error; }

private:
    QLineEdit *m_edit;
    QLabel *m_helper;
    QLabel *m_errorLine;
    std::optional<QString> m_error;
};

// A new field at the end of `column`, a layout of a widget's own.
FormField *addFormField(QVBoxLayout *column, const QString &objectName, const QString &label);

} // namespace tandivo
