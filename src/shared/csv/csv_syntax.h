#pragma once

namespace tandivo {

// The characters that end or wrap a field: comma, double quote, LF and CR.
inline bool isCsvSpecial(char16_t c)
{
    return c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r');
}

} // namespace tandivo
