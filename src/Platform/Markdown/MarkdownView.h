#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "Platform/Markdown/MarkdownTheme.h"

namespace Platform {

class MarkdownBuilder;

// Shows GitHub-flavoured Markdown (tables, strikethrough, autolinks, task lists) as a column of
// block widgets styled by a theme: text wraps to the view's width, a code block or a table too
// wide for it scrolls sideways inside itself. Raw HTML shows its text without its tags, and
// images load only from local files and packaged resources, never from the network (others show
// their description). The view's font is the root font of the theme's "rem" sizes; the view
// grows to the height of its content.
class MarkdownView : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownView(QWidget* parent = nullptr);
    explicit MarkdownView(const QString& markdown, QWidget* parent = nullptr);
    ~MarkdownView() override;

    void setMarkdown(const QString& markdown);
    const QString& markdown() const { return markdown_; }

    void setTheme(const MarkdownTheme& theme);
    const MarkdownTheme& theme() const { return theme_; }

    // What a clicked link does; by default absolute URLs open through Platform::urlOpener().
    void setLinkHandler(std::function<void(const QUrl&)> handler);

    // The root font size in points, against which "rem" sizes resolve.
    double rootFontSize() const;

    QSize minimumSizeHint() const override;

signals:
    void linkActivated(const QUrl& url);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void openLink(const QUrl& url);

    QString markdown_;
    MarkdownTheme theme_;
    std::function<void(const QUrl&)> linkHandler_;
    std::unique_ptr<MarkdownBuilder> builder_;
    QWidget* content_ = nullptr;
    bool rebuilding_ = false;
};

}  // namespace Platform
