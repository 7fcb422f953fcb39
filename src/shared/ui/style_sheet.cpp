/*
 * Builds the application's style sheet as one string. Three fixed sheets carry colour placeholders
 * such as %primary%, which withRoleColors() replaces with the theme's current colours.
 * textRoleRules() generates the rest from the role tables: text roles, chips, emphasis, single
 * text colours, tints and avatars. The generated rules select widgets by dynamic properties and
 * come last. Much depends on that order, because between selectors of equal weight the later rule
 * wins, while an id outweighs any number of properties.
 */
#include "shared/ui/style_sheet.h"

#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

namespace tandivo::ui {

namespace {

// This list drives two things: the placeholders withRoleColors() can fill, and the text colour and
// tint rules at the end of textRoleRules(). A role left out fails silently, as its %name% stays in
// the sheet as written and widgets given that colour or tint match no rule. A new role used in
// either way must be added here; its position does not matter.
constexpr ColorRole kAllColors[] = {
    ColorRole::primary,
    ColorRole::onPrimary,
    ColorRole::primaryContainer,
    ColorRole::onPrimaryContainer,
    ColorRole::primaryDisabled,
    ColorRole::background,
    ColorRole::surface,
    ColorRole::onSurface,
    ColorRole::surfaceVariant,
    ColorRole::onSurfaceVariant,
    ColorRole::surfacePressed,
    ColorRole::outline,
    ColorRole::outlineVariant,
    ColorRole::mutedText,
    ColorRole::disabledText,
    ColorRole::faintText,
    ColorRole::error,
    ColorRole::onError,
    ColorRole::errorContainer,
    ColorRole::onErrorContainer,
    ColorRole::success,
    ColorRole::successContainer,
    ColorRole::warning,
    ColorRole::warningContainer,
    ColorRole::onWarningContainer,
    ColorRole::info,
    ColorRole::infoContainer,
    ColorRole::appBar,
    ColorRole::onAppBar,
    ColorRole::appBarHover,
    ColorRole::appBarPressed,
    ColorRole::offlineBar,
    ColorRole::snackBar,
    ColorRole::scrim,
    ColorRole::dragHandle,
    ColorRole::occupied,
    ColorRole::online,
    ColorRole::accentTint,
    ColorRole::totalsTint,
    ColorRole::chartHighlight,
    ColorRole::chartNegative,
    ColorRole::chartGrid,
    ColorRole::chartTrack,
    ColorRole::roomOccupied,
    ColorRole::roomDirty,
    ColorRole::roomOutOfOrder,
    ColorRole::kitchenBackground,
    ColorRole::kitchenCard,
    ColorRole::onKitchen,
    ColorRole::onKitchenMuted,
    ColorRole::teal,
    ColorRole::tealContainer,
};

// One rule is generated for each entry, so a text role that is not listed here leaves its widgets
// with their inherited look.
constexpr TextRole kAllTextRoles[] = {
    TextRole::headline,  TextRole::title,    TextRole::subtitle, TextRole::body,     TextRole::label,
    TextRole::caption,   TextRole::helper,   TextRole::error,    TextRole::success,  TextRole::warning,
    TextRole::finePrint, TextRole::figure,   TextRole::amount,   TextRole::rowTitle, TextRole::tag,
    TextRole::counter,   TextRole::chip,     TextRole::mono,     TextRole::code,     TextRole::note,
    TextRole::pointer,   TextRole::overline,
};

// Pages, the app bar, buttons by role.
const char *const kFrame = R"(
QWidget#appBar { background: %appBar%; min-height: 48px; max-height: 48px; }
QWidget#appBar QLabel, QWidget#appBar QToolButton { color: %onAppBar%; }
QWidget#appBar QToolButton { background: transparent; border: none; border-radius: 6px; padding: 6px; }
QWidget#appBar QToolButton:hover { background: %appBarHover%; }
QWidget#appBar QToolButton:pressed { background: %appBarPressed%; }
QWidget#appBar QToolButton:disabled { background: transparent; }
QLabel#appBarTitle { font-size: 18px; }
QWidget#kitchenDisplay, QWidget#kitchenDisplay QWidget#appBar { background: %kitchenBackground%; }
QWidget#kitchenBoard QLabel { color: %onKitchen%; }
QWidget#kitchenBoard QListView { background: %kitchenBackground%; border: none; }
QFrame[surfaceRole="band"] { background: %tealContainer%; border: none; border-radius: 8px; }
QWidget#offlineBar { background: %offlineBar%; }
QLabel#offlineBarText { color: %onPrimary%; font-size: 12px; }
QFrame#snackBar QLabel { color: %onPrimary%; font-size: 14px; }
QWidget#sheetBackdrop { background: %scrim%; }
tandivo--BottomSheet { background: %background%; border-top-left-radius: 16px; border-top-right-radius: 16px; }
QScrollArea#sheetScroll, QWidget#sheetBody { background: transparent; }
QWidget#dragHandleBar { background: %dragHandle%; border-radius: 2px; }
QFrame#divider { color: %outlineVariant%; }

QPushButton { padding: 6px 14px; }
QPushButton[buttonRole="filled"] {
    background: %primary%; color: %onPrimary%; border: none; border-radius: 18px; padding: 10px 24px; }
QPushButton[buttonRole="filled"]:hover { background: %onPrimaryContainer%; }
QPushButton[buttonRole="filled"]:disabled {
    background: %primaryDisabled%; color: %disabledText%; }
QPushButton[buttonRole="filled"][tone="error"] { background: %error%; color: %onError%; }
QPushButton[buttonRole="outlined"] {
    background: transparent; color: %primary%; border: 1px solid %outline%; border-radius: 18px;
    padding: 9px 23px; }
QPushButton[buttonRole="outlined"]:hover { background: %surfaceVariant%; }
QPushButton[buttonRole="outlined"]:disabled { color: %disabledText%; border-color: %primaryDisabled%; }
QPushButton[buttonRole="outlined"][tone="error"]:enabled { color: %error%; border-color: %error%; }
QPushButton[buttonRole="text"] {
    background: transparent; color: %primary%; border: none; padding: 6px 12px; }
QPushButton[buttonRole="text"]:hover { text-decoration: underline; }
QPushButton[buttonRole="text"]:disabled { color: %disabledText%; }
QPushButton[buttonRole="text"][underlined="true"] { text-decoration: underline; padding: 6px 2px; }
QPushButton[buttonRole="filled"]:focus { border: 2px solid %onPrimaryContainer%; padding: 8px 22px; }
QPushButton[buttonRole="outlined"]:focus { border: 2px solid %primary%; padding: 8px 22px; }
QPushButton[buttonRole="text"]:focus {
    border: 2px solid %primary%; border-radius: 6px; padding: 4px 10px; }
QPushButton[buttonRole="text"][underlined="true"]:focus { padding: 4px 0; }
QToolButton:focus { border: 2px solid %primary%; border-radius: 6px; }
QWidget#appBar QToolButton:focus { border: 2px solid %onAppBar%; }
QCheckBox:focus { border: 1px solid %primary%; border-radius: 4px; }
QPushButton[buttonRole="text"][tone="error"] { color: %error%; }
QPushButton[buttonRole="text"][tone="error"]:disabled { color: %disabledText%; }
QPushButton[segment] {
    background: %surface%; color: %onSurface%; border: 1px solid %outline%; border-radius: 0; padding: 6px 14px; }
QPushButton[segment]:checked { background: %primaryContainer%; color: %onPrimaryContainer%; }
QPushButton[segment="first"] { border-top-left-radius: 16px; border-bottom-left-radius: 16px; }
QPushButton[segment="last"] { border-top-right-radius: 16px; border-bottom-right-radius: 16px; }
QPushButton[segment="only"] { border-radius: 16px; }
QPushButton[segment]:focus { border: 2px solid %primary%; padding: 5px 13px; }
QPushButton[segment]:disabled { color: %disabledText%; border-color: %outlineVariant%; }
QPushButton[buttonRole="chip"] {
    background: %surface%; color: %onSurfaceVariant%; border: 1px solid %outline%; border-radius: 8px;
    padding: 5px 12px; }
QPushButton[buttonRole="chip"]:checked {
    background: %primaryContainer%; color: %onPrimaryContainer%; border-color: %primaryContainer%; }
QPushButton[buttonRole="chip"]:disabled { color: %disabledText%; border-color: %outlineVariant%; }

QPushButton#homeTile {
    background: %surface%; border: 1px solid %outlineVariant%; border-radius: 12px; padding: 0; }
QPushButton#homeTile:hover { background: %surfaceVariant%; }
QPushButton#homeTile:pressed { background: %surfacePressed%; }
QPushButton#homeTile:focus { border: 2px solid %primary%; }
QLabel#homeTileTitle { color: %onSurface%; font-size: 14px; background: transparent; }

QFrame[surfaceRole="card"] {
    background: %surfaceVariant%; border: 1px solid %outlineVariant%; border-radius: 12px; }
QFrame[surfaceRole="elevatedCard"], QFrame[card="true"] {
    background: %surface%; border: 1px solid %outlineVariant%; border-radius: 8px; margin: 4px; }
QFrame[tone] { border-radius: 8px; }
QFrame[tone="info"] { background: %infoContainer%; }
QFrame[tone="success"] { background: %successContainer%; }
QFrame[tone="warning"] { background: %warningContainer%; }
QFrame[tone="error"] { background: %errorContainer%; }
QFrame[tone="info"] QLabel { color: %info%; }
QFrame[tone="success"] QLabel { color: %success%; }
QFrame[tone="warning"] QLabel { color: %warning%; }
QFrame[tone="error"] QLabel { color: %onErrorContainer%; }
QLabel[pill] { border-radius: 12px; padding: 4px 12px; font-weight: 600; }
QLabel[pill="success"] { color: %success%; background: %successContainer%; }
QLabel[pill="neutral"] { color: %mutedText%; background: %surfaceVariant%; }
QLabel[pill="warning"] { color: %warning%; background: %warningContainer%; }
QLabel[brand="true"] { color: %primary%; font-weight: 700; }
QLabel[figureTone="info"] { color: %info%; }
QLabel[figureTone="success"] { color: %success%; }
QLabel[figureTone="warning"] { color: %warning%; }
QLabel[figureTone="error"] { color: %error%; }
QPushButton[buttonRole="filled"][tone="success"] { background: %success%; color: %onPrimary%; }
)";

