/*
 * Renders a business document by turning the template setting into a layout, and the layout into a
 * style and shell flags. The shell then builds the page from these, the settings and the data.
 */
#include "services/documents/document_html.h"

#include "services/documents/document_shell.h"
#include "services/documents/document_styles.h"
#include "services/settings/business_settings.h"

namespace tandivo::documents {

QString renderDocumentHtml(const BusinessSettings &settings, const DocData &data)
{
    const DocLayout layout = docLayoutOf(settings.docTemplate);
    ShellFlags flags;
    // Each layout sets at most one flag; classic keeps the defaults and differs only through the
    // style passed below.
    switch (layout) {
    case DocLayout::modern:
        flags.headerModern = true;
        break;
    case DocLayout::minimal:
        flags.monochrome = true;
        break;
    case DocLayout::professional:
        flags.headerPro = true;
        break;
    case DocLayout::notebook:
        flags.headerNote = true;
        break;
    case DocLayout::statement:
        flags.headerStatement = true;
        break;
    case DocLayout::classic:
        break;
    }
    return documentShell(settings, data, docStyle(layout), flags);
}

} // namespace tandivo::documents
