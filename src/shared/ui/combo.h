#pragma once

// Drop-downs. A full-width one cuts a long current text with an ellipsis
// instead of growing to fit it (its list shows names in full where it has room).
//
//     QComboBox *copies = ui::comboBox(QStringLiteral("receiptCopies"), ui::ComboWidth::content);
//     ui::selectData(m_receiptPrinter, profile.receiptPrinter);   // emits nothing

#include <QComboBox>

namespace tandivo::ui {

enum class ComboWidth { full, content };

class ElidedComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

QComboBox *comboBox(const QString &objectName, ComboWidth width = ComboWidth::full,
                    QWidget *parent = nullptr);

// Shows the item whose data is `value`; none when no item has it. Emits nothing.
void selectData(QComboBox *box, const QVariant &value);

} // namespace tandivo::ui
