#pragma once

#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Markdown/MarkdownTheme.h"

namespace Platform {

// One block of Markdown text (a heading, a paragraph, a table cell, a code block): a rich-text
// document painted as it is, wrapped to the widget's width (or not at all), whose links report
// their activation.
class MarkdownTextBlock : public QWidget {
    Q_OBJECT
public:
    // `kind` names the block for styling and inspection ("heading1", "paragraph", "codeBlock",
    // ...).
    MarkdownTextBlock(QString kind, QWidget* parent = nullptr);

    // Property of an image's format holding its natural size; images shrink to fit the width.
    static constexpr int naturalImageSize = QTextFormat::UserProperty + 1;

    const QString& kind() const { return kind_; }
    QTextDocument* document() { return &document_; }
    const QTextDocument* document() const { return &document_; }
    QString plainText() const { return document_.toPlainText(); }

    void setWrapping(bool wraps);
    // Whether the block's minimum width is its widest word (table cells) instead of nothing.
    void setKeepsWordsWhole(bool keeps);
    void setBackground(std::optional<ThemeColor> background);
    // Call after changing the document.
    void contentChanged();

    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The link target under a point of the widget, empty when none.
    QString anchorAt(const QPoint& point) const;

signals:
    void linkActivated(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layOutFor(int contentWidth) const;
    void measureUnwrapped() const;
    void fitImages(qreal width) const;
    int horizontalMargins() const;
    int verticalMargins() const;

    QString kind_;
    mutable QTextDocument document_;
    bool wraps_ = true;
    bool keepsWordsWhole_ = false;
    std::optional<ThemeColor> background_;
    QString pressedAnchor_;
    static constexpr size_t maxRememberedHeights = 8;
    // Unwrapped width and height, margins included.
    mutable int idealWidth_ = -1;
    mutable int unwrappedHeight_ = 0;
    mutable int narrowestWidth_ = -1;
    mutable std::vector<std::pair<int, int>> heights_;  // width, height
};

}  // namespace Platform
