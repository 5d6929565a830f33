/*
 * Reads the command line, leading "--" options first and then a command with its arguments, and
 * hands each command a HostContext holding the streams, the --json flag, a confirmation handler
 * and the stop token. Only commands that act on the desktop open it, and it is saved after every
 * command, whether it succeeded, failed or was interrupted; a failed save turns the status into 2.
 * An unwritable standard output turns success into 1 at the end. Unless --yes answers yes,
 * confirmation goes to askUser with the desktop's lock released, and askOnTerminal waits on
 * standard input in a way that stop can cut short.
 */
#include "Shortcuts/ShortcutsHost.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <string>

#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Terminal/VisibleText.h"
#include "Shortcuts/DesktopSession.h"
#include "Shortcuts/HostCommands.h"

namespace Platform::Shortcuts {

namespace {

// Both bounds are inclusive; passing rest.size() as most leaves the count unbounded above.
void expectArguments(const QStringList& arguments, qsizetype least, qsizetype most,
                     const QString& command) {
    if (arguments.size() < least || arguments.size() > most)
        throw UsageError{
            QStringLiteral("wrong number of arguments for \"%1\" (see --help)").arg(command)};
}

void printUsageError(QTextStream& err, const QString& message) {
    printMessage(err, "trevalk-shortcuts: " + message);
}

// Waits until fd has something to read; false when stop is requested first.
bool waitForInput(int fd, std::stop_token stop) {
    // One eventfd per wait lets the stop callback wake poll; without it the function returns at
    // once, true unless stop was already requested.
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    if (wake < 0) return !stop.stop_requested();
    // A stop_callback whose token is already stopped runs at once, so the eventfd is readable and
    // poll returns immediately.
    std::stop_callback onStop(stop, [wake] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    });
    pollfd watched[] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
    }
    // When input and stop both arrived, stop wins and the wait reports false.
    const bool stopped = watched[1].revents != 0;
    ::close(wake);
    return !stopped;
}

}  // namespace

ShortcutsHost::ShortcutsHost(const IntentCatalog& catalog, QTextStream& out, QTextStream& err,
                             ConfirmationHandler askUser, std::stop_token stop)
    : catalog_(catalog),
      out_(out),
      err_(err),
      askUser_(std::move(askUser)),
      stop_(std::move(stop)) {}

QString ShortcutsHost::usage() {
    return QStringLiteral(
        "Usage: trevalk-shortcuts [--desktop FILE] [--json] [--yes] COMMAND ...\n"
        "\n"
        "Commands:\n"
        "  actions                         one line per action: identifier, a tab, title\n"
        "  describe ACTION                 its parameters: name, type, title, description,\n"
        "                                  default, offered values\n"
        "  summary ACTION [NAME=VALUE ...] the parameter summary for these values: the\n"
        "                                  sentence, then the further parameters\n"
        "  options ACTION PARAMETER        the options provider's sections and items (or an\n"
        "                                  enumeration's cases)\n"
        "  run ACTION [NAME=VALUE ...]     run one action and print its result\n"
        "  run-shortcut FILE               run a shortcut file and print each step's result\n"
        "  desktop show | desktop reset    print the simulated desktop as JSON / restore the\n"
        "                                  built-in one\n"
        "\n"
        "Options:\n"
        "  --desktop FILE  run against this desktop file and write it back after the command\n"
        "                  (default: $XDG_STATE_HOME/com.wexo.trevalk/desktop.json, made from\n"
        "                  the built-in desktop on first use)\n"
        "  --json          print results as JSON\n"
        "  --yes           answer confirmation requests with yes\n"
        "  --help          print this help\n"
        "\n"
        "ACTION is an identifier (WexoTvk_ListWindows) or a title (\"Get Windows (β)\").\n"
        "Values: texts as given; true/false; integers; enumerations by raw value; an\n"
        "interaction target by its identifier (.focussed, .systemwide or a bundle identifier);\n"
        "a named key by its key code or name; a window or menu item as the JSON that --json\n"
        "printed for it (inline or @FILE); a list by repeating the name or as a JSON array.\n"
        "\n"
        "Exit status: 0 when the action returned, 1 when it failed (its message on standard\n"
        "error) or standard output could not be written, 2 for usage errors and unreadable\n"
        "files, 130, 143 or 129 when SIGINT, SIGTERM or SIGHUP interrupted the run.\n");
}

