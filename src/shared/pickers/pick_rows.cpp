/*
 * Turns typed text into the rows of a picker. The text is trimmed to a query, the query selects
 * item indexes, and each index travels in its row, so that a picked row leads back to its item
 * whatever rows stand before it.
 */
#include "shared/pickers/pick_rows.h"

namespace tandivo {

QString PickRowRules::defaultCreateLabel()
{
    return QStringLiteral("Add \"%s\"");
}

QString pickQuery(const QString &text)
{
    return text.trimmed();
}

QList<qsizetype> matchingItems(const QList<PickItem> &items, const QString &query)
{
    QList<qsizetype> out;
    out.reserve(items.size());
    // Compared without a lower-cased copy of each item: tens of thousands
    // of customers are searched on every key.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PickItem &item = items.at(i);
        if (query.isEmpty() || item.label.contains(query, Qt::CaseInsensitive) ||
            item.searchText.contains(query, Qt::CaseInsensitive))
            out.append(i);
    }
    return out;
}

QList<PickRow> pickRows(const QList<PickItem> &items, const QString &text, const PickRowRules &rules)
{
    const QString query = pickQuery(text);
    const QList<qsizetype> matches = matchingItems(items, query);
    bool exact = false;
    QList<PickRow> rows;
    rows.reserve(matches.size() + 2);
    if (rules.noneLabel)
        rows.append(PickRow{PickRow::Kind::none, -1, *rules.noneLabel, QString()});
    for (qsizetype i : matches) {
        const PickItem &item = items.at(i);
        // An item named exactly like the query also contains it, so looking at the matches is
        // enough. A hit in searchText alone does not count as exact.
        exact = exact || item.label.compare(query, Qt::CaseInsensitive) == 0;
        rows.append(PickRow{PickRow::Kind::item, i, item.label, item.subtitle});
    }
    const bool create = rules.canCreate && !query.isEmpty() && !exact;
    if (matches.isEmpty() && !create)
        return {};
    if (create)
        rows.append(PickRow{PickRow::Kind::create, -1, createRowText(rules.createLabel, query), QString()});
    return rows;
}

QString createRowText(const QString &createLabel, const QString &query)
{
    QString out = createLabel;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    // Only this one place is replaced: 'Add "%s"' with the query 5%s gives 'Add "5%s"', the typed
    // %s staying as it is.
    if (at >= 0)
        out.replace(at, 2, query);
    return out;
}

} // namespace tandivo
