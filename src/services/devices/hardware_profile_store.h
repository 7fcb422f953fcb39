#pragma once

#include "services/devices/hardware_profile.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <optional>

namespace tandivo::platform {
class Preferences;
}

namespace tandivo::devices {

// Holds this computer's device profile, stored in the preference store under
// keys beginning "hw.". The device routines read it through Devices at each
// use, so a saved change takes effect at the next one.
class HardwareProfileStore : public QObject
{
    Q_OBJECT

public:
    // The store keeps a reference to `preferences`, which must outlive it.
    explicit HardwareProfileStore(platform::Preferences &preferences, QObject *parent = nullptr);

    // None until load() has finished.
    const std::optional<HardwareProfile> &profile() const { return m_profile; }

    // Reads every key (defaults for absent ones); a missing or empty device id
    // is generated and stored at once. Errors of the preference store reach the caller.
    QCoro::Task<> load();

    // Writes every key, then publishes the profile. When writing fails the error
    // reaches the caller and the previous profile stays.
    QCoro::Task<> save(HardwareProfile profile);

    // 16 characters drawn uniformly from a-z and 0-9 with the system's secure source.
    static QString newDeviceId();

Q_SIGNALS:
    void profileChanged();

private:
    void commit();
    void publish(const HardwareProfile &profile);

    platform::Preferences &m_preferences;
    std::optional<HardwareProfile> m_profile;
};

} // namespace tandivo::devices