int ShortcutsHost::execute(const QStringList& arguments) {
    QString desktopPath;
    bool json = false;
    bool yes = false;
    qsizetype next = 0;
    int status = usageFailed;
    try {
        // Options are read only before the command; a later argument starting with "--" belongs to
        // the command.
        for (; next < arguments.size() && arguments[next].startsWith("--"); ++next) {
            const QString& option = arguments[next];
            // --help returns before any desktop is made, whatever options came before it.
            if (option == "--help") {
                out_ << usage();
                out_.flush();
                return success;
            } else if (option == "--json") {
                json = true;
            } else if (option == "--yes") {
                yes = true;
            } else if (option == "--desktop" && next + 1 < arguments.size()) {
                desktopPath = arguments[++next];
            } else if (option.startsWith("--desktop=") && option.size() > 10) {
                desktopPath = option.mid(10);
            } else if (option == "--desktop" || option == "--desktop=") {
                throw UsageError{QStringLiteral("option \"--desktop\" needs a FILE")};
            } else {
                throw UsageError{QStringLiteral("unknown option \"%1\" (see --help)").arg(option)};
            }
        }
    } catch (const UsageError& error) {
        printUsageError(err_, error.message);
        err_.flush();
        return usageFailed;
    }
    // Options without a command print the usage to standard error with status 2.
    if (next >= arguments.size()) {
        err_ << usage();
        err_.flush();
        return usageFailed;
    }

    const QString command = arguments[next];
    const QStringList rest = arguments.mid(next + 1);
    DesktopSession desktop(desktopPath, stop_);
    // Nobody waits on a person: the run lets go of the desktop while the user answers.
    const ConfirmationHandler confirm =
        yes ? ConfirmationHandler([](const QString&) { return true; })
            : ConfirmationHandler([&](const QString& title) {
                  return desktop.askUnlocked([&] { return askUser_(title); });
              });
    const HostContext host{catalog_, out_, err_, json, confirm, stop_};
    // A shortcut counts every step, but stores the count together rather than per step.
    RunCountBatch counts;
    try {
        if (command == "actions") {
            expectArguments(rest, 0, 0, command);
            status = listActions(host);
        } else if (command == "describe") {
            expectArguments(rest, 1, 1, command);
            status = describeAction(host, host.action(rest[0]));
        } else if (command == "summary") {
            expectArguments(rest, 1, rest.size(), command);
            // The action is looked up before open, so an unknown action fails with status 2
            // without opening the desktop.
            const IntentDefinition& action = host.action(rest[0]);
            desktop.open();
            status = showSummary(host, action, rest.mid(1));
        } else if (command == "options") {
            expectArguments(rest, 2, 2, command);
            const IntentDefinition& action = host.action(rest[0]);
            desktop.open();
            status = showOptions(host, action, rest[1]);
        } else if (command == "run") {
            expectArguments(rest, 1, rest.size(), command);
            const IntentDefinition& action = host.action(rest[0]);
            desktop.open();
            status = runAction(host, action, rest.mid(1));
        } else if (command == "run-shortcut") {
            expectArguments(rest, 1, 1, command);
            desktop.open();
            status = runShortcutFile(host, rest[0]);
        } else if (command == "desktop" && rest == QStringList{"show"}) {
            host.print(desktop.show());
            status = success;
        } else if (command == "desktop" && rest == QStringList{"reset"}) {
            desktop.reset();
            status = success;
        } else if (command == "desktop") {
            throw UsageError{QStringLiteral("expected \"desktop show\" or \"desktop reset\"")};
        } else {
            throw UsageError{QStringLiteral("unknown command \"%1\" (see --help)").arg(command)};
        }
    } catch (const UsageError& error) {
        // Flushing first puts the error after the output the command already produced.
        out_.flush();
        printUsageError(err_, error.message);
        status = usageFailed;
    } catch (const Interrupted&) {
        // main replaces this status with 128 plus the signal's number when the watcher recorded
        // one.
        status = actionFailed;
    }
    // What the command changed stays, also when it failed part way or its output was cut short.
    try {
        desktop.save();
    } catch (const UsageError& error) {
        printUsageError(err_, error.message);
        status = usageFailed;
    }
    // The count is lost with the process: say so rather than drop it in silence.
    if (const auto unstored = counts.end()) printUsageError(err_, unstored->message());
    out_.flush();
    // main writes standard output unbuffered beneath the stream, so a failed write, such as to a
    // reader that went away, shows in this status.
    if (out_.status() != QTextStream::Ok) {
        printUsageError(err_, QStringLiteral("cannot write to standard output"));
        // Only success becomes 1; a usage error keeps its 2.
        if (status == success) status = actionFailed;
    }
    err_.flush();
    return status;
}

bool askOnTerminal(const QString& actionTitle, std::stop_token stop) {
    // Without a terminal the request is declined without a prompt, so piped input never answers
    // it.
    if (!isatty(STDIN_FILENO)) return false;
    // The prompt goes to standard error, which keeps it apart from the results main sends to
    // standard output.
    std::cerr << "\"" << visibleText(actionTitle).toStdString()
              << "\" asks for confirmation. Go on? [y/N] " << std::flush;
    if (!waitForInput(STDIN_FILENO, stop)) return false;
    std::string answer;
    // End of input or a read error declines.
    if (!std::getline(std::cin, answer)) return false;
    const QString text = QString::fromStdString(answer).trimmed().toLower();
    // " Yes " is trimmed and lowered to "yes" and accepted; "yep" or an empty line declines.
    return text == "y" || text == "yes";
}

}  // namespace Platform::Shortcuts
