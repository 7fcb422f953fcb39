#include "data/models/product_text_block.h"

#include <QStringDecoder>

namespace tandivo::productText {

// A UTF-8 text never has more UTF-16 units than bytes; each text also keeps
// the terminating zero that QString's data() promises.
TextBlock::TextBlock(size_t utf8Bytes, size_t texts)
{
    if (utf8Bytes > 0)
        m_block = QString(qsizetype(utf8Bytes + texts), Qt::Uninitialized);
}

QString TextBlock::take(std::string_view utf8)
{
    const auto size = qsizetype(utf8.size());
    if (size == 0 || size + 1 > m_block.size() - m_used)
        return QString::fromUtf8(utf8.data(), size);
    QString::DataPointer &block = m_block.data_ptr();
    char16_t *begin = block.data() + m_used;
    // Codes, names and addresses are nearly always ASCII: widened in place,
    // which a decoder's call per text cost more than.
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    unsigned char high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= bytes[i];
    qsizetype length = size;
    if (high < 0x80) {
        for (qsizetype i = 0; i < size; ++i)
            begin[i] = char16_t(bytes[i]);
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QChar *end =
            decoder.appendToBuffer(reinterpret_cast<QChar *>(begin), QByteArrayView(utf8.data(), size));
        length = reinterpret_cast<const char16_t *>(end) - begin;
    }
    begin[length] = u'\0';
    m_used += length + 1;
    // Another owner of the block, seeing only its own part of it.
    block.d_ptr()->ref();
    return QString(QString::DataPointer(block.d_ptr(), begin, length));
}

} // namespace tandivo::productText
