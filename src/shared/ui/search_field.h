#pragma once

// A search box that asks for a search once typing pauses. Enter searches at
// once; clearing the box drops a pending search (and, when a search for
// something was made, asks at once for the search of nothing).
//
//     m_search = new ui::SearchField(QStringLiteral("salesSearch"), this);
//     m_search->setDebounce(std::chrono::milliseconds(350));
//     connect(m_search, &ui::SearchField::searchRequested, this,
//             [this](const QString &query) { startDetached(reload(query)); });
//
// Pair it with numbered loads (ui::loadRecords or ui::LoadSequence) so that a
// slow answer to an older query never replaces the newer one.

#include <QLineEdit>

#include <chrono>

class QTimer;

namespace tandivo::ui {

class SearchField : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDebounce{350};

    explicit SearchField(const QString &objectName = QStringLiteral("search"), QWidget *parent = nullptr);

    void setDebounce(std::chrono::milliseconds interval);
    std::chrono::milliseconds debounce() const;
    // The trimmed text.
    QString query() const;
    // A search is waiting for typing to pause.
    bool isPending() const;

Q_SIGNALS:
    void searchRequested(const QString &query);

private:
    void typed();
    void request();

    QTimer *m_timer;
    QString m_last;
};

} // namespace tandivo::ui
