/*
 * Runs the built program as child processes for tests and reads or edits the desktop file between
 * runs. SetUp skips the test when the binary is missing and otherwise resets the desktop by
 * running the program. start sets the child's XDG folders inside the temporary folder and keeps
 * ownership of the QProcess in processes_. The returned reference stays valid until TearDown,
 * which kills any child still running. desktopJson, launchSketchbookAtOnce and isRunning act
 * directly on the file, so they belong between runs.
 */
#include "ProgramFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace HostTest {

namespace {
// The path is fixed at build time through the TREVALK_BINARY_DIR macro.
const QString program = QStringLiteral(TREVALK_BINARY_DIR "/bin/trevalk-shortcuts");
}  // namespace

void ProgramFixture::SetUp() {
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "trevalk-shortcuts is not built: " << qPrintable(program);
    QProcess& reset = start({"desktop", "reset"});
    ASSERT_TRUE(finish(reset));
    ASSERT_EQ(reset.exitCode(), 0) << reset.readAllStandardError().toStdString();
}

void ProgramFixture::TearDown() {
    for (auto& process : processes_) {
        if (process->state() == QProcess::NotRunning) continue;
        process->kill();
        // Waits up to 5 seconds after the kill so no child is left running.
        process->waitForFinished(5000);
    }
}

QProcess& ProgramFixture::start(const QStringList& arguments, std::function<void()> childSetup) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME and XDG_CACHE_HOME into the temporary
    // folder.
    for (const char* name : {"CONFIG", "STATE", "DATA", "CACHE"})
        environment.insert(QString("XDG_%1_HOME").arg(name), folder_.filePath(name));
    environment.remove("TREVALK_LOG");
    process->setProcessEnvironment(environment);
    // The modifier runs in the child after the fork and before the program is executed.
    if (childSetup) process->setChildProcessModifier(std::move(childSetup));
    process->start(program, QStringList{"--desktop", desktopPath()} + arguments);
    EXPECT_TRUE(process->waitForStarted(10000));
    // Holding each QProcess through unique_ptr keeps the returned reference valid as the vector
    // grows.
    processes_.push_back(std::move(process));
    return *processes_.back();
}

bool ProgramFixture::finish(QProcess& process) {
    // A crash or a kill by signal also gives false, since the exit status is not NormalExit.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
}

QJsonObject ProgramFixture::desktopJson() const {
    QFile file(desktopPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace HostTest

namespace HostTest {

void ProgramFixture::launchSketchbookAtOnce() const {
    QJsonObject desktop = desktopJson();
    QJsonArray applications = desktop["applications"].toArray();
    for (auto entry : applications) {
        QJsonObject application = entry.toObject();
        if (application["bundleIdentifier"] != sketchbook) continue;
        // Fails if Sketchbook is already running, since its launch time would then have no effect.
        ASSERT_FALSE(application["running"].toBool());
        application["launchSeconds"] = 0;
        // entry refers into the array, so this assignment writes the changed object back.
        entry = application;
    }
    desktop["applications"] = applications;
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is truncated and rewritten in place, so no program should be running at the time.
    file.write(QJsonDocument(desktop).toJson());
}

bool ProgramFixture::isRunning(const QString& bundleIdentifier) const {
    for (const QJsonValue& application : desktopJson()["applications"].toArray())
        if (application["bundleIdentifier"] == bundleIdentifier)
            return application["running"].toBool();
    // An identifier not on the desktop counts as not running.
    return false;
}

}  // namespace HostTest
