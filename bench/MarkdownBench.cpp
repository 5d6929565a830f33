// Lays out generated Markdown in a Markdown view inside a scroll area, as the What's New sheet
// shows release notes, and scrolls it: documents of about 30 KB and 300 KB (headings, paragraphs
// with inline styles, lists, tables and code blocks), long tables, words without spaces,
// paragraphs dense with colour emoji and emphasis nested 20,000 deep; and walks every cell of
// the long tables as assistive technology does. Side by side, the rich-text browser an
// application would otherwise embed shows changelogs of 300 KB to 10 MB, the long tables and
// the emoji. Reports the time to the first painted screen, the resident memory afterwards
// ("rss_mb") and the time of one 300 px scroll step; and scrolls a 10 MB changelog from top to
// bottom, in the view and in the browser, reporting the median and the worst step (building and
// painting included) of each tenth of the document.

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Platform/Markdown/MarkdownView.h"

namespace {

constexpr int viewportWidth = 600;
constexpr int viewportHeight = 700;
constexpr int scrollStep = 300;

// One section of release notes, about 1.5 KB.
QString section(int number) {
    const QString n = QString::number(number);
    QString text = "## Version 1." + n + "\n\n";
    text +=
        "This release brings *faster* look-ups, **clearer** messages and a few `fixes` to "
        "the way windows are found. See [the notes](https://example.com/notes/" +
        n + ") for the whole story, which goes on for a while so that it wraps.\n\n";
    text +=
        "- Menus open quicker when an app has many items\n"
        "- Typing waits for the frontmost app\n"
        "  - Nested detail with `code` in it\n"
        "- [x] Done item\n\n";
    text += "| Action | Before | After |\n| :-- | --: | --: |\n";
    for (int row = 0; row < 4; ++row)
        text += QString("| Action %1 | %2 ms | %3 ms |\n").arg(row).arg(row * 7 + 3).arg(row + 1);
    text +=
        "\n```\nlet windows = app.windows(matching: \"Untitled\")\nfor window in windows {\n"
        "    window.minimize()\n}\n```\n\n";
    text += "> A quoted remark about this version, kept short.\n\n";
    text +=
        "1. First step\n2. Second step with a longer text that needs to wrap onto the next "
        "line at the usual widths\n3. Third step\n\n";
    return text;
}

QString document(qsizetype bytes) {
    QString text;
    for (int number = 0; text.size() < bytes; ++number) text += section(number);
    return text;
}

double residentMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

struct Shown {
    std::unique_ptr<QScrollArea> area;
    Platform::MarkdownView* view;
};

// The view in a resizable scroll area, laid out and painted once.
Shown show(const QString& markdown) {
    Shown shown{std::make_unique<QScrollArea>(), new Platform::MarkdownView(markdown)};
    shown.area->setWidgetResizable(true);
    shown.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown.area->setWidget(shown.view);
    shown.area->resize(viewportWidth, viewportHeight);
    shown.area->show();
    QApplication::processEvents();
    shown.area->viewport()->repaint();
    return shown;
}

// Shows the text again and again; reports the memory in use while it is shown.
void measureFirstDisplay(benchmark::State& state, const QString& markdown) {
    for (auto _ : state) {
        Shown shown = show(markdown);
        benchmark::DoNotOptimize(shown.view->height());
        state.PauseTiming();
        state.counters["rss_mb"] = residentMegabytes();
        shown.area.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * markdown.size());
}

// Scrolls the shown text down by steps, back to the top at the end.
void measureScrollSteps(benchmark::State& state, const QString& markdown) {
    Shown shown = show(markdown);
    QScrollBar* bar = shown.area->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + scrollStep;
        bar->setValue(next > bar->maximum() ? 0 : next);
        shown.area->viewport()->repaint();
    }
    state.counters["height_px"] = shown.view->height();
}

void firstDisplay(benchmark::State& state) {
    measureFirstDisplay(state, document(state.range(0) * 1024));
}
BENCHMARK(firstDisplay)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

