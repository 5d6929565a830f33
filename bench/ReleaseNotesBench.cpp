// Release notes at the bounds the update dialog enforces: the time from handing the notes to the
// view to a laid-out, painted view, for the shapes that are slowest to lay out (one long word,
// many fragments, open list items, tables of the most cells, nested or not, images with large
// declared sizes). Each stays well under the second the dialog may take to appear.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>

#include "Platform/Update/UI/ReleaseNotesView.h"

namespace {

using Platform::ReleaseNotesView;

// Repeats a piece until the notes reach the longest length shown as rich text.
QString filled(const QString& head, const QString& piece) {
    return head + piece.repeated((ReleaseNotesView::longestNotes - head.size()) / piece.size());
}

// Tables nested as deeply as allowed, the innermost filling the cells allowed.
QString nestedTables() {
    const QString cells = QString("<td>a").repeated(40);
    const QString outer = QString("<table><tr><td>").repeated(ReleaseNotesView::deepestTables - 1);
    const qsizetype rows =
        ReleaseNotesView::mostTableCells / 40 - (ReleaseNotesView::deepestTables - 1);
    return outer + "<table>" + ("<tr>" + cells).repeated(rows) + "</table>";
}

void show(benchmark::State& state, const QString& notes) {
    ReleaseNotesView probe;
    probe.showNotes(notes);
    if (Qt::mightBeRichText(notes) && probe.toPlainText().startsWith(notes.left(64)))
        state.SkipWithError("shown as plain text, not the shape meant");
    for (auto _ : state) {
        ReleaseNotesView view;
        view.resize(440, 240);
        view.show();
        view.showNotes(notes);
        benchmark::DoNotOptimize(view.document()->size());
        view.repaint();
    }
}

void BM_LongestWord(benchmark::State& state) {
    show(state, QString(ReleaseNotesView::longestNotes, 'w'));
}
void BM_BoldFragments(benchmark::State& state) {
    show(state, filled("<p>", "<b>x</b>"));
}
void BM_OpenListItems(benchmark::State& state) {
    show(state, filled("<ul>", "<li>x"));
}
void BM_NestedTables(benchmark::State& state) {
    show(state, nestedTables());
}
void BM_LargeImages(benchmark::State& state) {
    show(state, filled("<p>", "<img src=\"a.png\" width=\"4000\" height=\"4000\">"));
}
void BM_WideTable(benchmark::State& state) {
    show(state, "<table><tr>" + QString("<td>x").repeated(ReleaseNotesView::mostTableCells));
}
void BM_TallTable(benchmark::State& state) {
    show(state, filled("<table>", "<tr><td>x</td></tr>"));
}

}  // namespace

BENCHMARK(BM_LongestWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoldFragments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TallTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
