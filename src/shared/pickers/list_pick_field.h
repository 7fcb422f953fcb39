#pragma once

// A read-only field changed only by picking from a fixed list in the search
// sheet: a click, Space, Enter, Down, F4 or its arrow opens the sheet, and
// closing it without a pick keeps the text.
//
//     class CountryField : public ListPickField {
//         CountryField(QWidget *parent)
//             : ListPickField(countryOptions, tr("Select country"), QStringLiteral("openCountries"), parent) {}
//     };

#include "shared/pickers/pick_option.h"

#include <QCoro/QCoroTask>

#include <QLineEdit>

namespace tandivo {

class ListPickField : public QLineEdit
{
    Q_OBJECT
public:
    // `arrowName`: the object name of the arrow action.
    ListPickField(QList<PickOption> (*options)(), QString title, const QString &arrowName, QWidget *parent = nullptr);

    QCoro::Task<> pick();
    // The list is open (or closing): another pick waits for it.
    bool isPicking() const { return m_picking; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<PickOption> (*m_options)();
    QString m_title;
    bool m_picking = false;
};

} // namespace tandivo
