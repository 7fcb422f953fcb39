#pragma once

// A row of filter chips. Exclusive: exactly one chip is on (the first added
// until another is chosen). Multiple: any number, none included.
//
//     m_status = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("statusChips"), this);
//     m_status->addChip(QStringLiteral("ALL"), tr("All"));
//     m_status->addChip(QStringLiteral("PAID"), tr("Paid"));
//     connect(m_status, &ui::FilterChips::changed, this, [this] { startDetached(reload()); });
//     const QString status = m_status->current();
//
// Each chip is named after the row and its value: "statusChips_PAID".

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace tandivo::ui {

class FilterChips : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { exclusive, multiple };

    FilterChips(Mode mode, const QString &objectName, QWidget *parent = nullptr);

    QPushButton *addChip(const QString &value, const QString &label);
    QPushButton *chip(const QString &value) const;

    // The values of the chips that are on, in the order the chips were added.
    QStringList selected() const;
    // The first value that is on; empty when none is.
    QString current() const;
    // Turns on exactly the chips of `values` (exclusive: the first known one). Emits nothing.
    void setSelected(const QStringList &values);

Q_SIGNALS:
    // The user changed which chips are on.
    void changed(const QStringList &selected);

private:
    void clicked();

    Mode m_mode;
    QButtonGroup *m_group;
    QHBoxLayout *m_row;
    QStringList m_values;
    QList<QPushButton *> m_chips;
    QStringList m_last;
};

} // namespace tandivo::ui