void scrollStepOf(benchmark::State& state) {
    measureScrollSteps(state, document(state.range(0) * 1024));
}
BENCHMARK(scrollStepOf)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// A table of as many rows as the argument, four columns.
QString table(qsizetype rows) {
    QString text = "| Action | Target | Before | After |\n| --- | --- | --: | --: |\n";
    for (qsizetype row = 0; row < rows; ++row)
        text += QString("| Action %1 | window %1 | %2 ms | %3 ms |\n")
                    .arg(row)
                    .arg(row % 97)
                    .arg(row % 13);
    return text;
}

void tableFirstDisplay(benchmark::State& state) {
    measureFirstDisplay(state, table(state.range(0)));
}
BENCHMARK(tableFirstDisplay)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void tableScrollStep(benchmark::State& state) {
    measureScrollSteps(state, table(state.range(0)));
}
BENCHMARK(tableScrollStep)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads every cell of a shown table as a screen reader walking it does: the cell at each row and
// column, its name, its place, its column header and its index among the table's children.
void tableCellWalk(benchmark::State& state) {
    const Shown shown = show(table(state.range(0)));
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(shown.view);
    QAccessibleInterface* found = view;
    while (found && found->role() != QAccessible::Table) found = found->child(0);
    QAccessibleTableInterface* grid = found ? found->tableInterface() : nullptr;
    if (!grid) {
        state.SkipWithError("no table found");
        return;
    }
    for (auto _ : state)
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                QAccessibleInterface* cell = grid->cellAt(row, column);
                QAccessibleTableCellInterface* place = cell->tableCellInterface();
                benchmark::DoNotOptimize(cell->text(QAccessible::Name));
                benchmark::DoNotOptimize(place->rowIndex() + place->columnIndex());
                benchmark::DoNotOptimize(place->columnHeaderCells());
                benchmark::DoNotOptimize(found->indexOfChild(cell));
            }
    state.SetItemsProcessed(state.iterations() * grid->rowCount() * grid->columnCount());
}
BENCHMARK(tableCellWalk)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A word of as many kilobytes as the argument, without spaces, in a paragraph and in a table
// cell.
QString longWord(benchmark::State& state) {
    return QString("0123456789abcdef").repeated(state.range(0) * 1024 / 16);
}

void longWordParagraph(benchmark::State& state) {
    measureFirstDisplay(state, "A word: " + longWord(state));
}
BENCHMARK(longWordParagraph)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void longWordScroll(benchmark::State& state) {
    measureScrollSteps(state, "A word: " + longWord(state));
}
BENCHMARK(longWordScroll)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(5);

void longWordCell(benchmark::State& state) {
    measureFirstDisplay(state, "| head |\n| --- |\n| " + longWord(state) + " |\n");
}
BENCHMARK(longWordCell)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

// Release notes shaped like real changelogs: sections of short list items with links, code
// spans and emphasis, about 1 KB each.
QString changelogSection(int number) {
    const QString n = QString::number(number);
    QString text = "## [2." + n + ".0] - 2024-05-" + QString::number(number % 28 + 1) + "\n\n";
    for (const char* heading : {"Added", "Fixed"}) {
        text += QString("### ") + heading + "\n\n";
        for (int item = 0; item < 5; ++item)
            text += QString(
                        "- *Window* look-ups accept `--match %1` for [#%2](https://example.com/"
                        "issues/%2), **faster** than before\n")
                        .arg(item)
                        .arg(number * 10 + item);
        text += "\n";
    }
    return text;
}

QString changelog(qsizetype bytes) {
    QString text = "# Changelog\n\n";
    for (int number = 0; text.size() < bytes; ++number) text += changelogSection(number);
    return text;
}

// A paragraph of as many colour emoji as the argument, each followed by the separator.
QString emoji(benchmark::State& state, const QString& separator = " ") {
    QString text;
    for (int i = 0; i < state.range(0); ++i)
        text += QString::fromUtf8(i % 2 ? "😀" : "🎉") + separator;
    return text;
}

