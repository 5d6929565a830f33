/*
 * Lowers the process's soft file-size limit for one scope and ignores SIGXFSZ meanwhile, then
 * restores both when the scope ends.
 */
#include "support/FileSizeLimit.h"

namespace TestSupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previousAction_);
    ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
    // The limit keeps the previous hard limit, so the destructor can raise the soft limit back.
    rlimit limited = previousLimit_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace TestSupport
