#pragma once

// The style sheets of the A4 document page: one base sheet under every
// template, then the template's own, whose rules win where they overlap.

#include <QLatin1String>
#include <QString>

namespace tandivo::documents {

enum class DocLayout { classic, modern, minimal, professional, notebook, statement };

// The layout named by the business's document template; compared exactly,
// any other value (capitals, empty) is classic.
DocLayout docLayoutOf(const QString &docTemplate);

// A4 with no page margin: the body keeps 8 mm inside every page's edge.
QLatin1String baseDocStyle();

QLatin1String docStyle(DocLayout layout);

} // namespace tandivo::documents
