// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/session_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>

#include "search/search_pass.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"

namespace trovelight {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TemporaryFolder;
using Bytes = std::vector<std::uint8_t>;

SearchSession sampleSession(CandidateSet candidates, std::int32_t length) {
    SearchSession session;
    SearchState& state = session.state;
    state.dataSize = 2;
    state.comparisonType = 5;
    state.compareTo = 1;
    state.dataType = 1;
    state.showAddressAs = 2;
    state.showValuesAs = 0;
    state.savegamePath = "/games/sav\xC3\xA9/slot 1.dat";
    state.savegameLength = length + 3;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    state.previousImage = Snapshot::fromBytes(bytes);
    state.currentImage = state.previousImage;
    state.candidateOffsets = std::move(candidates);
    session.valueText = "0x1F";
    session.sizeAndTypeLocked = true;
    return session;
}

std::ptrdiff_t filesIn(const TemporaryFolder& folder) {
    return std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
}

SearchSession roundTrip(const SearchSession& session, const TemporaryFolder& folder) {
    const std::string path = folder.file("search.session");
    EXPECT_FALSE(writeSession(path, session));
    auto loaded = readSession(path);
    EXPECT_TRUE(std::holds_alternative<SearchSession>(loaded));
    return std::get<SearchSession>(std::move(loaded));
}

TEST(SessionFile, KeepsEverythingTheNextPassNeeds) {
    const TemporaryFolder folder;
    BitmapWords dense(16, 0xF0F0F0F0F0F0F0F0);
    dense.back() &= (std::uint64_t{1} << (1000 - 15 * 64)) - 1;
    for (CandidateSet candidates :
         {CandidateSet::allPositions(1000), CandidateSet::fromBitmap(dense, 1000),
          CandidateSet::fromPositions({1, 2, 500, 999, 1000}),
          CandidateSet::allPositionsBut(1000, {1, 500, 1000})}) {
        const SearchSession original = sampleSession(candidates, 1000);
        const SearchSession loaded = roundTrip(original, folder);
        const SearchState& a = original.state;
        const SearchState& b = loaded.state;
        EXPECT_EQ(b.dataSize, a.dataSize);
        EXPECT_EQ(b.comparisonType, a.comparisonType);
        EXPECT_EQ(b.compareTo, a.compareTo);
        EXPECT_EQ(b.dataType, a.dataType);
        EXPECT_EQ(b.showAddressAs, a.showAddressAs);
        EXPECT_EQ(b.showValuesAs, a.showValuesAs);
        EXPECT_EQ(b.savegamePath, a.savegamePath);
        EXPECT_EQ(b.savegameLength, a.savegameLength);
        EXPECT_EQ(loaded.valueText, original.valueText);
        EXPECT_EQ(loaded.sizeAndTypeLocked, original.sizeAndTypeLocked);
        EXPECT_EQ(b.candidateOffsets, a.candidateOffsets);
        EXPECT_EQ(b.candidateOffsets.form(), a.candidateOffsets.form());
        EXPECT_EQ(b.previousImage.length(), 1000);
        EXPECT_TRUE(b.currentImage.sharesBufferWith(b.previousImage));
        b.candidateOffsets.forEach([&](std::int32_t p) {
            for (std::int32_t k = 0; k < 2; ++k) {
                ASSERT_EQ(b.previousImage.byteAt(p + k), a.previousImage.byteAt(p + k)) << p + k;
            }
        });
        if (a.candidateOffsets.form() != CandidateSet::Form::Sorted) {
            EXPECT_TRUE(std::ranges::equal(b.previousImage.bytes(), a.previousImage.bytes()));
        }
    }
}

// A large read is stored at a huge page boundary, after up to 2 MiB of zeros.
TEST(SessionFile, KeepsALargeReadByteForByte) {
    const TemporaryFolder folder;
    const std::int32_t length = (40 << 20) + 5;
    const SearchSession original = sampleSession(CandidateSet::allPositions(length), length);
    const SearchSession loaded = roundTrip(original, folder);
    EXPECT_TRUE(std::ranges::equal(loaded.state.previousImage.bytes(),
                                   original.state.previousImage.bytes()));
    EXPECT_EQ(loaded.state.previousImage.byteAt(length + 1), 0);
}

// A session written before the value kinds and undo: whole little-endian numbers, nothing to
// undo.
TEST(SessionFile, LoadsASessionWrittenBeforeValueKinds) {
    auto loaded = readSession(TROVELIGHT_TEST_DATA "/header-checksum.session");
    ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
    const SearchSession& session = std::get<SearchSession>(loaded);
    EXPECT_EQ(session.state.savegamePath, "/tmp/v04/game.sav");
    EXPECT_EQ(session.state.dataSize, DataSize::kTwoBytes);
    EXPECT_EQ(session.state.numberKind, NumberKind::kWholeNumber);
    EXPECT_EQ(session.state.byteOrder, ByteOrder::kLittleEndian);
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_FALSE(session.undoPoint.has_value());
    EXPECT_EQ(session.state.candidateOffsets, CandidateSet::allPositions(6));
    EXPECT_EQ(session.state.previousImage.byteAt(6), 0x60);
}

// Sessions written before large reads moved to huge page boundaries keep loading.
TEST(SessionFile, LoadsASessionOfTheEarlierLayout) {
    auto loaded = readSession(TROVELIGHT_TEST_DATA "/page-aligned.session");
    ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
    const SearchSession& session = std::get<SearchSession>(loaded);
    const SearchState& state = session.state;
    EXPECT_EQ(state.savegamePath, "/games/slot1.sav");
    EXPECT_EQ(state.dataSize, 2);
    EXPECT_EQ(state.showValuesAs, 0);
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_EQ(state.candidateOffsets, CandidateSet::allPositions(300));
    ASSERT_EQ(state.previousImage.length(), 300);
    for (std::int32_t position = 1; position <= 300; ++position) {
        ASSERT_EQ(state.previousImage.byteAt(position), (position - 1) * 7 % 256) << position;
    }
}

TEST(SessionFile, OnceLockedOnlyTheCandidatesBytesAreKept) {
    const TemporaryFolder folder;
    const std::string path = folder.file("lean.session");
    SearchSession session =
        sampleSession(CandidateSet::fromPositions({10, 11, 5000, 99999}), 100000);
    ASSERT_FALSE(writeSession(path, session));
    EXPECT_LT(std::filesystem::file_size(path), 200u);

    session.sizeAndTypeLocked = false;
    ASSERT_FALSE(writeSession(path, session));
    EXPECT_GT(std::filesystem::file_size(path), 100000u);
}

// The value kind, the byte order and what an undo brings back are kept; a lean session keeps
// the bytes of both the candidates and those an undo brings back, even past a shrunken read.
TEST(SessionFile, KeepsTheValueKindAndTheUndoPoint) {
    const TemporaryFolder folder;
    SearchSession original = sampleSession(CandidateSet::fromPositions({10, 5000}), 100000);
    original.state.dataSize = DataSize::kEightBytes;
    original.state.numberKind = NumberKind::kFloatingPoint;
    original.state.byteOrder = ByteOrder::kBigEndian;
    original.undoPoint.emplace(CandidateSet::fromPositions({10, 700, 5000, 99996, 100004}), false);
    const SearchSession loaded = roundTrip(original, folder);
    EXPECT_LT(fs::file_size(folder.file("search.session")), 1000u) << "only the runs are kept";
    EXPECT_EQ(loaded.state.dataSize, DataSize::kEightBytes);
    EXPECT_EQ(loaded.state.numberKind, NumberKind::kFloatingPoint);
    EXPECT_EQ(loaded.state.byteOrder, ByteOrder::kBigEndian);
    ASSERT_TRUE(loaded.undoPoint.has_value());
    EXPECT_EQ(loaded.undoPoint->candidates, original.undoPoint->candidates);
    EXPECT_FALSE(loaded.undoPoint->sizeAndTypeLocked);
    for (const std::int32_t position : {10, 700, 5000, 99996}) {
        for (std::int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(loaded.state.previousImage.byteAt(position + k),
                      original.state.previousImage.byteAt(position + k))
                << position + k;
        }
    }

    original.undoPoint.reset();
    EXPECT_FALSE(roundTrip(original, folder).undoPoint.has_value());
}

// Undo after a read that the savegame shrank under brings back candidates past the read's end;
// the session keeps them in every form, a lean one (locked, few candidates) included.
TEST(SessionFile, KeepsCandidatesThatReachPastTheRead) {
    const TemporaryFolder folder;
    BitmapWords dense(16, 0xF0F0F0F0F0F0F0F0);
    dense.back() &= (std::uint64_t{1} << (1000 - 15 * 64)) - 1;
    for (const bool locked : {false, true}) {
        for (CandidateSet candidates :
             {CandidateSet::allPositions(1000), CandidateSet::fromBitmap(dense, 1000),
              CandidateSet::fromPositions({2, 600, 999, 1000}),
              CandidateSet::allPositionsBut(1000, {1, 999})}) {
            SCOPED_TRACE(::testing::Message() << "locked " << locked << ", form "
                                              << static_cast<int>(candidates.form()));
            SearchSession original = sampleSession(candidates, 700);
            original.sizeAndTypeLocked = locked;
            const SearchSession loaded = roundTrip(original, folder);
            EXPECT_EQ(loaded.state.candidateOffsets, candidates);
            EXPECT_EQ(loaded.state.previousImage.length(), 700);
            EXPECT_EQ(loaded.state.previousImage.byteAt(600),
                      original.state.previousImage.byteAt(600));
        }
    }
}

TEST(SessionFile, RefusesWhatIsNotAnIntactSession) {
    const TemporaryFolder folder;
    const std::string good = folder.file("good.session");
    ASSERT_FALSE(writeSession(good, sampleSession(CandidateSet::allPositions(64), 64)));
    const std::vector<std::uint8_t> bytes = readAll(good);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> content;
    };
    std::vector<Case> cases{{"empty", {}},
                            {"text", {'h', 'e', 'l', 'l', 'o'}},
                            {"truncated", {bytes.begin(), bytes.end() - 9}},
                            {"extended", bytes}};
    cases.back().content.push_back(0);
    for (const std::size_t at :
         {std::size_t{3}, std::size_t{20}, bytes.size() / 2, bytes.size() - 1}) {
        Case flipped{"flipped", bytes};
        flipped.content[at] ^= 0x10;
        cases.push_back(flipped);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = readSession(folder.write("bad.session", c.content));
        ASSERT_TRUE(std::holds_alternative<SessionFailure>(loaded));
        EXPECT_EQ(std::get<SessionFailure>(loaded).kind, SessionFailure::Kind::NotASession);
    }
    const auto missing = readSession(folder.file("missing.session"));
    ASSERT_TRUE(std::holds_alternative<SessionFailure>(missing));
    EXPECT_EQ(std::get<SessionFailure>(missing),
              (SessionFailure{SessionFailure::Kind::Unreadable, fileErrorFromErrno(ENOENT)}));
}

