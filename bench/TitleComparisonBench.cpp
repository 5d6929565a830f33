// Comparing one title that another application made hard to normalise: a letter followed by
// 10,000 to 1,000,000 combining marks of three classes, which the normaliser sorts. Reports the
// time to prepare the title and compare it (`compareHostileTitle`), side by side with
// QString::normalized on the same title as it stands (`rawNormalized`), and, as
// `marks_per_second`, how many marks each handles. `otherShapes` does the same for a decomposing
// vowel sign repeated and for precomposed letters after a mark that makes the normaliser
// decompose them all; `stoppedPreparation` prepares a title after the stop was requested;
// `targetNameSortKey` makes the picker's sort key of an application named so.

#include <benchmark/benchmark.h>

#include <QString>
#include <stop_token>

#include "Core/Entities/InteractionTargetOrder.h"
#include "Core/Services/TextComparison.h"

namespace {

QString mixedMarks(qsizetype marks) {
    const QString classes = QString::fromUtf8("\u0301\u0323\u0334");
    return "a" + classes.repeated(marks / 3 + 1).first(marks);
}

// 0: a letter and its marks; 1: a vowel sign that decomposes into two marks; 2: precomposed
// letters after a mark that the normaliser cannot keep.
QString shape(int kind, qsizetype length) {
    switch (kind) {
        case 1:
            return QString::fromUtf8("\u0f40") + QString::fromUtf8("\u0f73").repeated(length);
        case 2:
            return QString::fromUtf8("x\u0344") + QString::fromUtf8("\u00e9").repeated(length);
        default:
            return mixedMarks(length);
    }
}

void report(benchmark::State& state, qsizetype marks) {
    state.counters["marks_per_second"] =
        benchmark::Counter(double(marks), benchmark::Counter::kIsIterationInvariantRate);
}

void compareTitle(benchmark::State& state, const QString& title) {
    const TextComparison comparison("a", TextMatch::contains, Qt::CaseInsensitive);
    for (auto _ : state)
        benchmark::DoNotOptimize(comparison.matches(ComparableText(title, Qt::CaseInsensitive)));
}

void compareHostileTitle(benchmark::State& state) {
    compareTitle(state, mixedMarks(state.range(0)));
    report(state, state.range(0));
}

void rawNormalized(benchmark::State& state) {
    const QString title = mixedMarks(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(title.normalized(QString::NormalizationForm_C));
    report(state, state.range(0));
}

void otherShapes(benchmark::State& state) {
    compareTitle(state, shape(int(state.range(0)), state.range(1)));
    report(state, state.range(1));
}

void stoppedPreparation(benchmark::State& state) {
    const QString title = mixedMarks(state.range(0));
    std::stop_source stop;
    stop.request_stop();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComparableText(title, Qt::CaseSensitive, stop.get_token()));
}

void targetNameSortKey(benchmark::State& state) {
    const QString name = mixedMarks(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(interactionTargetSortKey(name));
    report(state, state.range(0));
}

}  // namespace

BENCHMARK(compareHostileTitle)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
// The raw title takes seconds from 40,000 marks on: one run each.
BENCHMARK(rawNormalized)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(rawNormalized)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(otherShapes)
    ->ArgsProduct({{1, 2}, {10'000, 100'000, 1'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(targetNameSortKey)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(stoppedPreparation)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
