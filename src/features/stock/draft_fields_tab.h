#pragma once

// A tab of plain fields over text members of the product draft (prices,
// stock levels, online and rental details): each field writes its member as
// typed and shows the draft's problem for it. The fuller tabs replace these
// one by one.
//
// Object names: each field's input by its draft key ("retail", "cost", ...).

#include "services/products/product_draft.h"

#include <QHash>
#include <QList>
#include <QWidget>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::stock {

struct DraftField
{
    QString key;
    QString label;
    QString ProductDraft::*member;
    QString helper = {};
    bool required = false;
};

class DraftFieldsTab : public QWidget
{
    Q_OBJECT
public:
    DraftFieldsTab(ProductDraft &draft, const QList<DraftField> &fields, const QString &note,
                   QWidget *parent = nullptr);

    bool showProblem(const QString &key, const QString &message);

Q_SIGNALS:
    void changed();

private:
    QHash<QString, ui::FormField *> m_fields;
};

} // namespace tandivo::stock
