/*
 * Builds small containers around controls the caller has made. Each function creates a container
 * without a parent, and adding a control to its layout makes the control a child of that
 * container, to be deleted with it. The caller must therefore put the returned widget in a layout
 * or give it a parent.
 */
#include "shared/ui/rows.h"

#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::ui {

namespace {

// A bare widget that lays its children out in a row, 12 px apart.
std::pair<QWidget *, QHBoxLayout *> across()
{
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return {w, layout};
}

} // namespace

QWidget *labelled(const QString &label, QWidget *control, const QString &hint)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *caption = wrappedLabel(label, TextRole::caption, w);
    caption->setBuddy(control);
    layout->addWidget(caption);
    layout->addWidget(control);
    if (!hint.isEmpty()) {
        QLabel *h = wrappedLabel(hint, TextRole::helper, w);
        // Two lines and 4 px to spare: a line spacing of 15 allows 34 px. The font is measured
        // once, here.
        h->setMaximumHeight(2 * h->fontMetrics().lineSpacing() + 4);
        layout->addWidget(h);
    }
    return w;
}

QWidget *labelledRow(const QString &label, QWidget *control)
{
    auto [w, layout] = across();
    QLabel *caption = wrappedLabel(label, TextRole::body, w);
    caption->setBuddy(control);
    // Stretch 1 here against 0 for the control gives the label the spare width and leaves the
    // control at the right end.
    layout->addWidget(caption, 1);
    layout->addWidget(control);
    return w;
}

QWidget *besideNote(QPushButton *button, const QString &note)
{
    auto [w, layout] = across();
    layout->addWidget(button);
    layout->addWidget(wrappedLabel(note, TextRole::caption, w), 1);
    return w;
}

QWidget *sideBySide(const QList<QWidget *> &widgets)
{
    auto [w, layout] = across();
    // Tops aligned: a field that grows (its error line showing) leaves its
    // neighbours' captions and inputs where they were.
    for (QWidget *each : widgets)
        layout->addWidget(each, 1, Qt::AlignTop);
    return w;
}

QWidget *buttonRow(const QList<QPushButton *> &buttons, Qt::Alignment align)
{
    auto [w, layout] = across();
    // The stretch takes up the spare width: ahead of the buttons it pushes them right, after them
    // it keeps them left. An alignment without AlignRight, centre included, counts as left.
    if (align & Qt::AlignRight)
        layout->addStretch();
    for (QPushButton *b : buttons)
        layout->addWidget(b);
    if (!(align & Qt::AlignRight))
        layout->addStretch();
    return w;
}

} // namespace tandivo::ui
