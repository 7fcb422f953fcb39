#pragma once

// The product editor's first tab: the codes (the first is the SKU, the
// others extra barcodes), name, description, item type, category and, for
// items that are not packages, tax, supplier, notes, the invoice and
// tracking switches and the default warranty. It edits the editor's draft
// in place and tells the editor of each change; offering a code and making
// a category are the editor's (they ask the service or the user).
//
// Object names: "codeField", "addCode", "codeChips" (chips "code_<n>",
// their remove marks "removeCode_<n>"), "name", "description", "itemType",
// "categoryId", "newCategory", "taxId", "supplier", "notes",
// "printOnInvoice", "trackExpiry", "trackSerial", "warranty", "packageNote",
// "unpackagedFields".

#include "data/models/business_records.h"
#include "services/products/product_draft.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::stock {

class GeneralTab : public QWidget
{
    Q_OBJECT
public:
    GeneralTab(ProductDraft &draft, QList<ProductCategory> categories, QList<Tax> taxes,
               QWidget *parent = nullptr);

    // The draft's codes, category or item type changed outside the tab.
    void refresh();
    void setCategories(QList<ProductCategory> categories);
    QLineEdit *codeField() const { return m_code; }
    // Clears the code field and puts the focus back, ready for the next scan.
    void readyForNextCode();
    // Shows a message under the field of that draft key ("name", "warranty", "codes").
    bool showProblem(const QString &field, const QString &message);
    void clearProblems();

Q_SIGNALS:
    void changed();
    void codeOffered(const QString &text);
    void packageChosen();
    void newCategoryWanted();
    // Enter in a one-line field other than the code field.
    void saveWanted();

private:
    QWidget *buildCodes();
    QWidget *buildUnpackaged();
    void refreshCodes();
    void refreshCategories();
    void refreshModes();
    QPlainTextEdit *textArea(const QString &name, int lines, const QString &text);

    ProductDraft &m_draft;
    QList<ProductCategory> m_categories;
    QList<Tax> m_taxes;
    ui::FormField *m_codesField = nullptr;
    QLineEdit *m_code = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    ui::FormField *m_name = nullptr;
    QComboBox *m_itemType = nullptr;
    QComboBox *m_category = nullptr;
    QLabel *m_packageNote = nullptr;
    QWidget *m_unpackaged = nullptr;
    ui::FormField *m_warranty = nullptr;
};

} // namespace tandivo::stock
