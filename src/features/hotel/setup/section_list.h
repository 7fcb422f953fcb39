#pragma once

// The scrolling column a set-up section draws its rows into; each present()
// replaces what was drawn before.

#include <QScrollArea>

class QVBoxLayout;

namespace tandivo::hotel {

class SectionList : public QScrollArea
{
    Q_OBJECT
public:
    explicit SectionList(const QString &objectName, QWidget *parent = nullptr);

protected:
    // Takes away what was drawn (the widget whose button was pressed may be
    // among them: it goes once the event is over).
    void clear();
    // Adds a widget to the column, to be taken away by the next clear().
    void add(QWidget *widget, Qt::Alignment alignment = {});
    // Ends the column with the space left.
    void finish();
    QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
    QVBoxLayout *m_column;
};

} // namespace tandivo::hotel
