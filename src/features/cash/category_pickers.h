#pragma once

// The search fields of a cash category and of a sub-category, as the entry
// sheet, the book's filters and the reports show them: dense, with a row that
// clears the choice.

#include <QString>

class QWidget;

namespace tandivo {
class SearchPickerField;
}

namespace tandivo::cash {

SearchPickerField *categoryPicker(const QString &objectName, const QString &noneLabel, QWidget *parent);
SearchPickerField *subCategoryPicker(const QString &objectName, const QString &noneLabel, QWidget *parent);

} // namespace tandivo::cash
