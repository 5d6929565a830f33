/*
 * Checks that a DefaultsProperty keeps a QObject's callback in step with one key of a
 * JSON-file-backed Defaults suite. The callback runs once at bind time with the current value,
 * then once for each change to that key. It stops when the object is destroyed, and it follows
 * writes that another suite makes to the same file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "App/DefaultsKeys.h"
#include "App/DefaultsProperty.h"

namespace {

// The defaults false and 0 are the first values each binding reports.
const Platform::DefaultsKey<bool> flag{"3d44bdf0", false};
const Platform::DefaultsKey<qint64> count{"562f48bf", 0};

class DefaultsPropertyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("defaults.json"); }
};

TEST_F(DefaultsPropertyTest, KeepsAWidgetInStepWithItsKey) {
    Platform::Defaults suite(path());
    Wexo::DefaultsProperty<bool> granted(flag, suite);
    auto widget = std::make_unique<QObject>();
    std::vector<bool> shown;
    granted.bind(widget.get(), [&](const bool& value) { shown.push_back(value); });
    EXPECT_EQ(shown, std::vector<bool>{false});

    granted.set(true);
    suite.set(count, qint64(3));  // another key: nothing to show
    suite.set(flag, false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));

    // Destroying the widget ends its binding, while the property still writes and reads the key.
    widget.reset();
    granted.set(true);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(granted.get());
}

TEST_F(DefaultsPropertyTest, FollowsWritesOfAnotherProcess) {
    Platform::Defaults suite(path());
    Platform::Defaults otherProcess(path());
    Wexo::DefaultsProperty<qint64> calls(count, suite);
    QObject widget;
    std::vector<qint64> shown;
    calls.bind(&widget, [&](const qint64& value) { shown.push_back(value); });

    otherProcess.set(count, qint64(41));
    otherProcess.set(count, qint64(42));
    // The suite notices the file's new contents on its next look and announces the change.
    EXPECT_EQ(calls.get(), 42);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (std::vector<qint64>{0, 42}));
}

}  // namespace
