#pragma once

// The rows settings pages repeat, beside the layouts of rows.h: a switch that
// turns a feature of the page on, and a short field whose hint is its
// caption, for codes typed in place.
//
//     m_drawer = ui::switchRow(tr("This till has a cash drawer"), QStringLiteral("drawerEnabled"));
//     connect(m_drawer, &QCheckBox::clicked, this, [this](bool on) { save({.drawerEnabled = on}); });
//     m_prefix = ui::hintedField(tr("Prefix to ignore"), profile.scannerPrefix, QStringLiteral("prefix"));
//     section->add(ui::sideBySide({m_prefix, m_suffix}));

#include <QString>

class QCheckBox;
class QLineEdit;

namespace tandivo::ui {

QCheckBox *switchRow(const QString &text, const QString &objectName);
// The label is the field's hint, its accessible name and its tool tip.
QLineEdit *hintedField(const QString &label, const QString &text, const QString &objectName);

} // namespace tandivo::ui
