/*
 * Checks how the host reads the files named on its command line: the desktop file, parameter
 * values given as "@path", and shortcut files. Every test starts from a reset desktop and builds
 * its inputs in the fixture's temporary folder, such as a named pipe, sparse files of a chosen
 * size, or a JSON fragment. It then runs the host in-process and expects exit status 2 with an
 * error that names the file and gives the reason. One test also checks that inline JSON and a file
 * holding the same bytes fail with the same parser reason.
 */
#include <sys/stat.h>

#include "HostFixture.h"
#include "Platform/Simulated/Desktop.h"
#include "Shortcuts/ValueForms.h"

using HostTest::HostFixture;

namespace {

class InputFiles : public HostFixture {
protected:
    // Each test begins with a fresh desktop file; ASSERT stops the test at once if the reset
    // fails.
    void SetUp() override { ASSERT_EQ(run({"desktop", "reset"}).status, 0); }

    QString fifo() {
        const QString path = folder_.filePath("fifo");
        // A named pipe with owner read and write permissions; opening it for reading would block
        // until a writer appears, so the host has to reject it as not a regular file.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    // A file of zero bytes of this size (sparse, so quick to make).
    QString sized(const QString& name, qint64 size) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing an empty file extends it without writing data, so the file holds only zero
        // bytes.
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }
};

}  // namespace

TEST_F(InputFiles, WhatIsNoRegularFileIsAUsageErrorNamingIt) {
    const QString pipe = fifo();
    // Covers each place a file is read (desktop option, "@" parameter value, shortcut path) with a
    // pipe, a device and, for the shortcut, a folder.
    const QStringList commands[] = {
        {"--no-desktop", "--desktop", pipe, "desktop", "show"},
        {"--no-desktop", "--desktop", "/dev/zero", "run", "WexoToy_Activate", "bundleIdentifier=x"},
        {"run", "WexoToy_PickBaskets", "baskets=@" + pipe},
        {"run", "WexoToy_PickBaskets", "baskets=@/dev/zero"},
        {"run-shortcut", pipe},
        {"run-shortcut", folder_.path()},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.startsWith("trevalk-shortcuts: ")) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains("not a regular file")) << outcome.err.toStdString();
        // "baskets=@" is 9 characters, so mid(9) is the path; with "--desktop" the path sits at
        // index 2, after "--no-desktop" and "--desktop"; otherwise the path is the last argument.
        const QString named = arguments.last().startsWith("baskets=@") ? arguments.last().mid(9)
                              : arguments.contains("--desktop")        ? arguments[2]
                                                                       : arguments.last();
        EXPECT_TRUE(outcome.err.contains(named)) << outcome.err.toStdString();
    }
}

TEST_F(InputFiles, FilesAreReadUpToTheirLimit) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const qint64 valueLimit = Platform::Shortcuts::maxInputFileBytes;
    const qint64 desktopLimit = Platform::Simulated::Desktop::maxFileBytes;
    // Pinned because the expected messages below spell these limits as "16 MiB" and "64 MiB".
    EXPECT_EQ(valueLimit, 16 * 1024 * 1024);
    EXPECT_EQ(desktopLimit, 64 * 1024 * 1024);
    // A file of exactly the limit is read and then fails to parse, since zero bytes are not JSON;
    // one byte more is refused by size. For the desktop at its limit only the file-name prefix is
    // checked.
    const Case cases[] = {
        // At the limit the file is read (and then found not to be JSON).
        {{"run", "WexoToy_PickBaskets", "baskets=@" + sized("at.json", valueLimit)},
         "is not valid JSON"},
        {{"run", "WexoToy_PickBaskets", "baskets=@" + sized("past.json", valueLimit + 1)},
         "past.json: larger than 16 MiB"},
        {{"run-shortcut", sized("at.shortcut.json", valueLimit)}, "is not valid JSON"},
        {{"run-shortcut", sized("past.shortcut.json", valueLimit + 1)},
         "past.shortcut.json: larger than 16 MiB"},
        {{"--no-desktop", "--desktop", sized("at-desktop.json", desktopLimit), "desktop", "show"},
         "at-desktop.json: "},
        {{"--no-desktop", "--desktop", sized("past-desktop.json", desktopLimit + 1), "desktop",
          "show"},
         "past-desktop.json: cannot be read: larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
        // Cases at the limit must not mention size at all.
        EXPECT_FALSE(outcome.err.contains("larger than") && !QString(c.message).contains("larger"))
            << outcome.err.toStdString();
    }
}

TEST_F(InputFiles, InlineJsonThatDoesNotParseGivesTheSameReasonAsAFile) {
    struct Case {
        QString parameter;
        QByteArray json;
        QString reason;
    };
    // Offsets come from the JSON parser; 1100 opening brackets go past its nesting depth, which is
    // reported at offset 1025.
    const Case cases[] = {
        {"baskets", "{nope", ": unterminated object at offset 2"},
        {"baskets", "[{\"type\": \"Basket\"} 1]", ": missing value separator at offset 21"},
        {"baskets", QByteArray(1100, '['), ": too deeply nested document at offset 1025"},
        {"shop", "{\"id\": }", ": object is missing after a comma at offset 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.left(30).toStdString());
        // "shop" belongs to WexoToy_FillBasket; the "baskets" cases go to WexoToy_PickBaskets.
        const QString action = c.parameter == "shop" ? "WexoToy_FillBasket" : "WexoToy_PickBaskets";
        const QString file = writeFile("value.json", c.json);
        const auto fromFile = run({"run", action, c.parameter + "=@" + file});
        // The same bytes are passed inline after "=", decoded as UTF-8.
        const auto inline_ = run({"run", action, c.parameter + "=" + QString::fromUtf8(c.json)});
        EXPECT_EQ(fromFile.status, 2);
        EXPECT_EQ(inline_.status, 2);
        const QString prefix =
            QStringLiteral("trevalk-shortcuts: %1: parameter \"%2\": ").arg(action, c.parameter);
        // The two messages differ only in naming the source: the file path, or "the value".
        EXPECT_EQ(fromFile.err.toStdString(),
                  (prefix + file + " is not valid JSON" + c.reason + "\n").toStdString());
        EXPECT_EQ(inline_.err.toStdString(),
                  (prefix + "the value is not valid JSON" + c.reason + "\n").toStdString());
    }
}
