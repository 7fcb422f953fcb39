#pragma once

// How the hotel's lists report the row a user chose: one click on it, or
// Enter on the current row. A double click is one choice, not two (the
// list's `activated` would add a second), and a click that a row's painted
// button took is none.
//
//     onRowChosen(m_list, this, [this](const QModelIndex &i) { open(m_model->at(i.row())); },
//                 [delegate] { return delegate->takeButtonClick(); });

#include <QModelIndex>

#include <functional>
#include <utility>

class QAbstractItemView;
class QObject;

namespace tandivo::hotel {

void onRowChosen(QAbstractItemView *view, QObject *context, std::function<void(const QModelIndex &)> choose,
                 std::function<bool()> buttonTookClick = {});

// Enter on the current row only (rows whose mouse action is a button of their own).
void onRowEntered(QAbstractItemView *view, std::function<void(const QModelIndex &)> choose);

// Kept by a delegate whose rows hold painted buttons: it notes a click its
// button took, so that the list's `clicked`, which follows, is not taken as
// a choice of the row. A press on a button is taken whole, double clicks too.
class ButtonClicks
{
public:
    void note() { m_taken = true; }
    // True once after a noted click.
    bool take() { return std::exchange(m_taken, false); }

private:
    bool m_taken = false;
};

} // namespace tandivo::hotel
