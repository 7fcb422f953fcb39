#pragma once

// The texts that belong to one product alone (id, code, name, description,
// image address, its variants' ids and codes, its barcodes) in a block shared
// with other texts, instead of an allocation each: a catalogue of 100,000
// products made and freed a million small texts per load, which was most of
// the load's cost beyond reading the JSON. Each text is an ordinary QString;
// a block is freed when the last of its texts goes, and any change to one
// copies it first, as for any shared text.

#include <QString>

#include <string_view>

namespace tandivo {

class ProductTextBlock
{
public:
    // Blocks of at least `blockUnits` UTF-16 units, made as texts need them:
    // a loader's many records share each block, a lone record's texts get
    // one of their own size (0).
    explicit ProductTextBlock(qsizetype blockUnits = 0) : m_blockUnits(blockUnits) {}

    // Whether texts are taken from blocks made as they fill (blockUnits > 0);
    // otherwise only from the room made for them.
    bool growsItself() const { return m_blockUnits > 0; }

    // Room for texts whose UTF-8 bytes add up to `utf8Bytes`, `texts` of
    // them, in one block: a new one when the block in use has not that room
    // left (the texts taken from it keep it).
    void makeRoom(size_t utf8Bytes, size_t texts);

    // The text of the UTF-8 bytes, in the block while it has room; then in
    // a new block when it grows itself, else in an allocation of its own.
    QString take(std::string_view utf8);

private:
    void newBlock(qsizetype units);

    qsizetype m_blockUnits = 0;
    QString m_block;
    qsizetype m_used = 0;
};

} // namespace tandivo
