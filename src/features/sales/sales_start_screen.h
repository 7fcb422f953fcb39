#pragma once

// The Sales page until the sales list takes its place: a button for each
// kind of new document. Object names: "salesNewDocument" (invoice),
// "salesNewQuotation", "salesNewLayby".

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::sales {

class SalesStartScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalesStartScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    void open(const QString &type);

    AppScope &m_scope;
};

} // namespace tandivo::sales
