#pragma once

#include <QObject>

#include "Platform/Log/Logger.h"

// The application's life cycle: crash reporting and the launch report once launching has
// finished, a last log line when it ends.
class MainDelegate : public QObject {
    Q_OBJECT
public:
    explicit MainDelegate(QObject* parent = nullptr);

    Platform::Logger log() const;

    void applicationDidFinishLaunching();
    // Nothing is flushed or saved at exit.
    void applicationWillTerminate();
};
