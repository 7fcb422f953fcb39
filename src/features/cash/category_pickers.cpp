/*
 * Builds the two category search fields from one shared look, so the screens that use them differ
 * just in object name and in the wording of the row that clears the choice. The fields come
 * without options or a selection; the caller supplies those.
 */
#include "features/cash/category_pickers.h"

#include "shared/pickers/search_picker_field.h"

#include <QObject>

namespace tandivo::cash {

// The parent owns the field.
SearchPickerField *categoryPicker(const QString &objectName, const QString &noneLabel, QWidget *parent)
{
    return new SearchPickerField({.objectName = objectName,
                                  .label = QObject::tr("Category"),
                                  .hint = QObject::tr("Type to find a category"),
                                  .noneLabel = noneLabel,
                                  .dense = true},
                                 parent);
}

// Knows nothing of the chosen category, so keeping the two fields in step is up to the caller.
SearchPickerField *subCategoryPicker(const QString &objectName, const QString &noneLabel, QWidget *parent)
{
    return new SearchPickerField({.objectName = objectName,
                                  .label = QObject::tr("Sub-category"),
                                  .hint = QObject::tr("Type to find a sub-category"),
                                  .noneLabel = noneLabel,
                                  .dense = true},
                                 parent);
}

} // namespace tandivo::cash
