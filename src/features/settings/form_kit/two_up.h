#pragma once

// Two widgets side by side with a gap of 12, aligned at the top, while the
// width available is at least 560; one above the other when narrower.

#include <QWidget>

class QBoxLayout;

namespace tandivo::settings {

class TwoUp : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideBySideWidth = 560;

    TwoUp(QWidget *first, QWidget *second, QWidget *parent = nullptr);

    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_layout;
};

} // namespace tandivo::settings
