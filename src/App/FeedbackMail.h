#pragma once

#include <QString>

// The running system as the feedback mail names it, from an os-release text: its NAME and
// VERSION_ID with three numbers ("Debian GNU/Linux 12.0.0").
QString systemNameAndVersion(const QString& osRelease);

// Two lines: the application's name and version, then the running system and its version.
// Computed once.
const QString& systemInfo();

// The "mailto:" link for an address with the query items "subject" and "body"; empty when
// the address forms no link.
QString feedbackMailURL(const QString& address, const QString& subject, const QString& body);

// The feedback mail's subject and body.
QString feedbackMailSubject();
QString feedbackMailBody();

// Opens a new mail to the feedback mailbox with the subject and the system information filled in.
void openFeedbackMail();
