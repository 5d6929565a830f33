/*
 * Builds the feedback mail. The system information comes from the os-release file's NAME and
 * VERSION_ID, or from the kernel when no name is found. It is joined once with the application's
 * name and version. Subject and body then go into a mailto link, which is opened with the referral
 * tag.
 */
#include "App/FeedbackMail.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include "App/BuildSettings.h"
#include "App/OpenURL.h"
#include "Core/Services/WexoApp.h"

namespace {

// Returns the value of the first KEY=value line whose key equals field exactly, with surrounding
// spaces removed. Comment lines never match, because the key must start the line. A missing field
// gives empty text. Example: NAME="Debian GNU/Linux" gives Debian GNU/Linux.
QString osReleaseField(const QString& osRelease, const QString& field) {
    static const QRegularExpression line(R"(^\s*([A-Z0-9_]+)\s*=\s*(.*?)\s*$)",
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(osRelease); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) != field) continue;
        QString value = match.captured(2);
        // One pair of quotes is stripped only when both ends hold the same quote mark, so a value
        // like "abc keeps its lone quote.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Major, minor and patch in decimal, missing parts as 0: "12" -> "12.0.0", "22.04" -> "22.4.0".
QString threePartVersion(const QString& version) {
    // Takes at most the first three digit runs anywhere in the text, so "22.04 LTS" gives 22.4.0.
    // toULongLong drops leading zeros (04 becomes 4), and a run too long for 64 bits becomes 0.
    static const QRegularExpression number(R"(\d+)");
    QStringList parts;
    for (auto it = number.globalMatch(version); it.hasNext() && parts.size() < 3;)
        parts << QString::number(it.next().captured(0).toULongLong());
    while (parts.size() < 3) parts << "0";
    return parts.join('.');
}

QString readOsRelease() {
    // /etc/os-release is tried first, and the second path only when the first cannot be opened; if
    // neither opens, the text is empty.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return {};
}

}  // namespace

QString systemNameAndVersion(const QString& osRelease) {
    QString name = osReleaseField(osRelease, "NAME");
    QString version = osReleaseField(osRelease, "VERSION_ID");
    // An empty NAME, whether missing or because the text is empty, replaces both name and version
    // with the kernel's. The version therefore always comes from the same source as the name, e.g.
    // kernel "linux" 6.1.0-13 gives "Linux 6.1.0".
    if (name.isEmpty()) {
        // No os-release: name the kernel instead.
        name = QSysInfo::kernelType();
        version = QSysInfo::kernelVersion();
        if (!name.isEmpty()) name[0] = name[0].toUpper();
    }
    return name + " " + threePartVersion(version);
}

const QString& systemInfo() {
    // Computed at the first call and kept for the process, so later changes to the system file are
    // not seen.
    static const QString value = (Wexo::App::name() + " " + Wexo::App::version() + "\n" +
                                  systemNameAndVersion(readOsRelease()))
                                     .trimmed();
    return value;
}

QString feedbackMailURL(const QString& address, const QString& subject, const QString& body) {
    // StrictMode makes an address with characters not allowed in a URL invalid; that gives empty
    // text, which openFeedbackMail treats as nothing to open.
    const QUrl mail("mailto:" + address, QUrl::StrictMode);
    if (address.isEmpty() || !mail.isValid()) return {};
    // Subject and body are percent-encoded as query items, so the body's line breaks and arrows
    // survive in the link.
    return appendingQueryItems(mail, {{"subject", subject}, {"body", body}})
        .toString(QUrl::FullyEncoded);
}

QString feedbackMailSubject() {
    return Wexo::App::name() + " feedback";
}

QString feedbackMailBody() {
    // The leading blank lines leave room for the user's own text above the system block.
    return "\n\n\n------\n" + systemInfo() + "\n\n↑↑↑ Please leave this part in, thanks!\n------";
}

void openFeedbackMail() {
    const QString link = feedbackMailURL(BuildSettings::feedbackMailAddress, feedbackMailSubject(),
                                         feedbackMailBody());
    if (link.isEmpty()) return;
    // openURL also appends ref=trevalk-app after subject and body when the link parses again.
    openURL(link, BuildSettings::referralTag);
}
