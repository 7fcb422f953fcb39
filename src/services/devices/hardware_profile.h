#pragma once

#include <QString>

#include <optional>

namespace tandivo::devices {

// This computer's device settings. They belong to the computer, not to the
// business or the user, and are never sent to the service. Values are kept as
// stored; the device routines tolerate odd ones.
struct HardwareProfile
{
    // 16 characters from a-z and 0-9 naming this computer; empty only in defaults().
    QString deviceId;
    // The printer for receipts; none means the automatic choice.
    std::optional<QString> receiptPrinter;
    // The printer for labels; none means automatic.
    std::optional<QString> labelPrinter;
    bool drawerEnabled = false;
    // The drawer connector pin: 2 or 5 (anything but 5 sends the pin-2 pulse).
    int drawerPin = 2;
    // When a sale opens the drawer: "cash", "every_sale" or "manual".
    QString drawerFires = QStringLiteral("cash");
    QString scannerPrefix;
    QString scannerSuffix;
    bool poleEnabled = false;
    QString polePort;
    int poleBaud = 9600;
    // "cd5220", "escposDisplay" or "plain".
    QString poleProtocol = QStringLiteral("cd5220");
    // Copies of each raw receipt (printed clamped to 1..5).
    int receiptCopies = 1;
    // "compact", "normal" or "large".
    QString posTileSize = QStringLiteral("normal");

    // The fields copyWith() may replace; a field left unset keeps its value, and a
    // clear flag empties that printer even when a name is given beside it.
    struct Changes
    {
        std::optional<QString> receiptPrinter;
        std::optional<QString> labelPrinter;
        std::optional<bool> drawerEnabled;
        std::optional<int> drawerPin;
        std::optional<QString> drawerFires;
        std::optional<QString> scannerPrefix;
        std::optional<QString> scannerSuffix;
        std::optional<bool> poleEnabled;
        std::optional<QString> polePort;
        std::optional<int> poleBaud;
        std::optional<QString> poleProtocol;
        std::optional<int> receiptCopies;
        std::optional<QString> posTileSize;
        bool clearReceiptPrinter = false;
        bool clearLabelPrinter = false;
    };

    // A new profile with the given fields replaced; deviceId never changes.
    HardwareProfile copyWith(const Changes &c) const;

    // Every default, with an empty deviceId: what a screen works with before
    // the store has loaded.
    static const HardwareProfile &defaults();

    bool operator==(const HardwareProfile &) const = default;
};

} // namespace tandivo::devices
