#pragma once

#include <QString>
#include <chrono>

class QNetworkReply;

namespace Platform {

// Why a reply failed, in words for the log. Two of the platform's own texts say too little: a
// reply that went silent for `silence` (its transfer timeout) reads "Operation canceled", and a
// compressed answer it could not unpack (damaged, or a decompression bomb) "Decompression
// failed: " with nothing after it. Only for replies that nothing else aborts without a word.
QString transferFailure(const QNetworkReply& reply, std::chrono::milliseconds silence);

}  // namespace Platform
