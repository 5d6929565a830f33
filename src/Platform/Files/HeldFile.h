#pragma once

#include <sys/types.h>

#include <QString>
#include <expected>
#include <utility>

namespace Platform {

// A new file that this process holds while it is at work on it: a lock (flock) on the file
// tells removeUnheld that its writer lives, so only the files of writers that were killed are
// removed. The lock goes when the object does, or with the process. On a file system without
// such locks the file goes unheld, and it is never removed.
class HeldFile {
public:
    // Creates path, which must not exist yet, for writing with mode, and holds it. The system's
    // errno when it can't: EEXIST when the name is taken, and also when a removal of unheld
    // files took the new file before it was held, so that the caller tries another name.
    static std::expected<HeldFile, int> create(const QString& path, mode_t mode);

    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&&) = delete;
    ~HeldFile();

    const QString& path() const { return path_; }
    // The descriptor to write through; -1 once closed.
    int fd() const { return written_; }
    // Closes the descriptor written through and keeps the hold; false with errno set when the
    // system reports a failed write on closing.
    bool closeWritten();

private:
    HeldFile(QString path, int written, int lock)
        : path_(std::move(path)), written_(written), lock_(lock) {}

    QString path_;
    int written_ = -1;
    int lock_ = -1;  // a second descriptor of the same open file, which holds the lock
};

// Removes the regular files directly in folder whose whole names match the regular expression
// namePattern and that no writer holds. Best effort: what can't be opened or removed stays.
void removeUnheld(const QString& folder, const QString& namePattern);

}  // namespace Platform
