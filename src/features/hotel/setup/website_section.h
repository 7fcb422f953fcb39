#pragma once

// The "Website" section of the hotel set-up: the booking website's editor,
// which loads and saves its own data. Made anew each time the panel is.

class QWidget;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::hotel {

QWidget *makeWebsiteSection(AppScope &scope, QWidget *parent = nullptr);

} // namespace tandivo::hotel
