// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// How fast a pass narrows, against memcmp of the same two reads: a first pass touches every
// byte of both reads once, as memcmp does, so memcmp is the bound it can hope to reach. The
// passes run once with each copy of the comparison that the processor runs, named by its
// instruction set (first pass/avx2/...); --benchmark_filter=avx2 picks one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "search/narrowing.h"
#include "search/narrowing_by_instruction_set.h"
#include "search/result_rows.h"

namespace trovelight {
namespace {

// 256 << 20 is 268,435,456 bytes per read, which still fits the int32 lengths that Snapshot and
// CandidateSet are given here.
constexpr std::int32_t kReadLength = 256 << 20;
// One byte is changed in each stretch of 10,000 bytes, so the two reads differ at about 26,844
// offsets.
constexpr int kChangedEveryNthByte = 10000;  // 0.01 % of the bytes differ

struct Reads {
    Snapshot before;
    Snapshot after;
    std::vector<std::size_t> differences;  // offsets where the reads differ, ascending
};

// Built on the first call and shared by every case afterwards; the fixed seed gives the same bytes
// on every run, so results can be compared between runs.
const Reads& reads() {
    static const Reads made = [] {
        std::mt19937_64 random(1);
        Snapshot::Builder before(kReadLength);
        for (auto& byte : before.bytes()) {
            // Takes the top eight bits of each 64-bit draw as the byte.
            byte = static_cast<std::uint8_t>(random() >> 56);
        }
        Snapshot previous = std::move(before).finish(kReadLength);
        Snapshot::Builder after(kReadLength);
        std::memcpy(after.bytes().data(), previous.data(), kReadLength);
        std::vector<std::size_t> differences;
        // Each difference lies within the first 97 bytes of its stretch. Because 97 < 10,000 the
        // offsets ascend, and the last one is at most 268,430,096, inside the read. XOR with the
        // nonzero 0x5A always changes the byte.
        for (std::int32_t at = 0; at < kReadLength; at += kChangedEveryNthByte) {
            differences.push_back(static_cast<std::size_t>(at + static_cast<int>(random() % 97)));
            after.bytes()[differences.back()] ^= 0x5A;
        }
        // The read length is added as a final entry so that the last memcmp covers the tail from
        // the last difference to the end.
        differences.push_back(kReadLength);
        return Reads{std::move(previous), std::move(after).finish(kReadLength),
                     std::move(differences)};
    }();
    return made;
}

// memcmp stops at the first difference; comparing the stretches between the differences makes
// it read both buffers whole, as a pass does.
void memcmpBaseline(benchmark::State& state) {
    const Reads& r = reads();
    for (auto _ : state) {
        std::size_t start = 0;
        // Counts the stretches that compare unequal. It should stay 0, since each stretch skips
        // its differing byte; DoNotOptimize keeps the calls from being dropped.
        int unequal = 0;
        for (const std::size_t difference : r.differences) {
            unequal += std::memcmp(r.before.data() + start, r.after.data() + start,
                                   difference - start) != 0;
            start = difference + 1;
        }
        benchmark::DoNotOptimize(unequal);
    }
    // Counts the bytes of one read per iteration, not both, so the GB/s of every case is measured
    // in the same unit.
    state.SetBytesProcessed(state.iterations() * std::int64_t{kReadLength});
}

// Arguments: data size, data type, comparison type, compare-to.
void firstPass(benchmark::State& state, const PassKernel* kernel) {
    const Reads& r = reads();
    // enteredValue matters only in the cases whose compare-to is kEnteredValue.
    const PassCriteria criteria{.dataSize = static_cast<std::int16_t>(state.range(0)),
                                .dataType = static_cast<std::int16_t>(state.range(1)),
                                .comparisonType = static_cast<std::int16_t>(state.range(2)),
                                .compareTo = static_cast<std::int16_t>(state.range(3)),
                                .enteredValue = 77};
    for (auto _ : state) {
        // The all-positions set is built inside the timed loop, so its cost counts toward each
        // first pass.
        benchmark::DoNotOptimize(narrowCandidatesWith(
            *kernel, CandidateSet::allPositions(kReadLength), r.after, r.before, criteria));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kReadLength});
}

// Arguments: data size, number kind, byte order, comparison type, compare-to.
void firstPassOfKind(benchmark::State& state, const PassKernel* kernel) {
    const Reads& r = reads();
    // Read once because it both fills the criteria and decides how "77" is parsed.
    const auto numberKind = static_cast<std::int16_t>(state.range(1));
    const PassCriteria criteria{.dataSize = static_cast<std::int16_t>(state.range(0)),
                                .comparisonType = static_cast<std::int16_t>(state.range(3)),
                                .compareTo = static_cast<std::int16_t>(state.range(4)),
                                .numberKind = numberKind,
                                .byteOrder = static_cast<std::int16_t>(state.range(2)),
                                .exactValue = valueOfKind("77", numberKind).value()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(narrowCandidatesWith(
            *kernel, CandidateSet::allPositions(kReadLength), r.after, r.before, criteria));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kReadLength});
}

