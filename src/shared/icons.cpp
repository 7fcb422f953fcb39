/*
 * Draws glyphs as text in an icon font, into a pixmap, a label or a caller's painter. The three
 * ways share font() and text(), and font() triggers the one search for the icon font. That search
 * tries a fixed file first and then the fonts already installed.
 */
#include "shared/icons.h"

#include "shared/ui/theme.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace tandivo::icons {

namespace {

const QString kFamily = QStringLiteral("Material Icons");

struct Loaded
{
    QString family;
    bool ok = false;
};

// The static is initialised once, on the first call, and its outcome holds until the program ends:
// a font installed later is not noticed. The font database needs the application object, so the
// first call must come after that exists.
const Loaded &loaded()
{
    static const Loaded l = [] {
        Loaded r;
        const QString file = QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
        if (QFile::exists(file)) {
            const int id = QFontDatabase::addApplicationFont(file);
            // A file that cannot be loaded gives an empty list, and the search goes on with the
            // installed fonts.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                r.family = families.first();
                r.ok = true;
                return r;
            }
        }
        r.family = kFamily;
        r.ok = QFontDatabase::families().contains(kFamily);
        return r;
    }();
    return l;
}

} // namespace

QString fontFamily()
{
    return loaded().family;
}

bool available()
{
    return loaded().ok;
}

QFont font(int pixelSize)
{
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    // The codes lie in Unicode's private use area, where another font may hold an unrelated
    // picture. Without merging, a missing glyph is not borrowed from one.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString text(Glyph glyph)
{
    return QString(QChar(char16_t(glyph)));
}

QIcon icon(Glyph glyph, int size, const QColor &color)
{
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Size 22 at a ratio of 2 gives 44 by 44 real pixels. With the ratio set on the pixmap,
    // drawing still uses coordinates from 0 to 22 and stays sharp.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font(size));
    p.setPen(color.isValid() ? color : ui::color(ui::ColorRole::onSurfaceVariant));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text(glyph));
    p.end();
    return QIcon(pm);
}

QLabel *label(Glyph glyph, int size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font(size));
    l->setText(text(glyph));
    l->setAlignment(Qt::AlignCenter);
    QPalette palette = l->palette();
    // The colour is used as given: unlike icon(), this does not replace an invalid one with the
    // theme's.
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

void paint(QPainter *painter, const QRectF &box, Glyph glyph, int size, const QColor &color,
           Qt::Alignment alignment)
{
    // Saved and restored so that the caller's own font and pen survive between glyphs.
    painter->save();
    painter->setFont(font(size));
    painter->setPen(color);
    painter->drawText(box, int(alignment), text(glyph));
    painter->restore();
}

} // namespace tandivo::icons
