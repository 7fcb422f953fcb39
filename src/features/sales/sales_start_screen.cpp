/*
 * Lays out one button per kind of sales document and opens the editor for the kind clicked. The
 * table in the constructor holds object name, label and type for each button; only the type goes
 * on into the route.
 */
#include "features/sales/sales_start_screen.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_page.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

SalesStartScreen::SalesStartScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("salesStart"));
    const ui::FormPageParts page = ui::layoutFormPage(this, tr("Sales"), 480);
    page.column->addWidget(ui::wrappedLabel(tr("Start a new sales document."), ui::TextRole::subtitle, this));
    // The labels are translated but the types are not, as the editor route expects the same code
    // in every language.
    const std::tuple<QString, QString, QString> kinds[] = {
        {QStringLiteral("salesNewDocument"), tr("New Invoice"), QStringLiteral("INVOICE")},
        {QStringLiteral("salesNewQuotation"), tr("New Quotation"), QStringLiteral("QUOTATION")},
        {QStringLiteral("salesNewLayby"), tr("New Layby Order"), QStringLiteral("LAYBY")}};
    for (const auto &[name, text, type] : kinds) {
        QPushButton *b =
            ui::button(name == u"salesNewDocument" ? ui::ButtonRole::filled : ui::ButtonRole::outlined, name,
                       text, this, Glyph::add);
        // The handler needs its own copy: the table is local and is gone once the constructor
        // returns.
        const QString t = type;
        connect(b, &QPushButton::clicked, this, [this, t] { open(t); });
        page.column->addWidget(b);
    }
    page.column->addStretch(1);
}

void SalesStartScreen::open(const QString &type)
{
    // Only the type is filled in; with no source and no onSaved, the editor is opened for a new
    // document.
    openRoute(this, m_scope, SalesEditorRoute{.type = type, .source = std::nullopt, .onSaved = {}});
}

} // namespace tandivo::sales
