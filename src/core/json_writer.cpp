/*
 * Writes a JSON value as compact text by walking it recursively and appending to one string handed
 * down by reference. Strings and object keys share the same escaping, and doubles are laid out
 * from their shortest digits without an exponent. The forms that return a std::string or
 * QByteArray start the walk on an empty string.
 */
#include "core/json_writer.h"

#include <charconv>
#include <cmath>

namespace tandivo::json {

std::string formatDouble(double d)
{
    // JSON has no spelling for NaN or infinity, so null takes their place.
    if (!std::isfinite(d))
        return "null";
    char buf[64];
    // With no precision given, to_chars yields the fewest digits that read back as the same
    // double: 12.5 becomes "1.25e+01". The code below splits that into sign, digits "125" and
    // exponent 1.
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, size_t(res.ptr - buf));

    std::string out;
    size_t i = 0;
    if (sci[0] == '-') {
        out.push_back('-');
        i = 1;
    }
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t k = i; k < ePos; ++k)
        if (sci[k] != '.')
            digits.push_back(sci[k]);
    int exp = 0;
    // from_chars rejects a plus sign, so it is stepped over: "+01" is read from "01", while "-07"
    // is read whole.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp);

    const int point = exp + 1; // digits before the decimal point
    const int n = int(digits.size());
    if (point <= 0) {
        // For 1e-07 the digits are "1" and point is -6, so six zeros follow "0." and the result is
        // 0.0000001.
        out += "0.";
        out.append(size_t(-point), '0');
        out += digits;
    } else if (point >= n) {
        // 1500 has digits "15" and point 4, so two zeros are added to give "1500.0". The ".0"
        // makes a parser read the number back as a double, not an integer.
        out += digits;
        out.append(size_t(point - n), '0');
        out += ".0";
    } else {
        // Digits "125" with point 2 split into "12.5".
        out.append(digits, 0, size_t(point));
        out.push_back('.');
        out.append(digits, size_t(point), std::string::npos);
    }
    return out;
}

void appendJsonEscaped(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    const char *p = s.data();
    const char *end = p + s.size();
    const char *run = p;
    for (; p < end; ++p) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
        // characters; they are copied as they are.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // run marks the first byte not yet copied, so plain stretches are appended in one go just
        // before each escape.
        out.append(run, size_t(p - run));
        run = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    // Copies what follows the last escape, or the whole text when nothing needed one.
    out.append(run, size_t(end - run));
}

namespace {

void writeString(std::string &out, bj::string_view s)
{
    out.push_back('"');
    appendJsonEscaped(out, std::string_view(s.data(), s.size()));
    out.push_back('"');
}

} // namespace

void writeJson(std::string &out, const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::null:
        out += "null";
        break;
    case bj::kind::bool_:
        out += v.get_bool() ? "true" : "false";
        break;
    case bj::kind::int64: {
        // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run
        // out of room.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v.get_int64());
        out.append(buf, size_t(r.ptr - buf));
        break;
    }
    case bj::kind::uint64: {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v.get_uint64());
        out.append(buf, size_t(r.ptr - buf));
        break;
    }
    case bj::kind::double_:
        out += formatDouble(v.get_double());
        break;
    case bj::kind::string:
        writeString(out, v.get_string());
        break;
    case bj::kind::array: {
        out.push_back('[');
        bool first = true;
        for (const bj::value &e : v.get_array()) {
            if (!first)
                out.push_back(',');
            first = false;
            // Each nesting level uses a stack frame; values from json::parse are at most maxDepth
            // deep.
            writeJson(out, e);
        }
        out.push_back(']');
        break;
    }
    case bj::kind::object: {
        out.push_back('{');
        bool first = true;
        for (const auto &kv : v.get_object()) {
            if (!first)
                out.push_back(',');
            first = false;
            writeString(out, kv.key());
            out.push_back(':');
            writeJson(out, kv.value());
        }
        out.push_back('}');
        break;
    }
    }
}

std::string writeJson(const bj::value &v)
{
    std::string out;
    writeJson(out, v);
    return out;
}

QByteArray toJsonBytes(const bj::value &v)
{
    std::string s = writeJson(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace tandivo::json
