#pragma once

// The barcode labels as one HTML page, one label per printed page of the
// label's size: the page size as two lengths (the browser takes the
// orientation from their ratio, so a turned label swaps them), a page break
// before every label but the first and never after the last (a label
// printer would feed a blank label), and each row's bars drawn once for all
// its copies.
//
//     LabelPage page{.pageWidthMm = 40, .pageHeightMm = 30, .withName = true, .withPrice = true,
//                    .currency = u"GHS"_s, .labels = {{.name = u"Milo"_s, .code = u"6001087"_s, .price = 42.5, .copies = 3}}};
//     const LabelDocument doc = labelDocument(page);   // doc.leftOut: labels whose code cannot be drawn

#include <QList>
#include <QString>

namespace tandivo::documents {

struct LabelItem
{
    QString name;
    QString code;
    double price = 0;
    int copies = 1;
};

struct LabelPage
{
    double pageWidthMm = 40;
    double pageHeightMm = 30;
    bool withName = true;
    bool withPrice = true;
    QString currency;
    QList<LabelItem> labels;
};

// 40.0 for 40, 42.5 for 42.5: the shortest form, whole numbers with one decimal.
QString labelLength(double mm);

// The page, and the labels left off it because zint cannot draw their code
// in either symbology (a character outside Latin-1, say): one such code does
// not stop the others from printing.
struct LabelDocument
{
    QString html;
    QList<qsizetype> leftOut; // indexes into the page's labels, in order
};

LabelDocument labelDocument(const LabelPage &page);
// The page alone; labels whose code cannot be drawn are left off it.
QString labelPageHtml(const LabelPage &page);

} // namespace tandivo::documents