// A first pass that keeps the values changed by 50 either way. Arguments: data size, number
// kind.
void firstPassByChange(benchmark::State& state, const PassKernel* kernel) {
    const Reads& r = reads();
    const auto numberKind = static_cast<std::int16_t>(state.range(1));
    const PassCriteria criteria{
        .dataSize = static_cast<std::int16_t>(state.range(0)),
        .numberKind = numberKind,
        .changeBy = ChangeBy{ChangeBy::Direction::Either, changeAmount("50", numberKind).value()}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(narrowCandidatesWith(
            *kernel, CandidateSet::allPositions(kReadLength), r.after, r.before, criteria));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kReadLength});
}

// A later pass over one candidate in every `range(0)` positions.
void laterPass(benchmark::State& state, const PassKernel* kernel) {
    const Reads& r = reads();
    const auto every = static_cast<std::int32_t>(state.range(0));
    // Positions are 1-based, and position p is bit (p − 1) % 64 of word (p − 1) / 64; position 65,
    // for example, is bit 0 of word 1.
    BitmapWords words(wordsForPositions(kReadLength), 0);
    // With every = 100 this marks positions 1, 101, 201 and so on, 2,684,355 candidates in all;
    // with 100,000 it marks 2,685.
    for (std::int32_t position = 1; position <= kReadLength; position += every) {
        words[static_cast<std::size_t>(position - 1) / 64] |= std::uint64_t{1}
                                                              << ((position - 1) % 64);
    }
    const CandidateSet candidates = CandidateSet::fromBitmap(std::move(words), kReadLength);
    const PassCriteria criteria{.dataSize = DataSize::kTwoBytes,
                                .comparisonType = ComparisonType::kEqual};
    for (auto _ : state) {
        // The pass takes its candidates by move and uses them up, so each iteration gets a fresh
        // copy, made outside the timing.
        state.PauseTiming();
        CandidateSet copy = candidates;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            narrowCandidatesWith(*kernel, std::move(copy), r.after, r.before, criteria));
    }
    // Reports the candidate count instead of bytes processed, so this case's GB/s column stays
    // blank.
    state.counters["candidates"] = candidates.count();
}

// Times building the rows for kMostRowsListed four-byte candidates, spaced 4,099 positions apart.
void resultRows(benchmark::State& state) {
    const Reads& r = reads();
    SearchState search;
    search.currentImage = r.after;
    search.previousImage = r.before;
    search.dataSize = DataSize::kFourBytes;
    PositionList positions;
    for (std::int32_t i = 0; i < kMostRowsListed; ++i) {
        positions.push_back(1 + i * 4099);
    }
    search.candidateOffsets = CandidateSet::fromPositions(positions);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildResultRows(search));
    }
}

// Each case runs five times and the table shows the median: on a shared machine a single run
// can be off by a tenth.
constexpr int kRepetitions = 5;

