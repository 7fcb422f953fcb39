/*
 * Builds a row of three exclusive mode buttons above a three-column grid of twelve keys, and turns
 * clicks on them into modeChosen and keyPressed. No typed text is kept here. Keys are found again
 * through the object names that keyName gives them, while mode buttons are found by their position
 * in m_modes. The owner drives the state back in through setMode and setLineSelected.
 */
#include "features/pos/order/keypad.h"

#include "shared/icons.h"
#include "shared/ui/buttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

constexpr int keyHeight = 40;

QString keyName(const QString &key)
{
    if (key == backKey)
        return QStringLiteral("keyBack");
    if (key == QLatin1String("."))
        return QStringLiteral("keyDot");
    return QStringLiteral("key") + key;
}

} // namespace

Keypad::Keypad(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keypad"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(6);

    auto *modes = new QHBoxLayout;
    modes->setSpacing(6);
    const struct
    {
        KeypadMode mode;
        const char *name;
        // The entries must stand in KeypadMode order, because setMode and modeButton use the
        // enum's value as the index into m_modes.
        QString label;
    } modeList[] = {{KeypadMode::qty, "modeQty", tr("Qty")},
                    {KeypadMode::discount, "modeDiscount", tr("% Disc")},
                    {KeypadMode::price, "modePrice", tr("Price")}};
    for (const auto &m : modeList) {
        QPushButton *b = ui::button(ui::ButtonRole::chip, QString::fromLatin1(m.name), m.label, this);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        // Copied so that the lambda owns its value; modeList is gone once the constructor returns.
        const KeypadMode mode = m.mode;
        connect(b, &QPushButton::clicked, this, [this, mode] { Q_EMIT modeChosen(mode); });
        modes->addWidget(b, 1);
        m_modes.push_back(b);
    }
    column->addLayout(modes);

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    const QString keys[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                            QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                            QStringLiteral("."), QStringLiteral("0"), backKey};
    for (int i = 0; i < 12; ++i) {
        const QString k = keys[i];
        QPushButton *b =
            k == backKey ? ui::button(ui::ButtonRole::outlined, keyName(k), QString(), this, Glyph::backspace)
                         : ui::button(ui::ButtonRole::outlined, keyName(k), k, this);
        if (k == backKey)
            b->setToolTip(tr("Back"));
        b->setFixedHeight(keyHeight);
        // Tab can reach a key but a click does not move the focus to it, so tapping leaves the
        // focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, k] { Q_EMIT keyPressed(k); });
        // Row and column follow from the index: i = 9, the ".", lands in row 3, column 0.
        grid->addWidget(b, i / 3, i % 3);
        m_keys.push_back(b);
    }
    column->addLayout(grid);
    setMode(KeypadMode::qty);
    setLineSelected(false);
}

void Keypad::setMode(KeypadMode mode)
{
    // setChecked does not emit clicked, so setting the mode from outside sends no modeChosen back.
    m_modes.at(int(mode))->setChecked(true);
}

void Keypad::setLineSelected(bool selected)
{
    for (QPushButton *k : std::as_const(m_keys))
        k->setEnabled(selected);
}

QPushButton *Keypad::key(const QString &key) const
{
    // A key that was never built matches no name and gives nullptr, so callers must allow for
    // that.
    for (QPushButton *k : m_keys) {
        if (k->objectName() == keyName(key))
            return k;
    }
    return nullptr;
}

QPushButton *Keypad::modeButton(KeypadMode mode) const
{
    return m_modes.at(int(mode));
}

} // namespace tandivo::pos
