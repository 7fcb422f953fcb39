#pragma once

// The booking website editor's texts that follow what is typed or held.

#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::hotel::website_text {

// The four steps that point the hotel's own domain (trimmed) at the service.
QStringList dnsSteps(const QString &domain);
// "Your site: https://seaside.example.com"; none without a base domain or a name.
std::optional<QString> siteLine(const QString &name, const std::optional<QString> &baseDomain);
// "Add photo (3/12)".
QString addPhotoText(qsizetype photos);

} // namespace tandivo::hotel::website_text
