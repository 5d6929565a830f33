#pragma once

#include <sys/resource.h>

#include <csignal>

namespace TestSupport {

// Stands for a full disk in this process: files cannot grow past a few bytes (writes past
// the limit fail with EFBIG, as with "No space left on device", and SIGXFSZ is ignored so
// the process lives to report it). Both are restored when the scope ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    struct sigaction previousAction_ {};
};

}  // namespace TestSupport
