/*
 * Words a failed QNetworkReply for the log, replacing two vague platform texts and otherwise
 * returning the reply's own error string.
 */
#include "Platform/Update/TransferFailure.h"

#include <QNetworkReply>

namespace Platform {

QString transferFailure(const QNetworkReply& reply, std::chrono::milliseconds silence) {
    // Seconds as a decimal: 1500 ms reads 1.5.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no data arrived for %1 s")
            .arg(std::chrono::duration<double>(silence).count());
    if (reply.error() == QNetworkReply::UnknownContentError &&
        reply.hasRawHeader("Content-Encoding"))
        return QStringLiteral("the compressed answer could not be read");
    return reply.errorString();
}

}  // namespace Platform
