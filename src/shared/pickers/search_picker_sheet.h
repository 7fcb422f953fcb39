#pragma once

// A bottom sheet, 70% of the window high, with a search box over a list of
// options; picking one closes it.
//
//     const std::optional<QString> code =
//         co_await showSearchPicker(this, currencyOptions(), current, tr("Select currency"));
//     if (!self) co_return;

#include "shared/bottom_sheet.h"
#include "shared/pickers/pick_option.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QLineEdit;

namespace tandivo {

class PickRowList;

class SearchPickerSheet : public BottomSheet
{
    Q_OBJECT
public:
    // `selected`: the value whose row carries the check mark. The picked value
    // is written to `result` before the sheet finishes.
    SearchPickerSheet(QWidget *context, QList<PickOption> options, std::optional<QString> selected,
                      const QString &title, std::shared_ptr<std::optional<QString>> result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter();
    void pick(int row);

    QList<PickOption> m_options;
    QList<PickItem> m_items;
    std::optional<qsizetype> m_selected;
    std::shared_ptr<std::optional<QString>> m_result;
    QLineEdit *m_search;
    PickRowList *m_list;
};

// Opens the sheet over `options` with `title` as its heading. The value of
// the picked option, or none when the sheet was closed without a pick.
QCoro::Task<std::optional<QString>> showSearchPicker(QWidget *context, QList<PickOption> options,
                                                     std::optional<QString> selected, QString title);

} // namespace tandivo
