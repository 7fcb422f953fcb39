#include "app/main_window.h"
#include "core/theme.h"
#include "shared/navigator.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandivo"));
    QApplication::setOrganizationName(QStringLiteral("Tandivo"));
    tandivo::theme::applyRootTheme(app);

    tandivo::MainWindow window;
    window.navigator()->push(new QWidget);
    window.show();
    return app.exec();
}
