#include "Platform/Update/UI/ReleaseNotesView.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextObjectInterface>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/UI/HtmlShape.h"
#include "Platform/Update/UI/NoResourceDocument.h"

namespace Platform {

namespace {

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

// Tables are measured only for notes that pass the cheaper check.
bool quickToLayOut(const QString& notes) {
    if (measureNesting(notes) > ReleaseNotesView::deepestNesting) return false;
    const TableShape tables = measureTables(notes);
    return tables.nesting <= ReleaseNotesView::deepestTables &&
           tables.cells <= ReleaseNotesView::mostTableCells;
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
    } else if (Qt::mightBeRichText(notes) && quickToLayOut(notes)) {
        setHtml(notes);
    } else {
        setPlainText(notes);
    }
}

}  // namespace Platform

#include "ReleaseNotesView.moc"