// A damaged header is never acted on: not its path, not its sizes. A header of the earlier
// layouts, which has no checksum of its own, is trusted once the whole file is.
TEST(SessionFile, LoadsOnlyFromAnIntactHeader) {
    const TemporaryFolder folder;
    const SearchSession original = sampleSession(CandidateSet::allPositions(64), 64);
    const std::string good = folder.file("good.session");
    ASSERT_FALSE(writeSession(good, original));
    const Bytes bytes = readAll(good);
    // The magic, the header's size, its fields (six codes, the lock, the path's length, the
    // path, ...) and its checksum.
    const std::size_t headerSize = bytes[8] | bytes[9] << 8;
    constexpr std::size_t kPathAt = 8 + 4 + 6 * 2 + 1 + 4;
    const auto flipped = [&](std::size_t at) {
        Bytes damaged = bytes;
        damaged[at] ^= 0x01;
        return damaged;
    };
    const struct {
        const char* name;
        std::string path;
        bool loads;
    } cases[]{
        {"Intact", folder.write("case.session", bytes), true},
        {"PathDamaged", folder.write("path.session", flipped(kPathAt + 3)), false},
        {"HeaderSizeDamaged", folder.write("size.session", flipped(8)), false},
        {"ReadLengthDamaged", folder.write("length.session", flipped(12 + headerSize - 4)), false},
        {"HeaderChecksumDamaged", folder.write("sum.session", flipped(12 + headerSize)), false},
        {"BodyDamaged", folder.write("body.session", flipped(bytes.size() - 12)), false},
        {"EarlierLayout", TROVELIGHT_TEST_DATA "/page-aligned.session", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = readSession(c.path);
        ASSERT_EQ(std::holds_alternative<SearchSession>(loaded), c.loads);
        if (c.loads) {
            EXPECT_FALSE(std::get<SearchSession>(loaded).state.savegamePath.empty());
        }
    }
}

// The read a session holds is mapped from its file. Whatever another program does to the file
// afterwards, reading every byte of it does not crash, and the watch made before the session was
// read says whether the file is still the one that was read.
TEST(SessionFile, AWatchTellsWhetherTheFileChangedUnderTheSession) {
    const TemporaryFolder folder;
    const std::string path = folder.file("watched.session");
    const std::int32_t length = 5 * 4096;
    const struct {
        const char* name;
        std::function<void()> change;
        bool unchanged;
    } cases[]{
        {"Untouched", [] {}, true},
        {"CutShort", [&] { fs::resize_file(path, 4096); }, false},
        {"RewrittenInPlace", [&] { folder.write("watched.session", readAll(path)); }, false},
        {"ReplacedByAnother",
         [&] { fs::rename(folder.write("other.session", readAll(path)), path); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(writeSession(path, sampleSession(CandidateSet::allPositions(length), length)));
        // File times move in clock ticks: an old time makes sure a rewrite moves them.
        const timespec longAgo[2]{{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
        const SessionFileWatch watch(path);
        const auto loaded = readSession(path);
        ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
        const Snapshot& read = std::get<SearchSession>(loaded).state.previousImage;

        c.change();
        const auto sum =
            std::accumulate(read.bytes().begin(), read.bytes().end(), std::uint64_t{0});

        EXPECT_EQ(watch.unchanged(), c.unchanged) << "bytes summed to " << sum;
    }
}

// Layout 05: the read after the candidates, with an undo point and big-endian values.
TEST(SessionFile, LoadsASessionWithTheReadLast) {
    auto loaded = readSession(TROVELIGHT_TEST_DATA "/value-kinds.session");
    ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
    const SearchSession& session = std::get<SearchSession>(loaded);
    EXPECT_EQ(session.state.savegamePath, "/tmp/v05/game.sav");
    EXPECT_EQ(session.state.dataSize, DataSize::kTwoBytes);
    EXPECT_EQ(session.state.byteOrder, ByteOrder::kBigEndian);
    EXPECT_TRUE(session.sizeAndTypeLocked);
    EXPECT_EQ(session.state.candidateOffsets, CandidateSet::fromPositions({1, 2}));
    ASSERT_TRUE(session.undoPoint.has_value());
    EXPECT_EQ(session.undoPoint->candidates, CandidateSet::allPositions(10));
    EXPECT_FALSE(session.undoPoint->sizeAndTypeLocked);
    const Bytes read{0x10, 0x21, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0};
    EXPECT_TRUE(std::ranges::equal(session.state.previousImage.bytes(), read));
}

// A savegame of `length` bytes that no two positions a few bytes apart share.
Bytes savegameBytes(std::int32_t length) {
    Bytes bytes(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// A read that streams into the new session while the savegame is read gives the very file that
// writing the same session in one go gives, whatever the step changed in the header after the
// read: the length of a new search, a typed value of another length.
TEST(SessionWriter, AReadStreamedIntoTheSessionMakesTheSameFileAsAWholeWrite) {
    const TemporaryFolder folder;
    const std::string typedBefore = "12";
    const struct {
        const char* name;
        std::int32_t length;
        std::string typedAfter;
    } cases[]{
        {"LengthRecorded", 1000, typedBefore},
        {"HugePageBoundary", (33 << 20) + 3, "47"},
        {"HeaderOfAnotherSize", 5000, "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes content = savegameBytes(c.length);
        SearchSession session;
        session.state.savegamePath = folder.write("game.sav", content);
        session.valueText = typedBefore;
        const std::string streamedPath = folder.file("streamed.session");
        SessionWriter writer(streamedPath);
        auto read = writer.readSavegameFor(session);
        ASSERT_TRUE(std::holds_alternative<Snapshot>(read));
        ASSERT_TRUE(std::ranges::equal(std::get<Snapshot>(read).bytes(), content));
        EXPECT_EQ(std::get<Snapshot>(read).byteAt(c.length + 1), 0);
        startSearch(session.state, std::get<Snapshot>(std::move(read)), [](WorkStep) {});
        session.state.savegameLength = c.length;
        session.valueText = c.typedAfter;
        ASSERT_FALSE(writer.commit(session));
        ASSERT_FALSE(writeSession(folder.file("whole.session"), session));
        EXPECT_EQ(readAll(streamedPath), readAll(folder.file("whole.session")));
        const auto loaded = readSession(streamedPath);
        ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
        EXPECT_TRUE(std::ranges::equal(std::get<SearchSession>(loaded).state.previousImage.bytes(),
                                       content));
    }
}

// Only the last read is kept: a step that reads twice (a pass that kept nothing, then a fresh
// start) saves the second. A pass over a few candidates keeps only their bytes.
TEST(SessionWriter, KeepsTheLastReadInTheFormTheSessionNeeds) {
    const TemporaryFolder folder;
    SearchSession session;
    session.state.savegamePath = folder.write("game.sav", savegameBytes(4000));
    const std::string path = folder.file("search.session");
    SessionWriter writer(path);
    ASSERT_TRUE(std::holds_alternative<Snapshot>(writer.readSavegameFor(session)));
    const Bytes second = savegameBytes(3000);
    folder.write("game.sav", second);
    auto read = writer.readSavegameFor(session);
    ASSERT_TRUE(std::holds_alternative<Snapshot>(read));
    startSearch(session.state, std::get<Snapshot>(std::move(read)), [](WorkStep) {});
    ASSERT_FALSE(writer.commit(session));
    auto loaded = readSession(path);
    ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
    EXPECT_TRUE(
        std::ranges::equal(std::get<SearchSession>(loaded).state.previousImage.bytes(), second));

    // A pass over few candidates far apart reads only their bytes: of a savegame as long as
    // before, cut through the last candidate's value, and cut before it.
    const std::int32_t before = 200000;
    folder.write("game.sav", savegameBytes(before));
    SessionWriter first(path);
    auto firstRead = first.readSavegameFor(std::get<SearchSession>(loaded));
    ASSERT_TRUE(std::holds_alternative<Snapshot>(firstRead));
    SearchSession fewBefore = std::get<SearchSession>(loaded);
    fewBefore.state.previousImage = std::get<Snapshot>(std::move(firstRead));
    fewBefore.sizeAndTypeLocked = true;
    fewBefore.state.dataSize = DataSize::kTwoBytes;
    fewBefore.state.candidateOffsets = CandidateSet::fromPositions({10, before - 1});
    for (const std::int32_t length : {before, before - 1, 20}) {
        SCOPED_TRACE(length);
        const Bytes now = savegameBytes(length);
        folder.write("game.sav", now);
        SearchSession few = fewBefore;
        SessionWriter fewWriter(path);
        auto fewRead = fewWriter.readSavegameFor(few);
        ASSERT_TRUE(std::holds_alternative<Snapshot>(fewRead));
        EXPECT_EQ(std::get<Snapshot>(fewRead).length(), length);
        // The pass drops a candidate past the end of the read.
        few.undoPoint.emplace(few.state.candidateOffsets, true);
        few.state.candidateOffsets = length >= before - 1 ? fewBefore.state.candidateOffsets
                                                          : CandidateSet::fromPositions({10});
        few.state.previousImage = std::get<Snapshot>(std::move(fewRead));
        ASSERT_FALSE(fewWriter.commit(few));
        EXPECT_LT(fs::file_size(path), 200U);
        loaded = readSession(path);
        ASSERT_TRUE(std::holds_alternative<SearchSession>(loaded));
        const Snapshot& kept = std::get<SearchSession>(loaded).state.previousImage;
        EXPECT_EQ(kept.length(), length);
        for (const std::int32_t position : {10, 11, before - 1, before}) {
            EXPECT_EQ(kept.byteAt(position),
                      position <= length ? now[static_cast<std::size_t>(position - 1)] : 0);
        }
        EXPECT_EQ(kept.byteAt(12), 0);
    }
}

// A savegame that cannot be read leaves nothing behind: no session, no temporary file.
TEST(SessionWriter, AFailedReadWritesNothing) {
    const TemporaryFolder folder;
    SearchSession session;
    session.state.savegamePath = folder.write("empty.sav", {});
    {
        SessionWriter writer(folder.file("search.session"));
        const auto read = writer.readSavegameFor(session);
        ASSERT_TRUE(std::holds_alternative<SavegameFailure>(read));
        EXPECT_EQ(std::get<SavegameFailure>(read).kind, SavegameFailure::Kind::Empty);
    }
    EXPECT_EQ(filesIn(folder), 1);
}

// A write that fails half-way (here: the file-size limit, which binds every user) must leave
// the last good session whole and no temporary file behind: a session written in one go, and
// one that the savegame streams into while the step still gets its read.
TEST(SessionFile, AFailedWriteLeavesTheLastGoodSession) {
    const TemporaryFolder folder;
    const TemporaryFolder games;
    const std::string path = folder.file("kept.session");
    const Bytes content = savegameBytes(9000);
    SearchSession streamed;
    streamed.state.savegamePath = games.write("game.sav", content);
    const struct {
        const char* name;
        std::function<std::optional<SessionFailure>()> write;
    } cases[]{
        {"WholeWrite",
         [&] { return writeSession(path, sampleSession(CandidateSet::allPositions(9000), 9000)); }},
        {"StreamedRead",
         [&] {
             SessionWriter writer(path);
             auto read = writer.readSavegameFor(streamed);
             EXPECT_TRUE(std::holds_alternative<Snapshot>(read));
             if (const auto* snapshot = std::get_if<Snapshot>(&read)) {
                 EXPECT_TRUE(std::ranges::equal(snapshot->bytes(), content));
                 startSearch(streamed.state, *snapshot, [](WorkStep) {});
             }
             return writer.commit(streamed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(writeSession(path, sampleSession(CandidateSet::allPositions(8), 8)));
        const auto before = readAll(path);

        const auto problem = [&] {
            const testing::FileSizeLimit limit(4096);
            return c.write();
        }();

        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, SessionFailure::Kind::Unwritable);
        EXPECT_EQ(fileErrorLine(problem->error), "61 Disk full");
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(filesIn(folder), 1);
    }
}

}  // namespace
}  // namespace trovelight
