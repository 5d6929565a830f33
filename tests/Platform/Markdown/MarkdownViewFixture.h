#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTextCursor>

#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Workspace/UrlOpener.h"

namespace MarkdownTesting {

using Platform::MarkdownTextBlock;
using Platform::MarkdownTheme;
using Platform::MarkdownView;
using RS = Platform::RelativeSize;

constexpr double rootPoints = 10;

class MarkdownViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener = std::make_shared<Platform::RecordingUrlOpener>();
        Platform::setUrlOpener(opener);
    }
    void TearDown() override { Platform::setUrlOpener(nullptr); }

    // A view of the text, laid out at a fixed width.
    std::unique_ptr<MarkdownView> show(const QString& markdown,
                                       const MarkdownTheme& theme = MarkdownTheme::defaultTheme(),
                                       int width = 400) {
        auto view = std::make_unique<MarkdownView>();
        QFont font("DejaVu Sans");
        font.setPointSizeF(rootPoints);
        view->setFont(font);
        view->setTheme(theme);
        view->setMarkdown(markdown);
        view->resize(width, view->heightForWidth(width));
        view->show();
        QApplication::processEvents();
        return view;
    }

    static std::vector<MarkdownTextBlock*> blocks(const QWidget& view) {
        const auto found = view.findChildren<MarkdownTextBlock*>();
        return {found.begin(), found.end()};
    }
    // The text of every block, one block a line.
    static QString shownText(const QWidget& view) {
        QStringList texts;
        for (MarkdownTextBlock* each : blocks(view)) texts << each->plainText();
        return texts.join('\n');
    }
    static MarkdownTextBlock* block(const QWidget& view, const QString& kind, int index = 0) {
        for (MarkdownTextBlock* candidate : blocks(view))
            if (candidate->kind() == kind && index-- == 0) return candidate;
        return nullptr;
    }
    // The character format at the first occurrence of a text in a block.
    static QTextCharFormat formatOf(MarkdownTextBlock* block, const QString& text) {
        const QTextCursor found = block->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(block->document());
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat();
    }
    // Pixels per point on the test screen.
    static double pixels(double points, const QWidget& widget) {
        return points * widget.logicalDpiY() / 72.0;
    }
    // The vertical gap between two widgets of the view.
    static int gap(const QWidget* upper, const QWidget* lower, const QWidget& view) {
        const QPoint upperBottom = upper->mapTo(&view, QPoint(0, upper->height()));
        return lower->mapTo(&view, QPoint(0, 0)).y() - upperBottom.y();
    }

    // Pixels of a region of an image that differ from a background colour.
    static int inkIn(const QImage& image, const QRect& region, const QColor& background) {
        int ink = 0;
        const QRect inside = region & image.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ink += image.pixelColor(x, y) != background;
        return ink;
    }

    std::shared_ptr<Platform::RecordingUrlOpener> opener;
};

}  // namespace MarkdownTesting
