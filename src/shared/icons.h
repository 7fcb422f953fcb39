#pragma once

// Glyphs of the Material icon set (the "Material Icons" font, Debian's
// fonts-material-design-icons-iconfont), drawn as icons or labels.

#include <QColor>
#include <QIcon>
#include <QString>

class QFont;
class QLabel;
class QPainter;
class QRectF;
class QWidget;

namespace tandivo {

// The code point of each glyph in the font.
enum class Glyph : char16_t {
    accountBalance = 0xe84f,
    addCircle = 0xe147,
    arrowDropDown = 0xe5c5,
    barChart = 0xe26b,
    calendarToday = 0xe935,
    check = 0xe5ca,
    checkCircle = 0xe86c,
    close = 0xe5cd,
    cloud = 0xe2bd,
    cloudOff = 0xe2c1,
    construction = 0xea3c,
    errorOutline = 0xe001,
    eventAvailable = 0xe614,
    eventNote = 0xe616,
    factory = 0xebbc,
    fileDownload = 0xf090,
    fileOpen = 0xeaf3,
    fileUpload = 0xf09b,
    inventory = 0xe179,
    localShipping = 0xe558,
    logout = 0xe9ba,
    arrowBack = 0xe5c4,
    arrowUpward = 0xe5d8,
    arrowDownward = 0xe5db,
    payments = 0xef63,
    people = 0xe7fb,
    pointOfSale = 0xf17e,
    receiptLong = 0xef6e,
    restaurantMenu = 0xe561,
    search = 0xe8b6,
    settings = 0xe8b8,
    visibility = 0xe8f4,
    visibilityOff = 0xe8f5,
    wallet = 0xe850,
    warningAmber = 0xf083,
    hotel = 0xe53a,
    cleaningServices = 0xf0ff,
    refresh = 0xe5d5,
    print = 0xe8ad,
    playArrow = 0xe037,
    clear = 0xe14c,
    assignmentReturn = 0xe860,
    backspace = 0xe14a,
    deleteOutline = 0xe92e,
    gridView = 0xe9b0,
    history = 0xe889,
    kitchen = 0xeb47,
    localOffer = 0xe54e,
    lock = 0xe897,
    moreVert = 0xe5d4,
    moveToInbox = 0xe168,
    pause = 0xe034,
    personAdd = 0xe7fe,
    qrCodeScanner = 0xf206,
    receipt = 0xe8b0,
    schedule = 0xe8b5,
    send = 0xe163,
    shoppingCart = 0xe8cc,
    style = 0xe41d,
    syncProblem = 0xe629,
    tableRestaurant = 0xeac6,
    phoneAndroid = 0xe324,
    creditCard = 0xe870,
    person = 0xe7fd,
    business = 0xe0af,
    searchOff = 0xea76,
    save = 0xe161,
    chat = 0xe0b7,
    add = 0xe145,
    edit = 0xe3c9,
    block = 0xe14b,
    contentCopy = 0xe14d,
    dateRange = 0xe916,
    cardGiftcard = 0xe8f6,
    language = 0xe894,
    roomService = 0xeb49,
    image = 0xe3f4,
    percent = 0xeb58,
    currencyExchange = 0xeb70,
    lan = 0xeb2f,
    sell = 0xf05b,
    chevronRight = 0xe5cc,
    chevronLeft = 0xe5cb,
    warehouse = 0xebb8,
    store = 0xe8d1,
    place = 0xe55f,
    insights = 0xf092,
    pendingActions = 0xf1bb,
    removeShoppingCart = 0xe928,
    swapHoriz = 0xe8d4,
    tune = 0xe429,
    factCheck = 0xf0c5,
    label = 0xe892,
    callReceived = 0xe0b5,
    callMade = 0xe0b2,
    notifications = 0xe7f4,
    subdirectoryArrowRight = 0xe5da,
    flightTakeoff = 0xe905,
    flag = 0xe153,
    expandMore = 0xe5cf,
    expandLess = 0xe5ce,
    // The hotel's front desk.
    bed = 0xefdf,
    login = 0xea77,
    build = 0xe869,
    verified = 0xef76,
    doneAll = 0xe877,
    highlightOff = 0xe888,
    personOff = 0xe510,
    restaurant = 0xe56c,
    pin = 0xf045,
    trendingUp = 0xe8e5,
    balance = 0xeaf6,
    menuBook = 0xea19,
    list = 0xe896,
    postAdd = 0xea20,
    sync = 0xe627,
    science = 0xea4b,
    editNote = 0xe745,
    lockOpen = 0xe898,
    contactPhone = 0xe0cf,
    contacts = 0xe0ba,
    call = 0xe0b0,
    priorityHigh = 0xe645,
    lowPriority = 0xe16d,
    checklist = 0xe6b1,
    // The reports' catalogue and bar.
    today = 0xe8df,
    autoAwesome = 0xe65f,
    summarize = 0xf071,
    showChart = 0xe6e1,
    inventory2 = 0xe1a1,
    category = 0xe574,
    badge = 0xea67,
    peopleOutline = 0xe7fc,
    description = 0xe873,
    savings = 0xe2eb,
    eventBusy = 0xe615,
    rule = 0xf1c2,
    speed = 0xe9e4,
    groups = 0xf233,
    hourglassBottom = 0xea5c,
    share = 0xe80d,
    tableRows = 0xf101,
    insertChart = 0xe24b,
    menu = 0xe5d2,
    email = 0xe0be,
    checkBox = 0xe834,
    checkBoxOutlineBlank = 0xe835,
};

namespace icons {

// The icon font's family; the font is loaded on first use.
QString fontFamily();
// True when the icon font could be loaded (else glyphs show as blanks).
bool available();
QFont font(int pixelSize);
QString text(Glyph glyph);
// An invalid `color` takes the theme's colour for icons on a surface.
QIcon icon(Glyph glyph, int size, const QColor &color = QColor());
// A label that shows the glyph alone.
QLabel *label(Glyph glyph, int size, const QColor &color, QWidget *parent = nullptr);
// Paints the glyph, `size` pixels high, in `box` (painted rows and tiles).
void paint(QPainter *painter, const QRectF &box, Glyph glyph, int size, const QColor &color,
           Qt::Alignment alignment = Qt::AlignCenter);

} // namespace icons

} // namespace tandivo
