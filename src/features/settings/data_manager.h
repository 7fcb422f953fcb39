#pragma once

// The settings tab "Data": import and export are done in the web app.

#include <QWidget>

namespace tandivo::settings {

class DataManager : public QWidget
{
    Q_OBJECT
public:
    explicit DataManager(QWidget *parent = nullptr);
};

} // namespace tandivo::settings
