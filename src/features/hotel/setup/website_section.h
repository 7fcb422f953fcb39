#pragma once

// The "Website" section of the hotel set-up: the booking website's editor,
// made when the section is chosen (it then loads the record) and dropped
// with its unsaved changes when another section is chosen.

class QWidget;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::hotel {

// `parent` is the stack of sections; without one the editor is made at once.
QWidget *makeWebsiteSection(AppScope &scope, QWidget *parent = nullptr);

} // namespace tandivo::hotel
