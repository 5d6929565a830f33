#pragma once

#include <QString>
#include <optional>

namespace Platform {

// One sender's hold on a report file, so that senders in this process or another never post
// the same report: an exclusive lock on the open file, taken only while the file is still in
// the outbox. It ends with the claim, or with the process when that dies mid-send, which
// leaves the report to be sent again at the next start.
class ReportClaim {
public:
    // Nothing when another sender holds the file or it has left the outbox. A file that is no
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
