#pragma once

// Bars of a code as an SVG document, 190 by 60 units (view box 0 0 190 60),
// the bars only, without the human-readable line, drawn by zint. The EAN-13
// drawing fails on a code that is not 13 digits with its own check digit.
//
//     const QString svg = drawBarcode(u"5901234123457"_s, Symbology::ean13);   // throws BarcodeError
//     const QString bars = labelBarcodeSvg(code);   // EAN-13 when it can be, else Code 128; stretches to its box

#include <QString>

#include <stdexcept>

namespace tandivo::documents {

enum class Symbology { ean13, code128 };

class BarcodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString drawBarcode(const QString &code, Symbology symbology);

// EAN-13 for exactly 13 decimal digits, else (or when that drawing fails)
// Code 128; the svg element set to stretch to whatever box the page gives it.
QString labelBarcodeSvg(const QString &code);

} // namespace tandivo::documents
