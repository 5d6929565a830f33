#include "Platform/CrashReporting/ReportClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <utility>

namespace Platform {

std::optional<ReportClaim> ReportClaim::take(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a FIFO in the outbox does not hold the round up.
    ReportClaim claim(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (claim.fd_ < 0) {
        if (errno == ENOENT) return std::nullopt;  // done meanwhile by another
        return claim;
    }
    struct stat held {};
    if (::fstat(claim.fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
        claim.release();
        return claim;
    }
    // A file system without locks lets the report go out unclaimed.
    if (::flock(claim.fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return std::nullopt;
    // Another may have removed or set the file aside between the open and the lock.
    struct stat now {};
    if (::stat(name.constData(), &now) != 0 || now.st_dev != held.st_dev ||
        now.st_ino != held.st_ino)
        return std::nullopt;
    return claim;
}

ReportClaim::ReportClaim(ReportClaim&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReportClaim& ReportClaim::operator=(ReportClaim&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReportClaim::~ReportClaim() {
    release();
}

void ReportClaim::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace Platform