// The same text, side by side: the rich-text browser an application would otherwise embed,
// at the same viewport, to the first painted screen.
void measureBrowser(benchmark::State& state, const QString& markdown) {
    for (auto _ : state) {
        auto browser = std::make_unique<QTextBrowser>();
        browser->resize(viewportWidth, viewportHeight);
        browser->setMarkdown(markdown);
        browser->show();
        QApplication::processEvents();
        browser->viewport()->repaint();
        state.PauseTiming();
        state.counters["rss_mb"] = residentMegabytes();
        browser.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Scrolls a scroll area from top to bottom in steps, each step waiting for what it starts
// (building what comes into view, laying it out) and painting; reports the median and the worst
// step of each tenth of the way as "median1_ms", "worst1_ms" ... "median10_ms", "worst10_ms".
void measureScrollThrough(benchmark::State& state, QAbstractScrollArea* area) {
    QScrollBar* bar = area->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(0);
        QApplication::processEvents();
        std::vector<std::pair<int, double>> steps;  // where, milliseconds
        while (bar->value() < bar->maximum()) {
            const auto start = std::chrono::steady_clock::now();
            bar->setValue(bar->value() + scrollStep);
            area->viewport()->repaint();
            QApplication::processEvents();
            area->viewport()->repaint();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            steps.emplace_back(bar->value(), took.count());
        }
        state.PauseTiming();
        const int end = std::max(1, bar->maximum());
        for (int tenth = 0; tenth < 10; ++tenth) {
            std::vector<double> times;
            for (const auto& [where, took] : steps)
                if (std::min(9, int(qint64(where) * 10 / end)) == tenth) times.push_back(took);
            if (times.empty()) continue;
            std::sort(times.begin(), times.end());
            const QString n = QString::number(tenth + 1);
            state.counters[("median" + n + "_ms").toStdString()] = times[times.size() / 2];
            state.counters[("worst" + n + "_ms").toStdString()] = times.back();
        }
        state.counters["steps"] = double(steps.size());
        state.ResumeTiming();
    }
}

void changelogScrollThroughView(benchmark::State& state) {
    const Shown shown = show(changelog(state.range(0) * 1024));
    measureScrollThrough(state, shown.area.get());
}
BENCHMARK(changelogScrollThroughView)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void changelogScrollThroughBrowser(benchmark::State& state) {
    QTextBrowser browser;
    browser.resize(viewportWidth, viewportHeight);
    browser.setMarkdown(changelog(state.range(0) * 1024));
    browser.show();
    // The browser lays a long document out a piece at a time as it scrolls: laid out whole
    // first, its scroll bar has the whole range.
    benchmark::DoNotOptimize(browser.document()->documentLayout()->documentSize());
    QApplication::processEvents();
    measureScrollThrough(state, &browser);
}
BENCHMARK(changelogScrollThroughBrowser)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void changelogBrowser(benchmark::State& state) {
    measureBrowser(state, changelog(state.range(0) * 1024));
}
BENCHMARK(changelogBrowser)
    ->Arg(300)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void tableBrowser(benchmark::State& state) {
    measureBrowser(state, table(state.range(0)));
}
BENCHMARK(tableBrowser)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void emojiBrowser(benchmark::State& state) {
    measureBrowser(state, emoji(state));
}
BENCHMARK(emojiBrowser)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void changelogView(benchmark::State& state) {
    measureFirstDisplay(state, changelog(state.range(0) * 1024));
}
BENCHMARK(changelogView)
    ->Arg(300)
    ->Arg(1024)
    ->Arg(10240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void emojiFirstDisplay(benchmark::State& state) {
    measureFirstDisplay(state, emoji(state));
}
BENCHMARK(emojiFirstDisplay)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Colour emoji one after another without a space, as many as the argument.
void emojiRun(benchmark::State& state) {
    measureFirstDisplay(state, emoji(state, QString()));
}
BENCHMARK(emojiRun)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void emojiScrollStep(benchmark::State& state) {
    measureScrollSteps(state, emoji(state));
}
BENCHMARK(emojiScrollStep)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void deepEmphasis(benchmark::State& state) {
    const int depth = int(state.range(0));
    const QString markdown =
        QString("*a ").repeated(depth) + "deep words" + QString(" b*").repeated(depth);
    for (auto _ : state) {
        Shown shown = show(markdown);
        benchmark::DoNotOptimize(shown.view->height());
        state.PauseTiming();
        shown.area.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(deepEmphasis)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
