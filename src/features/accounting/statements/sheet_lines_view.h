#pragma once

// Sheet lines (sheet_lines.h) painted one under the other, as tall as they
// are: no widget per line, however many accounts a statement lists. Labels
// too long for the width end with an ellipsis; amounts are never cut.
//
//     auto *view = new SheetLinesView(QStringLiteral("statementLines"), this);
//     view->setLines(profitLossLines(pl, currency));

#include "features/accounting/statements/sheet_lines.h"

#include <QWidget>

namespace tandivo::accounting {

class SheetLinesView : public QWidget
{
    Q_OBJECT
public:
    explicit SheetLinesView(const QString &objectName, QWidget *parent = nullptr);

    void setLines(QList<SheetLine> lines);
    const QList<SheetLine> &lines() const { return m_lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int heightOf(const SheetLine &line) const;
    int totalHeight() const;

    QList<SheetLine> m_lines;
};

} // namespace tandivo::accounting
