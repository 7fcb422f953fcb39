#pragma once

// What the product editor's tabs other than the first share: fields bound to
// text members of the draft (each writes its member as typed and shows the
// draft's problem for it), the note in place of what a package does not
// have, and a refresh when the tab is shown again (the item type or the
// retail price may have changed on another tab).

#include "services/products/product_draft.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tandivo {
struct PriceHint;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::stock {

class EditorTab : public QWidget
{
    Q_OBJECT
public:
    EditorTab(ProductDraft &draft, const QString &objectName, QWidget *parent = nullptr);

    // Shows the message on the field of that draft key; false when this tab has none.
    virtual bool showProblem(const QString &key, const QString &message);
    // The draft changed on another tab.
    virtual void refresh() {}

Q_SIGNALS:
    void changed();

protected:
    // A field over a text member of the draft, named by its draft key.
    ui::FormField *bindField(const QString &key, const QString &label, QString ProductDraft::*member,
                             const QString &helper = QString(), const QString &hint = QString());
    QVBoxLayout *column() const { return m_column; }

    ProductDraft &m_draft;
    QHash<QString, ui::FormField *> m_fields;

private:
    QVBoxLayout *m_column;
};

// Widgets side by side, each with its share of the width.
QWidget *sideBySide(const QList<std::pair<QWidget *, int>> &parts);
// A switch with the line that explains it under it.
QWidget *switchWithLine(QCheckBox *box, const QString &line);
// "Cost comes from the components of this package/kit — set them on the Package tab."
QWidget *packageFieldsHidden(const QString &word, const QString &objectName);
// Shows a price hint in bold, green, or red for a warning; hidden for none.
void showPriceHint(QLabel *label, const std::optional<PriceHint> &hint);

} // namespace tandivo::stock
