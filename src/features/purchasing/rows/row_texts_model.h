#pragma once

// The rows of a purchasing list (suppliers, shipments) as a model: each row's
// texts worked out once when the list is set, painted by RowTextsDelegate,
// so a list of thousands makes no widget per row.
//
//     QList<RowTexts> rows;
//     for (const Supplier &s : suppliers) rows.append({.letter = s.name.left(1), .title = s.name});
//     model->setRows(std::move(rows));

#include "shared/icons.h"
#include "shared/ui/record_model.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <optional>

namespace tandivo::purchasing {

struct RowTexts
{
    QString letter;             // a letter in a circle at the start, or
    std::optional<Glyph> glyph; // a glyph there
    ui::ColorRole glyphColour = ui::ColorRole::primary;
    QString title;
    QString badge; // a chip after the title
    std::optional<ui::Tone> badgeTone;
    QString subtitle;
    QString top; // the texts at the right
    ui::TextRole topRole = ui::TextRole::amount;
    QString bottom;
    ui::TextRole bottomRole = ui::TextRole::caption;
    std::optional<Glyph> action; // a glyph at the right instead (edit)
};

class RowTextsModel : public ui::RecordTableModel
{
    Q_OBJECT
public:
    // Qt::DisplayRole is the title; the whole row under rowRole (for the delegate).
    static constexpr int rowRole = Qt::UserRole + 20;

    using ui::RecordTableModel::RecordTableModel;
    ~RowTextsModel() override;

    void setRows(QList<RowTexts> rows);
    const RowTexts &at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    ui::ColumnKind columnKind(int) const override { return ui::ColumnKind::text; }
    bool rowMatches(int row, const QString &needle) const override;
    bool rowLess(int column, int left, int right) const override;

protected:
    QString columnTitle(int) const override;

private:
    QList<RowTexts> m_rows;
};

} // namespace tandivo::purchasing

Q_DECLARE_METATYPE(const tandivo::purchasing::RowTexts *)
