#pragma once

// The one table of how purchasing's payment methods travel and read: the
// code a bill payment, a settlement or a shipment payment sends, the word
// a deposit on an open order sends, and the label shown for either.
//
//     for (const PaymentMethod &m : paymentMethods) combo->addItem(m.label(), m.code());
//     row->setText(prettyMethod(stored));   // "bank" -> "Bank Transfer", "Mobile Money" as it is

#include <QString>
#include <QStringView>

#include <array>

namespace tandivo::purchasing {

struct PaymentMethod
{
    QStringView codeText;
    QStringView wordText; // empty: not offered for a deposit
    QStringView labelText;

    QString code() const { return codeText.toString(); }
    QString word() const { return wordText.toString(); }
    QString label() const { return labelText.toString(); }
};

// In the order a bill payment offers them.
inline constexpr std::array<PaymentMethod, 5> paymentMethods{{
    {u"cash", u"Cash", u"Cash"},
    {u"card", u"Card", u"Card"},
    {u"mobile_money", u"Mobile Money", u"Mobile Money"},
    {u"bank", u"Bank", u"Bank Transfer"},
    {u"cheque", u"", u"Cheque"},
}};

// The codes in the order a settlement across bills offers them.
inline constexpr std::array<QStringView, 5> settleMethodOrder{u"cash", u"bank", u"mobile_money", u"card", u"cheque"};

// The method of a code; none for any other text.
const PaymentMethod *paymentMethod(QStringView code);

// What a stored method reads as: a code's label, any other text unchanged.
QString prettyMethod(const QString &stored);

} // namespace tandivo::purchasing
