#include <gtest/gtest.h>

#include <QSpacerItem>
#include <QWidget>

#include "Platform/Markdown/MarkdownIndentLayout.h"

namespace {

using Platform::MarkdownIndentLayout;

// An indent of 30 px leading (a marker 16 px wide and a gap of 6 px in it: the marker shows
// while 22 px of it are left) and 10 px trailing
// around an item that stays readable down to 100 px.
constexpr int readable = 100;
constexpr int markerWidth = 16;
constexpr int gap = 6;

struct Width {
    int given;
    int item;     // the item's width there
    int leading;  // where it starts
    bool markerShows;
};

void PrintTo(const Width& row, std::ostream* out) {
    *out << row.given << " px";
}

class IndentAtWidth : public ::testing::TestWithParam<Width> {};

// The indent holds while the item keeps the readable width, and gives way, leading and trailing
// in proportion, before the item gets narrower; the marker shows while its place does.
TEST_P(IndentAtWidth, GivesWayBeforeTheItemGetsNarrowerThanReadable) {
    QWidget holder;
    auto* layout = new MarkdownIndentLayout(QMargins(30, 2, 10, 3), readable);
    holder.setLayout(layout);
    auto* item = new QWidget;
    item->setMinimumWidth(40);
    auto* marker = new QSpacerItem(markerWidth, 0);
    layout->setMarker(marker, gap);
    layout->addWidget(item);
    layout->setGeometry(QRect(0, 0, GetParam().given, 50));

    EXPECT_EQ(item->geometry(), QRect(GetParam().leading, 2, GetParam().item, 45));
    EXPECT_EQ(!marker->geometry().isEmpty(), GetParam().markerShows);
    if (GetParam().markerShows) {
        EXPECT_EQ(marker->geometry(), QRect(GetParam().leading - gap - markerWidth, 2, 16, 45));
    }
    // The indent never makes the whole wider than the item needs.
    EXPECT_EQ(layout->minimumSize().width(), 40);
}

INSTANTIATE_TEST_SUITE_P(Widths, IndentAtWidth,
                         ::testing::Values(Width{300, 260, 30, true}, Width{140, 100, 30, true},
                                           Width{139, 100, 29, true}, Width{120, 100, 15, false},
                                           Width{100, 100, 0, false}, Width{60, 60, 0, false}));

TEST(MarkdownIndentLayout, MirrorsForTextThatStartsOnTheRight) {
    QWidget holder;
    holder.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new MarkdownIndentLayout(QMargins(30, 0, 10, 0), readable);
    holder.setLayout(layout);
    auto* item = new QWidget;
    auto* marker = new QSpacerItem(markerWidth, 0);
    layout->setMarker(marker, gap);
    layout->addWidget(item);
    layout->setGeometry(QRect(0, 0, 300, 50));
    EXPECT_EQ(item->geometry(), QRect(10, 0, 260, 50));
    EXPECT_EQ(marker->geometry(), QRect(300 - 30 + gap, 0, markerWidth, 50));
}

}  // namespace
