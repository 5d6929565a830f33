#pragma once

#include <QTextDocument>

namespace Platform {

// Every resource a document asks for goes through loadResource; answering nothing here keeps
// the document from reading files itself (as it does when no view answers).
class NoResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace Platform
