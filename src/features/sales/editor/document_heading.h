#pragma once

// The heading of the editor's document: the title block (the shop's name,
// the document's label, "Draft") and, beside the customer, its facts
// ("Date", "Payment Terms", "Currency").
//
// Object names: "shopName", "docLabel", "date", "paymentTerms", "currency".

#include <QDate>
#include <QWidget>

class QLabel;

namespace tandivo::sales {

class DocumentTitle : public QWidget
{
    Q_OBJECT
public:
    DocumentTitle(const QString &type, QWidget *parent = nullptr);
    void setShopName(const QString &name);

private:
    QLabel *m_shopName;
};

class DocumentFacts : public QWidget
{
    Q_OBJECT
public:
    // `today`: the date shown, the local day of the scope's clock.
    DocumentFacts(const QString &type, QDate today, QWidget *parent = nullptr);
    void setCurrency(const QString &code);

private:
    QLabel *m_currency;
};

} // namespace tandivo::sales
