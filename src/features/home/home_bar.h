#pragma once

// The bar of the home screen and of the screens shown in its place: the
// title and the log-out button, which signs `session` out.

class QWidget;

namespace tandivo {
class Session;
}

namespace tandivo::home {

QWidget *homeBar(Session &session, QWidget *parent);

} // namespace tandivo::home
