/*
 * Encodes a code with zint, asks it for vector rectangles and writes these as one SVG path scaled
 * to a fixed 190 by 60 box. Labels try EAN-13 first when the code has the right form and fall back
 * to Code 128. Encoding must come before the vector step, and both must succeed before the
 * rectangles are read.
 */
#include "services/documents/barcode_svg.h"

#include <zint.h>

#include <memory>

namespace tandivo::documents {

namespace {

struct SymbolDelete
{
    // Lets the unique_ptr free the symbol on every way out, the throws included.
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Three decimals at most, without trailing zeros ("12.5", "3").
QString unitText(double x)
{
    QString s = QString::number(x, 'f', 3);
    qsizetype end = s.size();
    // Stops at the point, so zeros of the whole part survive: "100.000" becomes "100", "12.500"
    // becomes "12.5" and "0.000" becomes "0".
    while (end > 0 && s.at(end - 1) == u'0')
        --end;
    if (end > 0 && s.at(end - 1) == u'.')
        --end;
    s.truncate(end);
    return s;
}

bool thirteenDigits(const QString &code)
{
    if (code.size() != 13)
        return false;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString drawBarcode(const QString &code, Symbology symbology)
{
    // Checked here because zint's EANX symbology also takes shorter codes, which would be drawn as
    // another kind of EAN.
    if (symbology == Symbology::ean13 && !thirteenDigits(code))
        throw BarcodeError("EAN-13 takes 13 digits");
    std::unique_ptr<zint_symbol, SymbolDelete> symbol(ZBarcode_Create());
    if (!symbol)
        throw BarcodeError("Could not draw the barcode");
    symbol->symbology = symbology == Symbology::ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->show_hrt = 0;
    const QByteArray data = code.toUtf8();
    symbol->input_mode = UNICODE_MODE;
    int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                 int(data.size()));
    // Values below ZINT_ERROR are success or warnings, so a warning does not stop the drawing.
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    // The sizes are divisors below, so zero must not pass. The exception copies the message, which
    // therefore outlives the symbol holding it.
    if (status >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        throw BarcodeError(symbol->errtxt[0] ? symbol->errtxt : "Could not draw the barcode");

    const zint_vector &v = *symbol->vector;
    // Each axis has its own scale. In a 380 by 120 drawing both are 0.5, and a bar at 20,0 of 4 by
    // 120 becomes "M10 0h2v60h-2Z".
    const double sx = 190.0 / v.width;
    const double sy = 60.0 / v.height;
    QString svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 190 60" width="190" height="60">)");
    svg += QStringLiteral(R"(<path fill="#000" d=")");
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next) {
        // Bars start at the symbol's left edge; a white rectangle (colour 8) is background.
        if (r->colour == 8)
            continue;
        const QString w = unitText(r->width * sx);
        svg += u'M' + unitText(r->x * sx) + u' ' + unitText(r->y * sy) + u'h' + w + u'v' + unitText(r->height * sy) +
               u'h' + u'-' + w + u'Z';
    }
    svg += QStringLiteral(R"("/></svg>)");
    return svg;
}

QString labelBarcodeSvg(const QString &code)
{
    QString svg;
    bool drawn = false;
    if (thirteenDigits(code)) {
        try {
            svg = drawBarcode(code, Symbology::ean13);
            drawn = true;
        } catch (const BarcodeError &) {
            // A wrong check digit: Code 128 carries it as it is.
        }
    }
    // A failure of Code 128 is not caught and reaches the caller as BarcodeError.
    if (!drawn)
        svg = drawBarcode(code, Symbology::code128);
    const qsizetype at = svg.indexOf(QStringLiteral("<svg"));
    // Inserted right after the four characters of "<svg", ahead of the existing attributes.
    if (at >= 0)
        svg.insert(at + 4, QStringLiteral(" preserveAspectRatio=\"none\""));
    return svg;
}

} // namespace tandivo::documents
