#pragma once

// The texts that belong to one product alone (id, code, name, description,
// image address, its variants' ids and codes, its barcodes) in one allocation
// shared by them all, instead of one each: a catalogue of 100,000 products
// made and freed a million small texts per load, which was most of the load's
// cost beyond reading the JSON. Each text is an ordinary QString; the block is
// freed when the last of them goes, and any change to one copies it first, as
// for any shared text.

#include <QString>

#include <string_view>

namespace tandivo::productText {

class TextBlock
{
public:
    // Room for texts whose UTF-8 bytes add up to `utf8Bytes`; `texts` of them.
    TextBlock(size_t utf8Bytes, size_t texts);

    // The text of the UTF-8 bytes, in the block while it has room (a text
    // beyond the room made for it gets an allocation of its own).
    QString take(std::string_view utf8);

private:
    QString m_block;
    qsizetype m_used = 0;
};

} // namespace tandivo::productText
