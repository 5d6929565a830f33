#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace HostTest {

// Runs the built trevalk-shortcuts as separate processes, in user folders of their own,
// against a desktop file in a temporary folder (reset to the built-in desktop first).
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with "--desktop <file>" and the arguments. childSetup, when given,
    // runs in the child before the program starts (to hand it other standard streams).
    QProcess& start(const QStringList& arguments, std::function<void()> childSetup = {});
    // Waits for it to end; false when it did not end in time.
    static bool finish(QProcess& process);

    QString desktopPath() const { return folder_.filePath("desktop.json"); }
    QJsonObject desktopJson() const;
    // The built-in desktop's Sketchbook: installed, not running; made to finish launching at
    // once, so that launching it costs no wait.
    static constexpr const char* sketchbook = "com.example.Sketchbook";
    void launchSketchbookAtOnce() const;
    bool isRunning(const QString& bundleIdentifier) const;

    QTemporaryDir folder_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace HostTest