// Inputs, drop-downs and their popups, check boxes.
const char *const kInputs = R"(
QLineEdit, QPlainTextEdit, QTextEdit {
    background: %surface%; color: %onSurface%; border: 1px solid %outline%; border-radius: 4px;
    padding: 7px 9px; selection-background-color: %primary%; selection-color: %onPrimary%; }
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover { border-color: %onSurface%; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid %primary%; padding: 6px 8px; }
QLineEdit[invalid="true"], QPlainTextEdit[invalid="true"], QComboBox[invalid="true"] {
    border: 1px solid %error%; }
QLineEdit[invalid="true"]:focus { border: 2px solid %error%; padding: 6px 8px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {
    color: %disabledText%; border-color: %outlineVariant%; background: %background%; }
QLineEdit:read-only { background: %background%; }
QAbstractSpinBox QLineEdit, QComboBox QLineEdit { border: none; padding: 0; background: transparent; }

QComboBox {
    background: %surface%; color: %onSurface%; border: 1px solid %outline%; border-radius: 4px;
    padding: 7px 9px; min-height: 20px; combobox-popup: 0; }
QComboBox:hover { border-color: %onSurface%; }
QComboBox:focus, QComboBox:on { border: 2px solid %primary%; padding: 6px 8px; }
QComboBox:disabled { color: %disabledText%; border-color: %outlineVariant%; }
QComboBox::drop-down { border: none; width: 28px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url(:/ui/arrow_drop_down.svg); width: 24px; height: 24px; }
QComboBox::down-arrow:disabled { image: url(:/ui/arrow_drop_down_disabled.svg); }
QComboBox QAbstractItemView {
    background: %surface%; color: %onSurface%; border: 1px solid %outlineVariant%; padding: 4px 0;
    outline: 0; selection-background-color: %primaryContainer%; selection-color: %onPrimaryContainer%; }
QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 12px; }

