#pragma once

// The entry of a list of values (sizes, colours): the caption, the values as
// chips with a remove mark each, and a field with an add button. Typing a
// comma, Enter or the add button adds the comma-separated values typed that
// the list does not hold yet (case ignored).
//
// Object names, after `name` ("sizes"): the field `<name>Field`, the add
// button `<name>Add`, the chips `<name>_<n>` with their marks `<name>Remove_<n>`.

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

namespace tandivo::stock {

class ValueListField : public QWidget
{
    Q_OBJECT
public:
    ValueListField(const QString &name, const QString &caption, const QString &hint, QStringList values,
                   QWidget *parent = nullptr);

    const QStringList &values() const { return m_values; }
    QLineEdit *field() const { return m_field; }
    // Adds the values of the field's text and clears it.
    void addTyped();

Q_SIGNALS:
    void valuesChanged();

private:
    void refreshChips();

    QString m_name;
    QStringList m_values;
    QWidget *m_chips;
    QHBoxLayout *m_chipRow;
    QLineEdit *m_field;
};

} // namespace tandivo::stock