void registerBenchmarks() {
    benchmark::RegisterBenchmark("memcmp", memcmpBaseline)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    // Each kernel that runnableKernels returns gets its own set of cases, and its name is the last
    // part of the case name.
    for (const PassKernel* kernel : runnableKernels()) {
        const std::string name(kernel->name);
        // The product gives 4 × 2 × 2 × 2 = 32 cases for each kernel.
        benchmark::RegisterBenchmark(("first pass/" + name).c_str(), firstPass, kernel)
            ->ArgNames({"size", "signed", "op", "entered"})
            ->ArgsProduct({{DataSize::kOneByte, DataSize::kTwoBytes, DataSize::kThreeBytes,
                            DataSize::kFourBytes},
                           {DataType::kUnsigned, DataType::kSigned},
                           {ComparisonType::kEqual, ComparisonType::kNotEqual},
                           {CompareTo::kPreviousValue, CompareTo::kEnteredValue}})
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
        // Eight-byte whole numbers, floats, doubles and big-endian values of two and four bytes.
        benchmark::RegisterBenchmark(("first pass/" + name).c_str(), firstPassOfKind, kernel)
            ->ArgNames({"size", "float", "big", "op", "entered"})
            ->ArgsProduct({{DataSize::kEightBytes},
                           {NumberKind::kWholeNumber},
                           {ByteOrder::kLittleEndian},
                           {ComparisonType::kEqual, ComparisonType::kNotEqual},
                           {CompareTo::kPreviousValue, CompareTo::kEnteredValue}})
            ->ArgsProduct({{DataSize::kFourBytes, DataSize::kEightBytes},
                           {NumberKind::kFloatingPoint},
                           {ByteOrder::kLittleEndian},
                           {ComparisonType::kEqual, ComparisonType::kNotEqual},
                           {CompareTo::kPreviousValue, CompareTo::kEnteredValue}})
            ->ArgsProduct({{DataSize::kTwoBytes, DataSize::kFourBytes},
                           {NumberKind::kWholeNumber},
                           {ByteOrder::kBigEndian},
                           {ComparisonType::kEqual, ComparisonType::kNotEqual},
                           {CompareTo::kPreviousValue, CompareTo::kEnteredValue}})
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
        // Three hand-picked cases rather than a product: one-byte and four-byte whole numbers and
        // eight-byte floating-point values.
        benchmark::RegisterBenchmark(("first pass changed by 50/" + name).c_str(),
                                     firstPassByChange, kernel)
            ->ArgNames({"size", "float"})
            ->Args({DataSize::kOneByte, NumberKind::kWholeNumber})
            ->Args({DataSize::kFourBytes, NumberKind::kWholeNumber})
            ->Args({DataSize::kEightBytes, NumberKind::kFloatingPoint})
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
        // Sparse candidates (one in 100,000) against dense ones (one in 100) show how the pass's
        // cost follows the candidate count.
        benchmark::RegisterBenchmark(("later pass/" + name).c_str(), laterPass, kernel)
            ->ArgNames({"every"})
            ->Arg(100)
            ->Arg(100000)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
    }
    // Registered once, outside the kernel loop, because building rows does not depend on a kernel.
    benchmark::RegisterBenchmark("1000 result rows", resultRows)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

// Prints each case beside the usual report with its throughput and its time over memcmp's
// (medians, where the case was repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With ReportAggregatesOnly the runs arrive as aggregates; only the median is kept. A run
    // without repetitions is not an aggregate and is kept as it is.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // The adjusted time is given in the run's own unit, milliseconds here; dividing by the
            // unit's multiplier gives seconds, so 40 ms becomes 0.04 s.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_name.function_name == "memcmp") {
                m_baseline = seconds;
            }
            const std::string& arguments = run.run_name.args;
            // The row is named function name plus arguments, such as "later pass/avx2/every:100";
            // a case that sets no bytes gets 0 bytes per second.
            m_rows.push_back(
                {run.run_name.function_name + (arguments.empty() ? "" : "/") + arguments, seconds,
                 run.counters.count("bytes_per_second") != 0
                     ? run.counters.at("bytes_per_second").value
                     : 0.0});
        }
    }
    // Prints the table only after all runs, so the memcmp baseline is known whatever order the
    // cases ran in.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n| case | time (ms) | GB/s | x memcmp |\n|---|---:|---:|---:|\n");
        for (const Row& row : m_rows) {
            // to_string writes six decimals, and the first five characters keep two of them for
            // values below 100, so 12.345678 is shown as 12.34.
            std::printf("| %s | %.2f | %s | %.2f |\n", row.name.c_str(), row.seconds * 1e3,
                        row.bytesPerSecond > 0
                            ? std::to_string(row.bytesPerSecond / 1e9).substr(0, 5).c_str()
                            : "",
                        m_baseline > 0 ? row.seconds / m_baseline : 0.0);
        }
    }

private:
    struct Row {
        std::string name;
        double seconds;
        double bytesPerSecond;
    };
    // Stays 0 when a filter leaves memcmp out, and the ratio column then shows 0.00.
    double m_baseline = 0;
    std::vector<Row> m_rows;
};

}  // namespace
}  // namespace trovelight

// Initialize removes the benchmark's own flags, such as --benchmark_filter, from argc and argv
// before the cases are registered and run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    trovelight::registerBenchmarks();
    trovelight::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