QPushButton[inputLike="true"] {
    text-align: left; background: %surface%; color: %onSurface%; border: 1px solid %outline%;
    border-radius: 4px; padding: 0 8px; }
QPushButton[inputLike="true"]:hover { border-color: %onSurface%; }
QPushButton[inputLike="true"]:focus { border: 2px solid %primary%; padding: 0 7px; }

QCheckBox, QRadioButton { spacing: 8px; color: %onSurface%; }
QCheckBox:disabled, QRadioButton:disabled { color: %disabledText%; }
)";

// Menus, tooltips, scroll bars, lists and tables, dialogs.
const char *const kChrome = R"(
QToolTip {
    background: %snackBar%; color: %onPrimary%; border: none; border-radius: 4px; padding: 4px 8px; }

QMenu { background: %surface%; border: 1px solid %outlineVariant%; border-radius: 4px; padding: 4px 0; }
QMenu::item { padding: 8px 24px 8px 16px; background: transparent; }
QMenu::item:selected { background: %primaryContainer%; color: %onPrimaryContainer%; }
QMenu::item:disabled { color: %disabledText%; }
QMenu::separator { height: 1px; background: %outlineVariant%; margin: 4px 0; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: %faintText%; border-radius: 3px; margin: 2px; }
QScrollBar::handle:hover { background: %outline%; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QTableView, QListView, QTreeView {
    background: %surface%; color: %onSurface%; border: 1px solid %outlineVariant%;
    gridline-color: %outlineVariant%; alternate-background-color: %surfaceVariant%;
    selection-background-color: %primaryContainer%; selection-color: %onPrimaryContainer%; outline: 0; }
/* A list inside a page that scrolls as a whole: the page shows through. */
QListView[embedded="true"] { border: none; background: transparent; }
QHeaderView { background: %surfaceVariant%; }
QHeaderView::section {
    background: %surfaceVariant%; color: %onSurfaceVariant%; border: none;
    border-bottom: 1px solid %outlineVariant%; padding: 8px; font-weight: 600; }
QTableCornerButton::section { background: %surfaceVariant%; border: none; }
QTableView[blockTable="true"] QHeaderView::section {
    background: %accentTint%; color: %primary%; font-size: 12px; font-weight: 700; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: %surface%; }
QCalendarWidget QToolButton {
    color: %onSurface%; background: transparent; border: none; border-radius: 6px; padding: 6px 10px;
    font-weight: 600; }
QCalendarWidget QToolButton:hover { background: %surfaceVariant%; }
QCalendarWidget QToolButton:pressed { background: %surfacePressed%; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QAbstractItemView {
    border: none; background: %surface%; color: %onSurface%; outline: 0;
    selection-background-color: %primary%; selection-color: %onPrimary%; }
QCalendarWidget QAbstractItemView:disabled { color: %disabledText%; }

QDialog, QMessageBox { background: %surface%; }
QDialog[presentation="inPage"] { background: transparent; }
QDialog#termsDialog { background: transparent; }
QDialog QLabel#dialogTitle { font-size: 18px; font-weight: 600; }
)";

// The blocks below are appended in a fixed order: text roles, chips, emphasis, single colours and
// tints, avatars. Text roles, emphasis, colours and tints are each selected by one property and
// weigh the same, so a later one wins wherever both set the same attribute. Chip and avatar
// selectors also name QLabel, which makes them weigh more than those wherever they stand. Moving a
// block, or adding a type name to a selector, can therefore change which look wins.
QString textRoleRules()
{
    QString rules;
    for (TextRole role : kAllTextRoles) {
        const TextStyle style = textStyle(role);
        // The colour is the one part written for every role; the others are added only where the
        // style departs from the default, so an attribute left out stays open to other rules and
        // to the widget's own font.
        QString body = QStringLiteral("color: %1;").arg(colorName(style.color));
        // A size of zero or less means the role sets none, and the text keeps the size it would
        // have had.
        if (style.pixelSize > 0)
            body += QStringLiteral(" font-size: %1px;").arg(style.pixelSize);
        // 400 is the normal weight in style sheets, so a rule for it would add nothing except to
        // override a weight set by a weaker rule.
        if (style.weight != 400)
            body += QStringLiteral(" font-weight: %1;").arg(style.weight);
        if (style.italic)
            body += QStringLiteral(" font-style: italic;");
        // The family name is quoted because it may contain spaces.
        if (style.family == TextFamily::fixed)
            body += QStringLiteral(" font-family: \"%1\";").arg(fixedFontFamily());
        // The selector names no widget type, so the rule fits any widget that carries the
        // property. A role with size 12, weight 400, no italics and no fixed family gives a body
        // with just the colour and "font-size: 12px;". One property weighs less than an id, so a
        // label in the app bar keeps the colour that QWidget#appBar QLabel gives it.
        rules += QStringLiteral("[%1=\"%2\"] { %3 }\n")
                     .arg(QLatin1String(kTextRoleProperty), roleName(role), body);
    }
    // Chips after the roles: a chip's colours are its tone's, whatever its text role.
    const std::optional<Tone> tones[] = {std::nullopt, Tone::info, Tone::success, Tone::warning, Tone::error};
    // The entry without a tone yields a selector that fits every chip and so sets the plain
    // colours. Each toned selector has one property more and outweighs it, so a chip with a tone
    // gets the colours of that tone, and one with an unlisted tone falls back to the plain ones.
    for (const std::optional<Tone> &tone : tones) {
        const ChipColours c = chipColours(tone);
        const QString selector =
            tone
                ? QStringLiteral("QLabel[%1=\"chip\"][%2=\"%3\"]")
                      .arg(QLatin1String(kSurfaceRoleProperty), QLatin1String(kToneProperty), roleName(*tone))
                : QStringLiteral("QLabel[%1=\"chip\"]").arg(QLatin1String(kSurfaceRoleProperty));
        // Also inside the app bar, whose rule for its labels' colour weighs more (an id).
        rules += QStringLiteral("%1, QWidget#appBar %1 { color: %2; background: %3; }\n")
                     .arg(selector, colorName(c.text), colorName(c.background));
    }
    // The shape and type size are the same for all tones, so they are written once. Naming QLabel
    // makes the size and weight here win over those of the chip's text role.
    rules += QStringLiteral("QLabel[%1=\"chip\"] { border-radius: 10px; padding: 2px 10px; font-size: 12px; "
                            "font-weight: %2; }\n")
                 .arg(QLatin1String(kSurfaceRoleProperty))
                 .arg(strongWeight);
    // After the roles, so that it outweighs their weights.
    rules += QStringLiteral("[%1=\"true\"] { font-weight: %2; }\n")
                 .arg(QLatin1String(kEmphasisProperty))
                 .arg(strongWeight);
    // A colour given to one text, and a panel's wash, after the roles so that they outweigh them.
    for (ColorRole role : kAllColors) {
        // An alpha of 28 out of 255 is about 11 percent, so a tinted panel lets most of what lies
        // behind it show through. The alpha is set on a copy, and the text colour below stays as
        // the theme gives it.
        QColor wash = color(role);
        wash.setAlpha(28);
        // Two independent rules per colour, one for a text and one for a panel, share the role's
        // name through the repeated %2. HexArgb is needed for the wash, since the plain name drops
        // the alpha: #336699 becomes #1c336699, where 1c is 28, and without it the panel would be
        // filled with the full colour.
        rules += QStringLiteral("[%1=\"%2\"] { color: %3; }\n[%4=\"%2\"] { background: %5; border-radius: 10px; }\n")
                     .arg(QLatin1String(kTextColourProperty), roleName(role), colorName(role),
                          QLatin1String(kTintProperty), wash.name(QColor::HexArgb));
    }
    // A radius of 18 makes a circle of a label 36 pixels square; the size itself is not set here,
    // so the widget has to bring it.
    rules += QStringLiteral("QLabel[%1=\"avatar\"] { border-radius: 18px; background: %2; color: %3; "
                            "font-weight: %4; }\n")
                 .arg(QLatin1String(kSurfaceRoleProperty), colorName(ColorRole::primaryContainer),
                      colorName(ColorRole::onPrimaryContainer))
                 .arg(strongWeight);
    return rules;
}

} // namespace

// Works on its own copy of the sheet, so the caller's string is unchanged. The colours are fixed
// at the time of the call, and a sheet built earlier does not follow a later change of the theme.
QString withRoleColors(QString sheet)
{
    // The percent signs on both sides make each match exact: %error% is not found inside
    // %errorContainer%, so the order of the roles does not matter. A name that matches no listed
    // role is left as it stands.
    for (ColorRole role : kAllColors)
        sheet.replace(QLatin1Char('%') + roleName(role) + QLatin1Char('%'), colorName(role));
    return sheet;
}

QString applicationStyleSheet()
{
    // Only the fixed sheets go through the replacement, since the generated rules already hold
    // real colours. Their text is ASCII, and fromLatin1 turns each byte into one character, so a
    // character stored as several bytes would come out wrong. A size rule to keep when editing
    // them: a focused filled button goes from 10 pixels of padding to 8 plus a 2 pixel border, and
    // a line edit from 7 plus 1 to 6 plus 2, so neither grows when it gets the focus.
    return withRoleColors(QString::fromLatin1(kFrame) + QString::fromLatin1(kInputs) +
                          QString::fromLatin1(kChrome)) +
           textRoleRules();
}

} // namespace tandivo::ui
