#pragma once

// The bar of the home screen and of the screens shown in its place: the
// title and the log-out button, which signs out (asking first while
// something recorded here waits for the service, shared/sign_out.h).

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::home {

QWidget *homeBar(AppScope &scope, QWidget *parent);

} // namespace tandivo::home
