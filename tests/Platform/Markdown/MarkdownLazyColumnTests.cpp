#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "Platform/Markdown/MarkdownLazyColumn.h"

namespace {

using Platform::MarkdownBlockRun;
using Platform::MarkdownLazyColumn;

// A block of a fixed height that counts how often a layout asks it for its height.
class Probe : public QWidget {
public:
    explicit Probe(int height) : height_(height) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override {
        ++asked;
        return height_;
    }
    QSize sizeHint() const override { return {100, height_}; }
    mutable int asked = 0;

private:
    int height_;
};

// A column of parts of two blocks each, in a scroll area, scrolled step by step to its end.
struct ScrolledColumn {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    std::map<int, std::vector<Probe*>> probes;  // by part
    MarkdownLazyColumn* column;

    explicit ScrolledColumn(int parts) {
        auto planned = std::vector<MarkdownLazyColumn::Part>(size_t(parts));
        for (int i = 0; i < parts; ++i) {
            planned[size_t(i)].text = QString("part %1 ").arg(i).repeated(20);
            planned[size_t(i)].firstItem = i;
        }
        column = new MarkdownLazyColumn(std::move(planned), {7, 16, 8},
                                        [this](const MarkdownLazyColumn::Part& part) {
                                            auto* upper = new Probe(150);
                                            auto* lower = new Probe(90);
                                            probes[part.firstItem] = {upper, lower};
                                            return MarkdownBlockRun{{upper, lower}, {10}, 8, 8};
                                        });
        // In a widget that leaves the spare height below it, as the view holds it.
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(column);
        layout->addStretch();
        area->setWidgetResizable(true);
        area->setWidget(holder);
        area->resize(400, 300);
        area->show();
        QApplication::processEvents();
    }

    void scrollBy(int pixels) {
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->value() + pixels);
        area->viewport()->repaint();
        // Layout requests made while events are handled wait for the next pass.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

// Building a part lays out what it adds: a part is measured a few times (at the width it shows
// at and the preferred one), however many parts are built after it, so a step that builds
// costs the same at the end of a long document as at its start.
TEST(MarkdownLazyColumnTest, BuildingAPartDoesNotMeasureThePartsBuiltBefore) {
    ScrolledColumn shown(60);
    ASSERT_LT(shown.probes.size(), 60u);
    while (shown.area->verticalScrollBar()->value() < shown.area->verticalScrollBar()->maximum())
        shown.scrollBy(100);
    ASSERT_EQ(shown.probes.size(), 60u);
    for (const auto& [part, probes] : shown.probes)
        for (const Probe* each : probes) EXPECT_LE(each->asked, 6) << part;
}

// Parts stand one below the other with the space between them, however they were built.
TEST(MarkdownLazyColumnTest, BuiltPartsStandInOrderWithTheirSpacing) {
    ScrolledColumn shown(20);
    while (shown.area->verticalScrollBar()->value() < shown.area->verticalScrollBar()->maximum())
        shown.scrollBy(250);
    ASSERT_EQ(shown.probes.size(), 20u);
    int bottom = -1;
    for (const auto& [part, probes] : shown.probes) {
        const QPoint upper = probes[0]->mapTo(shown.column, QPoint());
        const QPoint lower = probes[1]->mapTo(shown.column, QPoint());
        EXPECT_EQ(probes[0]->height(), 150);
        EXPECT_EQ(lower.y() - upper.y(), 160) << part;
        if (bottom >= 0) {
            EXPECT_EQ(upper.y() - bottom, 8) << part;
        }
        bottom = lower.y() + 90;
    }
    EXPECT_EQ(shown.column->height(), bottom);
}

}  // namespace
