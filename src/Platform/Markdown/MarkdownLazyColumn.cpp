#include "Platform/Markdown/MarkdownLazyColumn.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cmath>

#include "Platform/Markdown/MarkdownBlocks.h"

namespace Platform {

void stackBlocks(QWidget* widget, const MarkdownBlockRun& run) {
    auto* layout = installLayout<QVBoxLayout>(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < run.widgets.size(); ++i) {
        if (i > 0 && run.spacings[i - 1] > 0) layout->addSpacing(run.spacings[i - 1]);
        layout->addWidget(run.widgets[i]);
    }
}

// One part: empty and estimated until built, then the column of its blocks.
class MarkdownLazyColumn::Placeholder : public QWidget {
public:
    Placeholder(const Part& part, const MarkdownTextMetrics& metrics, MarkdownLazyColumn* column)
        : QWidget(column), column_(column), metrics_(metrics) {
        const QString& text = part.text;
        setObjectName("blockStack");
        // A stop on the way through the window with Tab, which builds the part and passes the
        // focus on to its first link (its last, going back).
        if (part.holdsLinks) setFocusPolicy(Qt::TabFocus);
        setAccessibleName(text);
        characters_ = text.size();
        lines_ = int(text.count('\n')) + 1;
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool built() const { return layout() != nullptr; }

    void take(const MarkdownBlockRun& run) {
        setAccessibleName(QString());
        stackBlocks(this, run);
        // Widgets made later join the end of the window's Tab order: they go where the part
        // is, which holds its place there until then.
        QWidget* previous = this;
        for (QWidget* each : findChildren<QWidget*>())
            if (focusPolicy() != Qt::NoFocus && (each->focusPolicy() & Qt::TabFocus)) {
                QWidget::setTabOrder(previous, each);
                previous = each;
            }
        setFocusPolicy(Qt::NoFocus);
        // Widgets added to a widget on screen stay hidden until shown.
        if (isVisible())
            for (QWidget* each : run.widgets) each->show();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return built() ? QWidget::heightForWidth(width) : estimatedHeight(width);
    }
    QSize sizeHint() const override {
        if (built()) return QWidget::sizeHint();
        const int readable = int(metrics_.characterWidth * 60);
        return {readable, estimatedHeight(readable)};
    }
    QSize minimumSizeHint() const override {
        return built() ? QWidget::minimumSizeHint() : QSize(0, 1);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        if (!built()) column_->build(this);
        const bool backwards = event->reason() == Qt::BacktabFocusReason;
        QWidget* stop = nullptr;
        for (QWidget* each : findChildren<QWidget*>())
            if ((each->focusPolicy() & Qt::TabFocus) && (!stop || backwards)) stop = each;
        if (stop) stop->setFocus(event->reason());
    }

    // Painted before it is built: it has come into view by a way the column does not see, as
    // when a scroll area moves a widget around the view.
    void paintEvent(QPaintEvent*) override {
        if (!built()) column_->buildNearViewSoon();
    }

private:
    // Every line of text starts a line and runs on at the average character width.
    int estimatedHeight(int width) const {
        const qreal perLine = std::max(qreal(width), metrics_.characterWidth * 10);
        const qreal lines = qreal(characters_) * metrics_.characterWidth / perLine + lines_;
        return std::max(
            1, int(std::ceil(lines)) * metrics_.lineHeight + (lines_ - 1) * metrics_.blockGap);
    }

    MarkdownLazyColumn* column_;
    MarkdownTextMetrics metrics_;
    qsizetype characters_ = 0;
    int lines_ = 1;
};

struct MarkdownLazyColumn::Entry {
    Part part;
    Placeholder* widget = nullptr;
    QSpacerItem* gapBefore = nullptr;  // nullptr for the first part
    int marginTop = 0;
    int marginBottom = 0;
};

MarkdownLazyColumn::MarkdownLazyColumn(std::vector<Part> parts, MarkdownTextMetrics metrics,
                                       Build build, QWidget* parent)
    : QWidget(parent), metrics_(metrics), build_(std::move(build)) {
    setObjectName("markdownContent");
    auto* layout = installLayout<QVBoxLayout>(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    entries_.reserve(parts.size());
    for (Part& part : parts) {
        Entry entry;
        if (!entries_.empty()) {
            entry.gapBefore =
                new QSpacerItem(0, metrics_.blockGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
            layout->addItem(entry.gapBefore);
        }
        entry.widget = new Placeholder(part, metrics_, this);
        layout->addWidget(entry.widget);
        entry.part = std::move(part);
        entries_.push_back(std::move(entry));
    }
}

MarkdownLazyColumn::~MarkdownLazyColumn() = default;

int MarkdownLazyColumn::builtParts() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& entry) { return entry.widget->built(); }));
}

void MarkdownLazyColumn::buildNearViewSoon() {
    if (buildPending_) return;
    buildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            buildPending_ = false;
            buildNearView();
        },
        Qt::QueuedConnection);
}

void MarkdownLazyColumn::buildNearView() {
    if (!isVisible()) return;
    const QRect shown = visibleRegion().boundingRect();
    if (shown.isEmpty()) return;
    const QRect near = shown.adjusted(0, -shown.height(), 0, shown.height());
    bool built = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].widget->built() || !entries_[i].widget->geometry().intersects(near))
            continue;
        build(i);
        built = true;
    }
    if (built) takeBuiltParts();
}

void MarkdownLazyColumn::build(Placeholder* placeholder) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].widget == placeholder) build(i);
    takeBuiltParts();
}

void MarkdownLazyColumn::takeBuiltParts() {
    // As the view does with its blocks: polished now, new widgets ask no event search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    layout()->invalidate();
    updateGeometry();
}

void MarkdownLazyColumn::build(size_t index) {
    Entry& entry = entries_[index];
    const MarkdownBlockRun run = build_(entry.part);
    entry.marginTop = run.marginTop;
    entry.marginBottom = run.marginBottom;
    entry.widget->take(run);
    setGap(index);
    if (index + 1 < entries_.size()) setGap(index + 1);
}

// Margins collapse between built neighbours; next to a part not built yet, the estimate stays.
void MarkdownLazyColumn::setGap(size_t index) {
    Entry& entry = entries_[index];
    if (!entry.gapBefore || !entry.widget->built() || !entries_[index - 1].widget->built()) return;
    entry.gapBefore->changeSize(0, std::max(entries_[index - 1].marginBottom, entry.marginTop),
                                QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void MarkdownLazyColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    buildNearViewSoon();
}

void MarkdownLazyColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    buildNearViewSoon();
}

}  // namespace Platform
