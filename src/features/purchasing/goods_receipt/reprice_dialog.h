#pragma once

// "Prices for <product>": after a receipt moved a product's cost, each
// price tier it is priced in, what it sold for with the markup it earned,
// and a field starting at the price that keeps that markup over the new
// cost (or at the price chosen before); the markup over the new cost
// follows what is typed. "Use these" keeps the tiers whose price reads
// above 0. Nothing is sent: the prices go with the receipt.
//
// Object names: "repriceDialog", "repriceNote", "tierRow", "tierWas",
// "tierPrice", "tierMarkup" (one a tier), "repriceFoot", "cancelReprice",
// "useTierPrices".

#include "services/purchasing/repricing.h"
#include "shared/ui/dialog_frame.h"

class QLabel;
class QLineEdit;

namespace tandivo::purchasing {

class RepriceDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    RepriceDialog(QWidget *parent, const QString &productName, Repricing repricing, const QString &currency);

    // The tiers kept, in tier order.
    QList<std::pair<QString, double>> chosen() const;

private:
    // One tier: its name, what it sold for and earned, its price field and the live markup.
    QWidget *tierRow(int tier, QWidget *parent, const QString &currency);
    // The tiers one under the other, scrolling past 300 pixels.
    QWidget *tierList(const QString &currency);
    void showMarkup(int tier);

    Repricing m_repricing;
    QList<QLineEdit *> m_prices;
    QList<QLabel *> m_markups;
};

} // namespace tandivo::purchasing
