#include "services/restaurant/self_order_code.h"

#include <QUrl>

#include <zint.h>

#include <cmath>
#include <memory>

namespace tandivo {

namespace {

struct ZintSymbolDelete
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

namespace {

// A value as a query holds it: an "&", "=" or "#" in a name cannot end the
// value or add a field; the page reading the query decodes it back.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString selfOrderLink(const QString &slug, const std::optional<QString> &tableId)
{
    QString link = QStringLiteral("?order=") + queryValue(slug);
    if (tableId)
        link += QStringLiteral("&table=") + queryValue(*tableId);
    return link;
}

std::optional<QrSymbol> qrSymbol(const QString &text)
{
    std::unique_ptr<zint_symbol, ZintSymbolDelete> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 1; // error correction level L
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    const QByteArray data = text.toUtf8();
    int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                 int(data.size()));
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR || !symbol->vector || symbol->width <= 0 || symbol->vector->width <= 0)
        return std::nullopt;

    // The vector output's units per module, whatever its scale.
    const double unit = double(symbol->vector->width) / symbol->width;
    QrSymbol out;
    out.size = symbol->width;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour == 8) // white: background
            continue;
        const int x = int(std::lround(r->x / unit));
        const int y = int(std::lround(r->y / unit));
        const int w = int(std::lround(r->width / unit));
        const int h = int(std::lround(r->height / unit));
        if (w > 0 && h > 0)
            out.dark.append(QRect(x, y, w, h));
    }
    if (out.dark.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace tandivo
