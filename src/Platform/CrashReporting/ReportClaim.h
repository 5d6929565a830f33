#pragma once

#include <QString>
#include <optional>

namespace Platform {

// One process's hold on a file of the outbox (a report being sent, a crash file being turned
// into a report), so that two clients on the outbox never do the same work twice: an exclusive
// lock on the open file, taken only while the file is still in the outbox. It ends with the
// claim, or with the process when that dies mid-send, which leaves the report to be sent again
// at the next start.
class ReportClaim {
public:
    // Nothing when another holds the file or it has left the outbox. A file that is no
    // regular file, or cannot be opened, is handed over unlocked: reading it says what is wrong.
    static std::optional<ReportClaim> take(const QString& path);

    ReportClaim(ReportClaim&& other) noexcept;
    ReportClaim& operator=(ReportClaim&& other) noexcept;
    ~ReportClaim();

private:
    explicit ReportClaim(int fd) : fd_(fd) {}
    void release();

    int fd_;
};

}  // namespace Platform
