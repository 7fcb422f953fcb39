#pragma once

// Small text rules of the routes that read what users typed.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline std::string trimmedText(std::string_view s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

inline std::string lowerText(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Equal without regard to ASCII letter case.
inline bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowerText(a) == lowerText(b);
}

// Characters, not bytes, of UTF-8 text: "ɛ" and "ɔ" take two bytes each, as
// the clients count letters.
inline size_t letterCount(std::string_view s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Seconds since the epoch as ISO-8601 text in UTC ("2026-03-05T14:05:00Z").
inline std::string isoUtc(int64_t seconds)
{
    const std::time_t t = std::time_t(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace tandivo::standin
