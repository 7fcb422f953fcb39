/*
 * Keeps settings in a public map that a test can fill and inspect directly, behind the
 * platform::Preferences interface.
 */
#pragma once

#include "platform/preferences.h"

#include <QVariantMap>

namespace tandivo::test {

// Preferences in memory.
class MemoryPreferences final : public platform::Preferences
{
public:
    QVariantMap values;

    bool contains(const QString &key) const override { return values.contains(key); }
    QVariant value(const QString &key) const override { return values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
    void remove(const QString &key) override { values.remove(key); }
    // There is nothing to write out, so this cannot fail.
    bool sync() override { return true; }
};

} // namespace tandivo::test
