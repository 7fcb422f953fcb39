/*
 * Builds the page that holds the website editor and ties the editor's life to the stack's current
 * page. The host widget outlives each editor: the currentChanged handler creates or deletes the
 * editor inside it, and the caller gets only the host.
 */
#include "features/hotel/setup/website_section.h"

#include "features/hotel/setup/website/website_editor.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace tandivo::hotel {

QWidget *makeWebsiteSection(AppScope &scope, QWidget *parent)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("websiteSection"));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both lambdas hold a copy of this shared pointer and so see the same editor; the QPointer in
    // it also empties itself if the editor is destroyed elsewhere.
    auto editor = std::make_shared<QPointer<WebsiteEditor>>();
    const auto open = [host, layout, editor, &scope] {
        if (!*editor) {
            *editor = new WebsiteEditor(scope, host);
            layout->addWidget(*editor);
        }
    };
    auto *sections = qobject_cast<QStackedWidget *>(parent);
    if (!sections) {
        open();
        return host;
    }
    QObject::connect(sections, &QStackedWidget::currentChanged, host, [sections, host, editor, open] {
        if (sections->currentWidget() == host) {
            open();
            return;
        }
        // Leaving the section drops the editor; answers still on their way find it gone.
        if (WebsiteEditor *gone = editor->data()) {
            *editor = nullptr;
            delete gone;
        }
    });
    return host;
}

} // namespace tandivo::hotel
