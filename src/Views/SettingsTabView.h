#pragma once

#include <QWidget>

// The Settings tab: there is nothing to set yet.
class SettingsTabView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTabView(QWidget* parent = nullptr);
};
