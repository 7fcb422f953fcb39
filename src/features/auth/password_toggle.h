#pragma once

// The eye button at the end of a password field: shows or hides the
// characters of that field and of every other field given (one flag for all).
// Hidden at first. The action is named "togglePassword".

#include <QList>
#include <QObject>

class QAction;
class QLineEdit;

namespace tandivo::auth {

class PasswordToggle : public QObject
{
    Q_OBJECT
public:
    PasswordToggle(QLineEdit *withButton, QList<QLineEdit *> alsoHidden = {});

    bool hidden() const { return m_hidden; }
    QAction *action() const { return m_action; }
    void toggle();

private:
    void show();

    QList<QLineEdit *> m_fields;
    QAction *m_action;
    bool m_hidden = true;
};

} // namespace tandivo::auth
