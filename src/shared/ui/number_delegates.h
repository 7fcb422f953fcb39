#pragma once

// Cell delegates that write numbers the house way, whatever the machine's
// locale: money with grouping and two decimals ("1,234.50", or "GHS 1,234.50"
// with a currency), quantities as qtyText ("3", "1.5", "0.125").
// The record list view sets them on its money and quantity columns.

#include <QStyledItemDelegate>

namespace tandivo::ui {

class MoneyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MoneyDelegate(QObject *parent = nullptr);
    // The currency code written before every amount; empty writes none.
    void setCurrency(const QString &code) { m_currency = code; }
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    QString m_currency;
};

class QuantityDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace tandivo::ui
