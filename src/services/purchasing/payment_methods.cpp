/*
 * Looks codes up by exact, case-sensitive match; the pointer given out is into the constant table,
 * so nobody frees it.
 */
#include "services/purchasing/payment_methods.h"

namespace tandivo::purchasing {

const PaymentMethod *paymentMethod(QStringView code)
{
    for (const PaymentMethod &m : paymentMethods) {
        if (m.codeText == code)
            return &m;
    }
    return nullptr;
}

QString prettyMethod(const QString &stored)
{
    const PaymentMethod *m = paymentMethod(stored);
    return m ? m->label() : stored;
}

} // namespace tandivo::purchasing
