#pragma once

// The rows a search picker lists for what is typed: a pure function, shared
// by the picker field and the search sheet.
//
//     const QList<PickRow> rows = pickRows(items, field->text(), {.noneLabel = tr("None")});

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

// What the search sees of one item.
struct PickItem
{
    QString label;      // shown, and matched
    QString searchText; // matched, never shown (codes, barcodes, phone, e-mail)
    QString subtitle;   // second line of the row; none when empty
};

struct PickRow
{
    enum class Kind { none, item, create };

    Kind kind = Kind::item;
    qsizetype item = -1; // index into the items, for Kind::item
    QString title;
    QString subtitle;

    friend bool operator==(const PickRow &, const PickRow &) = default;
};

struct PickRowRules
{
    // When set, the list starts with a row that clears the choice.
    std::optional<QString> noneLabel;
    // When set, the list may end with a row that creates an item from the query.
    bool canCreate = false;
    // The create row's text; its first "%s" stands for the query.
    QString createLabel = defaultCreateLabel();

    static QString defaultCreateLabel();
};

// The query of a search: the typed text without surrounding white space.
QString pickQuery(const QString &text);

// The indexes of the items whose label or search text contains the query,
// case-insensitively, in the items' order; every item when the query is empty.
QList<qsizetype> matchingItems(const QList<PickItem> &items, const QString &query);

// The none row (when asked for), the matching items, then the create row when
// creating is allowed, the query is not empty and no match is named exactly
// the query (case-insensitively). Empty when nothing matches and there is no
// create row: the none row then does not show either.
QList<PickRow> pickRows(const QList<PickItem> &items, const QString &text, const PickRowRules &rules);

// `createLabel` with its first "%s" replaced by the query.
QString createRowText(const QString &createLabel, const QString &query);

} // namespace tandivo
