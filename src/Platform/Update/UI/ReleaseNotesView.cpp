#include "Platform/Update/UI/ReleaseNotesView.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextObjectInterface>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/UI/HtmlShape.h"

namespace Platform {

namespace {

// Every resource a document asks for goes through loadResource; answering nothing here keeps
// the document from reading files itself (as it does when the view answers nothing).
class NoResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The standard image handler loads any file path it is given straight from disk, past the
// document; this one stands in for it: an image takes no room and draws nothing.
class NoImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

bool quickToLayOut(const HtmlShape& shape) {
    return !shape.unreadable && shape.nesting <= ReleaseNotesView::deepestNesting &&
           shape.tableNesting <= ReleaseNotesView::deepestTables &&
           shape.tableCells <= ReleaseNotesView::mostTableCells;
}

}  // namespace

ReleaseNotesView::ReleaseNotesView(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new NoResourceDocument(this));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject,
                                                  new NoImageHandler(document()));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setSearchPaths({});
}

void ReleaseNotesView::showNotes(const QString& notes) {
    if (notes.size() > longestNotes) {
        setPlainText(shortened(notes, longestNotes));
    } else if (Qt::mightBeRichText(notes) && quickToLayOut(measureHtml(notes))) {
        setHtml(notes);
    } else {
        setPlainText(notes);
    }
}

}  // namespace Platform

#include "ReleaseNotesView.moc"
