#include "Platform/CrashReporting/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <string>

#include "Platform/Threads/AlternateSignalStack.h"

namespace Platform {

namespace {

// Everything the handlers touch, prepared before any crash.
struct HandlerState {
    int folder = -1;
    char fileName[96] = {};
    std::string header;  // written once at install, then only read
    struct sigaction previous[std::size(fatalSignals)] = {};
    std::terminate_handler previousTerminate = nullptr;
    long long waitLimitMs = 0;
    std::atomic<pid_t> writer{0};  // the thread writing the crash file
    std::atomic<bool> written{false};
    std::atomic<void (*)()> writingHook{nullptr};
};
HandlerState state;
std::atomic<bool> installed{false};

// False when not all of it could be written (a full disk, a file-size limit).
bool writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t done = ::write(fd, text, length);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        text += done;
        length -= size_t(done);
    }
    return true;
}

bool writeText(int fd, const char* text) {
    return writeAll(fd, text, std::strlen(text));
}

bool writeNumber(int fd, long long value) {
    char digits[24];
    int at = sizeof(digits);
    const bool negative = value < 0;
    unsigned long long rest =
        negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative) digits[--at] = '-';
    return writeAll(fd, digits + at, sizeof(digits) - at);
}

long long monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1'000'000;
}

// Another thread crashed first: its file must be whole before this crash ends the process.
void awaitWriter() {
    const long long end = monotonicMs() + state.waitLimitMs;
    const timespec pause{0, 1'000'000};
    while (!state.written.load() && monotonicMs() < end) ::nanosleep(&pause, nullptr);
}

// Async-signal-safe: sigaction, open, write, unlink, clock_gettime, backtrace (preloaded), close.
void writeCrashFile(int signal, const char* cause, const char* exceptionType,
                    const char* exceptionText) {
    // Past a file-size limit a write would end the process by SIGXFSZ instead of by its own
    // crash; ignored, the write just fails.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    const int fd =
        ::openat(state.folder, state.fileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool started =
        writeAll(fd, state.header.data(), state.header.size()) && writeText(fd, "cause: ") &&
        writeText(fd, cause) && writeText(fd, "\nsignal: ") && writeNumber(fd, signal) &&
        writeText(fd, "\ntime: ") && writeNumber(fd, now.tv_sec) && writeText(fd, "\n");
    if (!started) {
        // Without its cause the file is no crash file: leave none behind.
        ::close(fd);
        ::unlinkat(state.folder, state.fileName, 0);
        return;
    }
    if (exceptionType) {
        writeText(fd, "exception-type: ");
        writeText(fd, exceptionType);
        writeText(fd, "\nexception-text: ");
        writeText(fd, exceptionText);
        writeText(fd, "\n");
    }
    if (const auto hook = state.writingHook.load()) hook();
    writeText(fd, "stack:\n");
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// One crash file per process, written by the first thread that crashes.
void recordCrash(int signal, const char* cause, const char* exceptionType = nullptr,
                 const char* exceptionText = nullptr) {
    const pid_t self = ::gettid();
    pid_t first = 0;
    if (!state.writer.compare_exchange_strong(first, self)) {
        // A crash inside this thread's own writing must not wait for itself.
        if (first != self) awaitWriter();
        return;
    }
    writeCrashFile(signal, cause, exceptionType, exceptionText);
    state.written = true;
}

void onSignal(int signal, siginfo_t*, void*) {
    for (size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i].number != signal) continue;
        recordCrash(signal, fatalSignals[i].name);
        // Hand the signal on: to the handler that was there before, else the default (death).
        struct sigaction next = state.previous[i];
        if (next.sa_handler == SIG_IGN) next.sa_handler = SIG_DFL;
        ::sigaction(signal, &next, nullptr);
        break;
    }
    ::raise(signal);
}

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Not a signal handler: reading the exception is allowed here.
void onTerminate() {
    std::string type = "unknown";
    std::string text;
    if (const std::type_info* info = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* name = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
        type = status == 0 && name ? name : info->name();
        std::free(name);
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& exception) {
            text = exception.what();
        } catch (...) {
        }
    } else {
        type = "std::terminate";
        text = "terminate called without an active exception";
    }
    type = oneLine(type);
    text = oneLine(text);
    recordCrash(SIGABRT, "uncaught exception", type.c_str(), text.c_str());
    if (state.previousTerminate) state.previousTerminate();
    std::abort();
}

std::string headerLine(const char* key, const QString& value) {
    return std::string(key) + ": " + oneLine(value.toStdString()) + "\n";
}

}  // namespace

bool installCrashHandlers(const QString& outboxPath, const ReportRelease& release,
                          std::chrono::milliseconds waitLimit) {
    if (installed.exchange(true)) return true;
    state.folder =
        ::open(QFile::encodeName(outboxPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state.folder < 0) {
        installed = false;
        return false;
    }
    const QByteArray name = QStringLiteral("%1-%2%3")
                                .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QChar('0'))
                                .arg(::getpid())
                                .arg(crashFileSuffix)
                                .toLocal8Bit();
    std::strncpy(state.fileName, name.constData(), sizeof(state.fileName) - 1);
    state.header = std::string(crashFileMagicLine) + "\n" +
                   headerLine("release", release.releaseName) + headerLine("dist", release.dist) +
                   headerLine("environment", release.environment);
    state.waitLimitMs = waitLimit.count();

    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // A stack overflow leaves no stack for the handler: give it one of its own. Threads the
    // program starts do the same for themselves.
    useAlternateSignalStack();

    // The handlers stay in place while a crash is written, so that a second crashing thread
    // reaches them and waits; each hands its signal on itself.
    for (size_t i = 0; i < std::size(fatalSignals); ++i) {
        struct sigaction action {};
        action.sa_sigaction = onSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(fatalSignals[i].number, &action, &state.previous[i]);
    }
    state.previousTerminate = std::set_terminate(onTerminate);
    return true;
}

void setCrashWritingHook(void (*hook)()) {
    state.writingHook = hook;
}

}  // namespace Platform
