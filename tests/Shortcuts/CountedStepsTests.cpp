#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "ProgramFixture.h"

namespace {

// Counts the times a file in a folder is replaced (renamed into place) while it is watched.
class ReplacementCounter {
public:
    explicit ReplacementCounter(const QString& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        QDir().mkpath(folder);
        // Moves out too: the kernel merges an event with an identical one just before it.
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                            IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplacementCounter() { ::close(fd_); }
    int replacements(const char* name) const {
        int count = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 &&
                    qstrcmp(event->name, name) == 0)
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int fd_;
};

class CountedSteps : public HostTest::ProgramFixture {
protected:
    qint64 storedCount() const {
        QFile file(folder_.filePath("CONFIG/com.wexo.trevalk/defaults.json"));
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return QJsonDocument::fromJson(file.readAll())["562f48bf"].toInteger();
    }
};

// Every step of a shortcut counts, but the steps do not each write the defaults file: the count
// is stored when the run ends and at most once a second before.
TEST_F(CountedSteps, AShortcutStoresTheCountOfAllItsStepsTogether) {
    QProcess& list = start({"--json", "run", "WexoTvk_ListWindows", "it=com.example.Postbox"});
    ASSERT_TRUE(finish(list));
    ASSERT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    const QJsonArray windows = QJsonDocument::fromJson(list.readAllStandardOutput()).array();
    constexpr int steps = 40;
    QJsonArray shortcut;
    for (int i = 0; i < steps; ++i)
        shortcut.append(QJsonObject{{"action", "WexoTvk_FilterWindowsList"},
                                    {"parameters", QJsonObject{{"windows", windows}}}});
    QFile file(folder_.filePath("steps.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"steps", shortcut}}).toJson());
    file.close();

    const qint64 before = storedCount();
    const ReplacementCounter defaults(folder_.filePath("CONFIG/com.wexo.trevalk"));
    QElapsedTimer elapsed;
    elapsed.start();
    QProcess& run = start({"run-shortcut", file.fileName()});
    ASSERT_TRUE(finish(run));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(storedCount(), before + steps);
    // Once at the end, and once a second while a run goes on (a loaded machine may be slow).
    EXPECT_LE(defaults.replacements("defaults.json"), 1 + elapsed.elapsed() / 1000);
}

}  // namespace
