#include "Platform/Markdown/MarkdownLazyColumn.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QVBoxLayout>
#include <algorithm>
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
    Placeholder(const Part& part, size_t index, const MarkdownTextMetrics& metrics,
                MarkdownLazyColumn* column)
        : QWidget(column), column_(column), index_(index), metrics_(metrics) {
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
        // is, which holds its place there until then. All of them: Qt looks for the widget
        // before each one it moves across the widgets without focus, and those left at the
        // end would lengthen that search for every part built after. Qt moves only widgets
        // that take the focus, so each does while it is moved.
        std::vector<std::pair<QWidget*, Qt::FocusPolicy>> moved;
        setFocusPolicy(Qt::TabFocus);
        QWidget* previous = this;
        for (QWidget* each : findChildren<QWidget*>()) {
            moved.emplace_back(each, each->focusPolicy());
            each->setFocusPolicy(Qt::TabFocus);
            QWidget::setTabOrder(previous, each);
            previous = each;
        }
        for (const auto& [each, policy] : moved) each->setFocusPolicy(policy);
        setFocusPolicy(Qt::NoFocus);
        // Widgets added to a widget on screen stay hidden until shown. Each one shown would lay
        // the part out again, moving every block shown before: the layout is off meanwhile,
        // and the column lays the part out once.
        if (isVisible()) {
            layout()->setEnabled(false);
            for (QWidget* each : run.widgets) each->show();
            layout()->setEnabled(true);
        }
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
    bool event(QEvent* event) override {
        // Its layout has taken the request already: what it holds changed size.
        if (event->type() == QEvent::LayoutRequest && built()) column_->partChanged(index_);
        return QWidget::event(event);
    }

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
    size_t index_;
    MarkdownTextMetrics metrics_;
    qsizetype characters_ = 0;
    int lines_ = 1;
};

struct MarkdownLazyColumn::Entry {
    Part part;
    Placeholder* widget = nullptr;
    int gapBefore = 0;  // 0 for the first part
    int marginTop = 0;
    int marginBottom = 0;
    int minimumWidth = 0;
    // At the measured width.
    mutable bool measured = false;
    mutable int height = 0;
    mutable int top = 0;
    // At the other width asked for, or -1 until measured there.
    mutable int otherHeight = -1;
};

MarkdownLazyColumn::MarkdownLazyColumn(std::vector<Part> parts, MarkdownTextMetrics metrics,
                                       Build build, QWidget* parent)
    : QWidget(parent), metrics_(metrics), build_(std::move(build)) {
    setObjectName("markdownContent");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    entries_.reserve(parts.size());
    for (Part& part : parts) {
        Entry entry;
        if (!entries_.empty()) entry.gapBefore = metrics_.blockGap;
        entry.widget = new Placeholder(part, entries_.size(), metrics_, this);
        entry.part = std::move(part);
        entries_.push_back(std::move(entry));
    }
}

MarkdownLazyColumn::~MarkdownLazyColumn() = default;

int MarkdownLazyColumn::builtParts() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& entry) { return entry.widget->built(); }));
}

int MarkdownLazyColumn::partHeight(size_t index, int width) const {
    return entries_[index].widget->heightForWidth(width);
}

void MarkdownLazyColumn::measure(int width) const {
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        for (const Entry& entry : entries_) entry.measured = false;
        firstChanged_ = 0;
    }
    if (firstChanged_ >= entries_.size()) return;
    int top = 0;
    if (firstChanged_ > 0) {
        const Entry& above = entries_[firstChanged_ - 1];
        top = above.top + above.height;
    }
    for (size_t i = firstChanged_; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.measured) entry.height = partHeight(i, width);
        entry.measured = true;
        top += entry.gapBefore;
        entry.top = top;
        top += entry.height;
    }
    height_ = top;
}

int MarkdownLazyColumn::heightForWidth(int width) const {
    if (measuredWidth_ < 0 || width == measuredWidth_) {
        measure(width);
        return height_;
    }
    // Layouts ask for the height at the preferred width too: kept for each part as well.
    if (width != otherWidth_) {
        otherWidth_ = width;
        for (const Entry& entry : entries_) entry.otherHeight = -1;
    }
    int height = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.otherHeight < 0) entry.otherHeight = partHeight(i, width);
        height += entry.gapBefore + entry.otherHeight;
    }
    return height;
}

QSize MarkdownLazyColumn::sizeHint() const {
    // The height at the width laid out: asked at another, it would measure every part built.
    const int readable = int(metrics_.characterWidth * 60);
    measure(measuredWidth_ < 0 ? readable : measuredWidth_);
    return {readable, height_};
}

QSize MarkdownLazyColumn::minimumSizeHint() const {
    int widest = 0;
    for (const Entry& entry : entries_) widest = std::max(widest, entry.minimumWidth);
    return {widest, 0};
}

void MarkdownLazyColumn::layOut() {
    measure(width());
    const size_t first = firstChanged_;
    for (size_t i = first; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const QRect place(0, entry.top, width(), entry.height);
        if (entry.widget->geometry() != place) entry.widget->setGeometry(place);
        // A part just built lays its blocks out even where its estimate was right.
        if (QLayout* blocks = entry.widget->layout()) blocks->activate();
    }
    firstChanged_ = entries_.size();
    if (height_ == announcedHeight_) return;
    announcedHeight_ = height_;
    updateGeometry();
}

void MarkdownLazyColumn::partChanged(size_t index) {
    entries_[index].measured = false;
    entries_[index].otherHeight = -1;
    firstChanged_ = std::min(firstChanged_, index);
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool MarkdownLazyColumn::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) layOut();
    return QWidget::event(event);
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
    // Parts stand top to bottom: the first one near is found by halving.
    const auto first = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.widget->geometry().bottom() < near.top();
    });
    bool built = false;
    for (auto entry = first; entry != entries_.end(); ++entry) {
        const QRect place = entry->widget->geometry();
        if (place.top() > near.bottom()) break;
        if (entry->widget->built() || !place.intersects(near)) continue;
        build(size_t(entry - entries_.begin()));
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
    layOut();
}

void MarkdownLazyColumn::build(size_t index) {
    Entry& entry = entries_[index];
    const MarkdownBlockRun run = build_(entry.part);
    entry.marginTop = run.marginTop;
    entry.marginBottom = run.marginBottom;
    entry.widget->take(run);
    entry.minimumWidth = entry.widget->minimumSizeHint().width();
    partChanged(index);
    setGap(index);
    if (index + 1 < entries_.size()) setGap(index + 1);
}

// Margins collapse between built neighbours; next to a part not built yet, the estimate stays.
void MarkdownLazyColumn::setGap(size_t index) {
    Entry& entry = entries_[index];
    if (index == 0 || !entry.widget->built() || !entries_[index - 1].widget->built()) return;
    entry.gapBefore = std::max(entries_[index - 1].marginBottom, entry.marginTop);
    firstChanged_ = std::min(firstChanged_, index);
}

void MarkdownLazyColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    buildNearViewSoon();
}

void MarkdownLazyColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    buildNearViewSoon();
}

}  // namespace Platform
