#pragma once

#include "features/data_import/import_summary.h"

#include <QWidget>

namespace tandivo::data_import {

// What an import did: the headline with its icon, the notes that apply and
// the rows the service refused.
class ImportResultView : public QWidget
{
    Q_OBJECT
public:
    explicit ImportResultView(const ImportReport &report, QWidget *parent = nullptr);
};

} // namespace tandivo::data_import
