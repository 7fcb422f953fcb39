#include "shared/csv/csv.h"
#include "shared/csv/csv_syntax.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tandivo {

namespace {

// Inside quoting only a quote (closing, or the first of two) and a CR (read
// as LF) need attention; commas and LFs are field text there.
bool stopsQuoted(char16_t c)
{
    return c == u'"' || c == u'\r';
}

#if defined(__SSE2__)
constexpr qsizetype kBlock = 64;
// A run is copied sixteen characters at a time, so reads may reach this far
// past the block that holds its end.
constexpr qsizetype kCopyStep = 16;

// One bit per character of a block: which are special, and which of those
// matter inside quoting.
struct BlockMarks
{
    std::uint64_t special = 0;
    std::uint64_t quoted = 0;
};

__m128i equal(__m128i v, char16_t c)
{
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c)));
}

// Sixteen characters from `p`; packing two comparisons gives one byte, and
// so one bit, per character.
void markSixteen(const char16_t *p, int shift, BlockMarks &marks)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    const __m128i qa = _mm_or_si128(equal(a, u'"'), equal(a, u'\r'));
    const __m128i qb = _mm_or_si128(equal(b, u'"'), equal(b, u'\r'));
    const __m128i sa = _mm_or_si128(qa, _mm_or_si128(equal(a, u','), equal(a, u'\n')));
    const __m128i sb = _mm_or_si128(qb, _mm_or_si128(equal(b, u','), equal(b, u'\n')));
    marks.quoted |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_packs_epi16(qa, qb)))) << shift;
    marks.special |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_packs_epi16(sa, sb)))) << shift;
}

BlockMarks markBlock(const char16_t *p)
{
    BlockMarks marks;
    for (int i = 0; i < kBlock; i += 16)
        markSixteen(p + i, i, marks);
    return marks;
}

// The bits of a block from position `d` on.
std::uint64_t bitsFrom(qsizetype d)
{
    if (d <= 0)
        return ~std::uint64_t(0);
    return d >= kBlock ? 0 : ~std::uint64_t(0) << d;
}
#endif

// Reads the text in one pass, line ends unified on the fly. Field text goes
// into one buffer as large as the input: nothing read ever yields more
// characters than it consumed, so the output never overtakes the input.
// Where SSE2 is at hand, specials are found a block of 64 at a time and the
// text between them is copied in runs; the last stretch, and everything
// elsewhere, goes a character at a time.
class CsvReader
{
public:
    CsvReader(QStringView text, char16_t *out, std::vector<qsizetype> &fieldEnds,
              std::vector<qsizetype> &rowEnds)
        : m_in(text.utf16()), m_n(text.size()), m_base(out), m_out(out), m_fieldStart(out),
          m_fieldEnds(fieldEnds), m_rowEnds(rowEnds)
    {}

    // Returns the length of the field text.
    qsizetype read()
    {
        qsizetype i = 0;
#if defined(__SSE2__)
        for (; i + kBlock + kCopyStep <= m_n; i += kBlock) {
            const BlockMarks marks = markBlock(m_in + i);
            while (const std::uint64_t pending =
                       (m_quoted ? marks.quoted : marks.special) & bitsFrom(m_pos - i))
                atSpecial<true>(i + std::countr_zero(pending));
        }
#endif
        for (i = std::max(i, m_pos); i < m_n; ++i) {
            if (m_quoted ? stopsQuoted(m_in[i]) : isCsvSpecial(m_in[i])) {
                atSpecial<false>(i);
                i = m_pos - 1;
            }
        }
        copyRun<false>(m_n);
        endRow(); // the last line, if anything of it is pending
        return m_out - m_base;
    }

private:
    // Handles the special character at `s`, from where the current run ends.
    template <bool Wide> void atSpecial(qsizetype s)
    {
        const char16_t c = m_in[s];
        const bool lfNext = s + 1 < m_n && m_in[s + 1] == u'\n';
        if (m_quoted) {
            if (c == u'\r') {
                copyRun<Wide>(s);
                if (!lfNext)
                    *m_out++ = u'\n';
                m_pos = s + 1; // an LF after it starts the next run
            } else if (s + 1 < m_n && m_in[s + 1] == u'"') {
                copyRun<Wide>(s + 1); // one of the two
                m_pos = s + 2;
            } else {
                copyRun<Wide>(s);
                m_quoted = false;
                m_pos = s + 1;
            }
            return;
        }
        copyRun<Wide>(s);
        m_pos = s + 1;
        switch (c) {
        case u',':
            endField();
            break;
        case u'"':
            m_quoted = true;
            break;
        case u'\r':
            if (lfNext)
                m_pos = s + 2;
            endRow();
            break;
        default: // LF
            endRow();
            break;
        }
    }

    // Appends the run from m_pos up to `end`.
    template <bool Wide> void copyRun(qsizetype end)
    {
        const qsizetype length = end - m_pos;
#if defined(__SSE2__)
        if constexpr (Wide) {
            // Whole steps, even past the end of the run: the surplus is
            // overwritten next or cut off, and stays inside the buffer as the
            // output never overtakes the input.
            const char16_t *from = m_in + m_pos;
            qsizetype i = 0;
            do {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(m_out + i), a);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(m_out + i + 8), b);
                i += kCopyStep;
            } while (i < length);
            m_out += length;
            return;
        }
#endif
        m_out = std::copy(m_in + m_pos, m_in + end, m_out);
    }

    void endField()
    {
        m_fieldEnds.push_back(m_out - m_base);
        m_fieldStart = m_out;
    }

    // A blank line (no field yet and an empty one pending) gives no row.
    void endRow()
    {
        if (qsizetype(m_fieldEnds.size()) == m_rowFirst && m_out == m_fieldStart)
            return;
        endField();
        m_rowFirst = qsizetype(m_fieldEnds.size());
        m_rowEnds.push_back(m_rowFirst);
    }

    const char16_t *const m_in;
    const qsizetype m_n;
    char16_t *const m_base;
    char16_t *m_out;
    char16_t *m_fieldStart;
    qsizetype m_pos = 0; // where the current run of field text starts in the input
    bool m_quoted = false;
    qsizetype m_rowFirst = 0; // index in m_fieldEnds of the current row's first field
    std::vector<qsizetype> &m_fieldEnds;
    std::vector<qsizetype> &m_rowEnds;
};

} // namespace

CsvTable parseCsv(const QString &text)
{
    CsvTable table;
    if (text.isEmpty())
        return table;
    // A guess that spares most regrowth on ordinary sheets; the text buffer
    // is exact, as fields never outgrow the input.
    table.m_fieldEnds.reserve(size_t(text.size() / 8 + 1));
    table.m_rowEnds.reserve(size_t(text.size() / 64 + 1));
    table.m_text = QString(text.size(), Qt::Uninitialized); // resize() would round up
    CsvReader reader(text, reinterpret_cast<char16_t *>(table.m_text.data()), table.m_fieldEnds,
                     table.m_rowEnds);
    table.m_text.truncate(reader.read());
    return table;
}

} // namespace tandivo
