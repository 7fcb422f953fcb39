#pragma once

// One of a few templates, each a row with a radio mark, its title and, small,
// what it looks like. Clicking anywhere on a row chooses it. A value that is
// none of the rows' keys (a template this version does not know) shows no
// mark and is kept as it is until another row is chosen.
//
//     auto *receipt = new TemplateChoice(QStringLiteral("receiptTemplate"), tr("Receipt template"),
//                                        tr("Style used for POS thermal receipts."), receiptTemplates());
//     receipt->setValue(held.receiptTemplate);   // emits nothing

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace tandivo::settings {

struct TemplateEntry
{
    QString key;
    QString description;
};

// The document templates and the receipt templates, in the order offered.
QList<TemplateEntry> documentTemplates();
QList<TemplateEntry> receiptTemplates();

class TemplateChoice : public QWidget
{
    Q_OBJECT
public:
    TemplateChoice(const QString &objectName, const QString &title, const QString &hint,
                   const QList<TemplateEntry> &entries, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &key);
    // The row of a key ("<objectName>_<key>"); nullptr when none.
    QRadioButton *row(const QString &key) const;

Q_SIGNALS:
    void changed();

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_rows;
    QString m_value;
};

} // namespace tandivo::settings
