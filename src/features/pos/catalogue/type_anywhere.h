#pragma once

// Typing anywhere at the till: a printable key pressed while no text field
// has the keyboard goes into the till's search box, which takes the focus.

#include "shared/scanner_wedge.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace tandivo::pos {

struct TypeAnywhereInputs
{
    bool tillOnTop = true;         // no dialog, sheet or other page above the till
    bool searchFocused = false;    // the search box has the focus
    bool textFieldFocused = false; // some text field has the keyboard
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    std::optional<QString> text; // the key press's character text, none for none
};

// True when the key press goes into the search box. Decides from its inputs alone.
bool shouldTypeIntoSearch(const TypeAnywhereInputs &in);

// The focused widget is an editable text control or lies inside one.
bool aTextFieldHasTheKeyboard(const QWidget *focus);

// The till's key handler of the whole window: sees each key press before the
// focused control does and moves it into the search box when it should. Keys
// the scanner wedge holds are left to it; it hands typed ones back, and they
// pass here again.
class TypeAnywhere : public QObject
{
    Q_OBJECT
public:
    using OnTop = std::function<bool()>;

    // `till` is the page, `search` its search box; `onTop` tells whether the
    // till is the current page with nothing above it.
    TypeAnywhere(QWidget *till, QLineEdit *search, OnTop onTop, QObject *parent = nullptr);
    ~TypeAnywhere() override;

    void setWedge(devices::ScannerWedge *wedge) { m_wedge = wedge; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_till;
    QPointer<QLineEdit> m_search;
    OnTop m_onTop;
    QPointer<devices::ScannerWedge> m_wedge;
};

} // namespace tandivo::pos
