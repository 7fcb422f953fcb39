#pragma once

// Asked when a code typed for one product already belongs to another: open
// that one to edit it ("Edit <name>", accepted), or keep this page and use
// another code ("Use another code", rejected).
//
// Object names: "codeTakenDialog", "useAnotherCode", "editOwner".

#include "data/models/product.h"

#include "shared/ui/dialog_frame.h"

namespace tandivo::stock {

class CodeTakenDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CodeTakenDialog(const QString &code, const Product &owner, QWidget *parent);
};

// A name asked for a new product category; none when cancelled or blank.
//
// Object names: "newCategoryDialog", its field "categoryName", "addCategory".
class NewCategoryDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    explicit NewCategoryDialog(QWidget *parent);
    QString name() const;

private:
    class QLineEdit *m_name;
};

} // namespace tandivo::stock
