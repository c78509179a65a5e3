// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/session_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <concepts>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/guarded_mapping.h"

namespace trovelight {
namespace {

// The last two characters number the layout. Sessions of the earlier layouts still load: in
// layout 02 every whole read starts at a 4 KiB boundary, in layouts 02 and 03 the header has no
// checksum of its own, and up to layout 05 the read comes last and the checksum at the end
// covers the whole file.
//
// From layout 06 on the read comes right after the header, so that a session can be written
// while the savegame is read; the checksum at the end covers what follows the header (which has
// its own), so that a header can be mended in place once the read is over.
using Magic = std::array<std::uint8_t, 8>;
constexpr Magic kMagic{'T', 'L', 'S', 'E', 'S', 'S', '0', '6'};
// Sessions from before the read came first.
constexpr Magic kMagicReadLast{'T', 'L', 'S', 'E', 'S', 'S', '0', '5'};
// Sessions from before values of eight bytes, floating-point and big-endian values, and undo.
constexpr Magic kMagicWithoutValueKinds{'T', 'L', 'S', 'E', 'S', 'S', '0', '4'};
constexpr Magic kMagicWithoutHeaderChecksum{'T', 'L', 'S', 'E', 'S', 'S', '0', '3'};
constexpr Magic kMagicPageAligned{'T', 'L', 'S', 'E', 'S', 'S', '0', '2'};

// A whole read is stored from a boundary of the file, followed by zeros, so that it can be
// mapped into memory as it stands. A large read starts at a 2 MiB boundary: the kernel then
// caches it in huge pages and maps it with one entry per 2 MiB instead of one per 4 KiB. On a
// virtual machine the first touch of each entry is dear; mapping a gigabyte this way took
// 0.04 s instead of 0.45 s.
enum class SnapshotStorage : std::uint8_t { Whole = 0, Runs = 1 };
// Boundaries as powers of two: 4 KiB and 2 MiB.
constexpr std::uint8_t kPageShift = 12;
constexpr std::uint8_t kHugePageShift = 21;
constexpr std::size_t kPageAlignment = std::size_t{1} << kPageShift;

// Below 32 MiB the zeros before a huge page boundary would cost more than they save.
std::uint8_t snapshotAlignmentShift(std::int32_t length) {
    constexpr std::int32_t kHugePagesFrom = 32 << 20;
    return length >= kHugePagesFrom ? kHugePageShift : kPageShift;
}

std::size_t snapshotAlignment(std::int32_t length) {
    return std::size_t{1} << snapshotAlignmentShift(length);
}

// A fast checksum over the whole stream, so that a damaged file is refused instead of
// silently giving wrong values. Four independent lanes keep it at memory speed; it does not
// depend on how the stream is cut into pieces.
class Checksum {
public:
    void add(std::span<const std::uint8_t> bytes) {
        std::size_t at = 0;
        while (m_pendingSize != 0 && at < bytes.size()) {
            m_pending[m_pendingSize++] = bytes[at++];
            if (m_pendingSize == kStep) {
                mix(m_pending.data());
                m_pendingSize = 0;
            }
        }
        for (; at + kStep <= bytes.size(); at += kStep) {
            mix(bytes.data() + at);
        }
        for (; at < bytes.size(); ++at) {
            m_pending[m_pendingSize++] = bytes[at];
        }
    }
    std::uint64_t value() const {
        std::array<std::uint64_t, kLanes> tail{};
        std::memcpy(tail.data(), m_pending.data(), m_pendingSize);
        std::uint64_t result = m_pendingSize;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            result = std::rotl(result ^ m_lanes[lane] ^ tail[lane], 31) * kMultiplier;
        }
        return result;
    }

private:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kStep = 8 * kLanes;
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    void mix(const std::uint8_t* bytes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes + 8 * lane, 8);
            m_lanes[lane] = std::rotl(m_lanes[lane] ^ word, 31) * kMultiplier;
        }
    }
    std::array<std::uint64_t, kLanes> m_lanes{0x243F6A8885A308D3, 0x13198A2E03707344,
                                              0xA4093822299F31D0, 0x082EFA98EC4E6C89};
    std::array<std::uint8_t, kStep> m_pending{};
    std::size_t m_pendingSize = 0;
};

// A read of `length` bytes, followed by Snapshot::kPadding zeros, that `mapping` holds.
Snapshot mappedRead(GuardedMapping mapping, std::int32_t length) {
    const auto owner = std::make_shared<const GuardedMapping>(std::move(mapping));
    return Snapshot::fromShared(std::shared_ptr<const std::uint8_t[]>(owner, owner->data()),
                                length);
}

template <typename Number>
std::array<std::uint8_t, sizeof(Number)> littleEndian(Number number) {
    std::array<std::uint8_t, sizeof(Number)> bytes{};
    auto bits = static_cast<std::make_unsigned_t<Number>>(number);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
    return bytes;
}

// Writes the stream from `startsAt` bytes into the file on, summing what it writes.
class SessionEncoder {
public:
    SessionEncoder(AtomicFileWriter& file, std::uint64_t startsAt)
        : m_file(file), m_written(startsAt) {}
    void bytes(std::span<const std::uint8_t> data) {
        m_checksum.add(data);
        m_file.write(data);
        m_written += data.size();
    }
    void zeros(std::size_t count) { bytes(std::vector<std::uint8_t>(count, 0)); }
    // Zeros up to the next multiple of `alignment` bytes from the start of the file.
    void alignTo(std::size_t alignment) { zeros((alignment - m_written % alignment) % alignment); }
    template <typename Number>
    void number(Number value) {
        bytes(littleEndian(value));
    }
    void checksum() { m_file.write(littleEndian(m_checksum.value())); }
    std::uint64_t written() const { return m_written; }

private:
    AtomicFileWriter& m_file;
    Checksum m_checksum;
    std::uint64_t m_written;
};

// The header's fields, gathered into a block that gets a checksum of its own.
class HeaderEncoder {
public:
    void field(bool value) { field(static_cast<std::uint8_t>(value)); }
    template <std::integral Number>
    void field(Number value) {
        const auto raw = littleEndian(value);
        m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
    }
    void field(const std::string& value) {
        field(static_cast<std::uint32_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::uint64_t checksum() const {
        Checksum sum;
        sum.add(m_bytes);
        return sum.value();
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads the file front to back. The first fault it meets marks the whole file damaged: from
// then on nothing is left to read, so every later read fails at once, counts are 0 and numbers
// are 0, and the caller asks `damaged()` once at the end instead of after every read.
class SessionDecoder {
public:
    SessionDecoder(std::FILE* file, std::uint64_t size)
        : m_file(file), m_size(size), m_left(size) {}
    bool damaged() const { return m_damaged; }
    void markDamaged() {
        m_damaged = true;
        m_left = 0;
    }
    void bytes(std::span<std::uint8_t> data) {
        if (data.size() > m_left ||
            std::fread(data.data(), 1, data.size(), m_file) != data.size()) {
            markDamaged();
            std::ranges::fill(data, 0);
            return;
        }
        m_left -= data.size();
        m_checksum.add(data);
    }
    template <typename Number>
    Number number() {
        std::array<std::uint8_t, sizeof(Number)> raw{};
        bytes(raw);
        std::make_unsigned_t<Number> bits = 0;
        for (std::size_t i = raw.size(); i-- > 0;) {
            bits = static_cast<decltype(bits)>((bits << 8) | raw[i]);
        }
        return static_cast<Number>(bits);
    }
    void field(bool& value) {
        const auto stored = number<std::uint8_t>();
        if (stored > 1) {
            markDamaged();
        }
        value = stored == 1;
    }
    template <std::integral Number>
    void field(Number& value) {
        value = number<Number>();
    }
    void field(std::string& value) {
        value.assign(checkedCount(number<std::uint32_t>(), 1), '\0');
        bytes({reinterpret_cast<std::uint8_t*>(value.data()), value.size()});
    }
    std::uint64_t offset() const { return m_size - m_left; }
    // The checksum at the end covers what comes from here on.
    void restartChecksum() { m_checksum = Checksum(); }
    // Whether the next `size` bytes agree with the checksum stored after them. They are read
    // ahead and left to be read again, so that nothing in them is acted on before they are
    // found intact.
    bool blockAheadIntact(std::uint32_t size) {
        const std::uint64_t withChecksum = std::uint64_t{size} + 8;
        std::vector<std::uint8_t> block(m_left >= withChecksum ? withChecksum : 0);
        const long at = std::ftell(m_file);
        if (block.empty() || std::fread(block.data(), 1, block.size(), m_file) != block.size() ||
            std::fseek(m_file, at, SEEK_SET) != 0) {
            markDamaged();
            return false;
        }
        Checksum sum;
        sum.add(std::span(block).first(size));
        return std::ranges::equal(std::span(block).last(8), littleEndian(sum.value()));
    }
    // A count of items that the rest of the file must be able to hold.
    std::size_t checkedCount(std::uint64_t count, std::uint64_t itemSize) {
        if (count > m_left / itemSize) {
            markDamaged();
            return 0;
        }
        return static_cast<std::size_t>(count);
    }
    // The next `length` bytes, which start at a multiple of `alignment` after zeros and are
    // followed by Snapshot::kPadding zeros, mapped into memory instead of copied: a read of a
    // gigabyte then costs no fresh memory. The mapping is guarded: a program that cuts the
    // file short under it cannot crash this one, and SessionFileWatch tells that it happened.
    Snapshot mappedSnapshot(std::int32_t length, std::size_t alignment) {
        const std::uint64_t start = (m_size - m_left + alignment - 1) / alignment * alignment;
        const std::uint64_t end = start + static_cast<std::uint64_t>(length) + Snapshot::kPadding;
        if (m_damaged || end > m_size) {
            markDamaged();
            return Snapshot();
        }
        expectZeros(static_cast<std::size_t>(start - (m_size - m_left)));
        const auto mappedSize = static_cast<std::size_t>(end - start);
        std::optional<GuardedMapping> mapping =
            m_damaged ? std::nullopt
                      : GuardedMapping::map(::fileno(m_file), start, mappedSize, alignment);
        if (!mapping) {
            markDamaged();
            return Snapshot();
        }
        Snapshot read = mappedRead(std::move(*mapping), length);
        const std::span<const std::uint8_t> bytes(read.data(), mappedSize);
        if (std::ranges::any_of(bytes.last(Snapshot::kPadding),
                                [](std::uint8_t b) { return b != 0; }) ||
            std::fseek(m_file, static_cast<long>(end), SEEK_SET) != 0) {
            markDamaged();
            return Snapshot();
        }
        // Summed a piece at a time, each given back once summed: loading a large session then
        // holds little memory until its read is compared.
        constexpr std::size_t kPiece = std::size_t{64} << 20;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            const auto piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
            m_checksum.add(piece);
            releaseGuardedPages(piece.data(), piece.size());
        }
        m_left = m_size - end;
        return read;
    }
    void expectChecksumAtEnd() {
        const std::uint64_t expected = m_checksum.value();
        std::array<std::uint8_t, 8> raw{};
        if (m_left != raw.size() || std::fread(raw.data(), 1, raw.size(), m_file) != raw.size() ||
            raw != littleEndian(expected)) {
            markDamaged();
        }
    }

private:
    void expectZeros(std::size_t count) {
        std::vector<std::uint8_t> zeros(count);
        bytes(zeros);
        if (std::ranges::any_of(zeros, [](std::uint8_t b) { return b != 0; })) {
            markDamaged();
        }
    }

    std::FILE* m_file;
    std::uint64_t m_size;
    std::uint64_t m_left;
    Checksum m_checksum;
    bool m_damaged = false;
};

// The header's fields in the order they are stored, for writing and reading alike. The
// savegame's path is among them, so the checksum of the header is checked before the savegame
// is opened. A field added later comes at the end, in a layout of its own (a new magic), and is
// read only from files of that layout on.
template <typename Codec, typename Session>
void headerFields(Codec& codec, Session& session, std::int32_t& readLength, bool withValueKinds) {
    auto& state = session.state;
    for (auto* code : {&state.dataSize, &state.comparisonType, &state.compareTo, &state.dataType,
                       &state.showAddressAs, &state.showValuesAs}) {
        codec.field(*code);
    }
    codec.field(session.sizeAndTypeLocked);
    codec.field(state.savegamePath);
    codec.field(session.valueText);
    codec.field(state.savegameLength);
    codec.field(readLength);
    if (withValueKinds) {
        codec.field(state.numberKind);
        codec.field(state.byteOrder);
    }
}

struct ByteRun {
    std::int32_t first;
    std::int32_t length;
};

// The stretches of a read of `length` bytes that the values at `positions` (ascending) cover;
// merged, in order.
std::vector<ByteRun> runsOf(std::span<const std::int32_t> positions, std::int32_t width,
                            std::int32_t length) {
    std::vector<ByteRun> runs;
    for (const std::int32_t position : positions) {
        if (position > length) {
            break;
        }
        const std::int32_t last = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{position} + width - 1, length));
        if (!runs.empty() && position <= runs.back().first + runs.back().length) {
            runs.back().length = last - runs.back().first + 1;
        } else {
            runs.push_back({position, last - position + 1});
        }
    }
    return runs;
}

// The stretches that the values of the candidates, and of those an undo would bring back, cover.
std::vector<ByteRun> runsFor(const SearchSession& session, std::int32_t width,
                             std::int32_t length) {
    const PositionList& candidates = session.state.candidateOffsets.sortedPositions();
    if (!session.undoPoint) {
        return runsOf(candidates, width, length);
    }
    const PositionList& undone = session.undoPoint->candidates.sortedPositions();
    PositionList both;
    both.reserve(candidates.size() + undone.size());
    std::ranges::set_union(candidates, undone, std::back_inserter(both));
    return runsOf(both, width, length);
}

// The runs as far as a read of `length` bytes reaches.
void cutRunsAt(std::vector<ByteRun>& runs, std::int32_t length) {
    std::erase_if(runs, [&](const ByteRun& run) { return run.first > length; });
    if (!runs.empty()) {
        ByteRun& last = runs.back();
        last.length = std::min(last.length, length - last.first + 1);
    }
}

void encodeCandidates(SessionEncoder& out, const CandidateSet& candidates) {
    out.number(static_cast<std::uint8_t>(candidates.form()));
    out.number(candidates.extent());
    out.number(candidates.count());
    for (const std::uint64_t word : candidates.words()) {
        out.number(word);
    }
    for (const std::int32_t position : candidates.sortedPositions()) {
        out.number(position);
    }
    for (const std::int32_t position : candidates.excludedPositions()) {
        out.number(position);
    }
}

// `count` positions, strictly ascending from 1 up to `extent`.
PositionList decodePositions(SessionDecoder& in, std::int32_t count, std::int32_t extent) {
    PositionList positions(in.checkedCount(static_cast<std::uint32_t>(count), 4));
    std::int32_t previous = 0;
    for (auto& position : positions) {
        position = in.number<std::int32_t>();
        if (position <= previous || position > extent) {
            in.markDamaged();
            return {};
        }
        previous = position;
    }
    return positions;
}

// Candidates may reach past the read: those an undo brings back, once kept or back in place,
// lie in the savegame as it was before the last read shrank it. The next pass drops them.
CandidateSet decodeCandidates(SessionDecoder& in) {
    using Form = CandidateSet::Form;
    const auto form = static_cast<Form>(in.number<std::uint8_t>());
    const auto extent = in.number<std::int32_t>();
    const auto count = in.number<std::int32_t>();
    if (extent < 0 || count < 0 || count > extent) {
        in.markDamaged();
        return {};
    }
    CandidateSet candidates;
    switch (form) {
        case Form::Empty:
            break;
        case Form::AllPositions:
            candidates = CandidateSet::allPositions(extent);
            break;
        case Form::Bitmap: {
            BitmapWords words(in.checkedCount(wordsForPositions(extent), 8));
            for (auto& word : words) {
                word = in.number<std::uint64_t>();
            }
            const int usedBits = extent % CandidateSet::kWordBits;
            if (in.damaged() || (usedBits != 0 && (words.back() >> usedBits) != 0)) {
                in.markDamaged();
                return {};
            }
            candidates = CandidateSet::fromBitmap(std::move(words), extent);
            break;
        }
        case Form::Sorted:
            candidates = CandidateSet::fromPositions(decodePositions(in, count, extent));
            break;
        case Form::AllBut:
            candidates =
                CandidateSet::allPositionsBut(extent, decodePositions(in, extent - count, extent));
            break;
        default:
            in.markDamaged();
            return {};
    }
    if (candidates.count() != count) {
        in.markDamaged();
        return {};
    }
    return candidates;
}

// The read as the file stores it. A stored length is only trusted once the whole file is found
// intact, so that a damaged one cannot cost gigabytes of memory: runs are kept as they are
// until then, and only a whole read, which costs no memory, is mapped at once.
using StoredRuns = std::vector<std::pair<ByteRun, std::vector<std::uint8_t>>>;
using StoredRead = std::variant<Snapshot, StoredRuns>;

// `impliedAlignment` is where a whole read starts in layouts that do not say so themselves.
StoredRead decodeStoredRead(SessionDecoder& in, std::int32_t length,
                            std::optional<std::size_t> impliedAlignment) {
    const auto storage = static_cast<SnapshotStorage>(in.number<std::uint8_t>());
    if (storage == SnapshotStorage::Whole) {
        if (impliedAlignment) {
            return in.mappedSnapshot(length, *impliedAlignment);
        }
        const auto shift = in.number<std::uint8_t>();
        if (shift != kPageShift && shift != kHugePageShift) {
            in.markDamaged();
            return Snapshot();
        }
        return in.mappedSnapshot(length, std::size_t{1} << shift);
    }
    if (storage != SnapshotStorage::Runs) {
        in.markDamaged();
        return Snapshot();
    }
    StoredRuns runs(in.checkedCount(in.number<std::uint32_t>(), 9));
    std::int64_t nextFree = 1;
    for (auto& [run, stored] : runs) {
        run.first = in.number<std::int32_t>();
        run.length = in.number<std::int32_t>();
        if (in.damaged() || run.first < nextFree || run.length < 1 ||
            std::int64_t{run.first} + run.length - 1 > length) {
            in.markDamaged();
            return Snapshot();
        }
        stored.resize(in.checkedCount(static_cast<std::uint32_t>(run.length), 1));
        in.bytes(stored);
        nextFree = std::int64_t{run.first} + run.length;
    }
    return runs;
}

// The read of an intact file: runs are laid out at their positions, zeros between them, which
// cost no memory.
Snapshot snapshotOf(StoredRead stored, std::int32_t length) {
    if (auto* whole = std::get_if<Snapshot>(&stored)) {
        return std::move(*whole);
    }
    Snapshot::Builder builder = Snapshot::Builder::sparse(length);
    const auto bytes = builder.bytes();
    for (const auto& [run, kept] : std::get<StoredRuns>(stored)) {
        std::ranges::copy(kept, bytes.begin() + (run.first - 1));
    }
    return std::move(builder).finish(length);
}

std::int32_t valueWidth(const SearchState& state) {
    return std::clamp<std::int32_t>(state.dataSize, DataSize::kOneByte, DataSize::kEightBytes);
}

// Few enough candidates that storing the bytes of their values costs less than the whole read.
bool sparse(const CandidateSet& candidates, std::int32_t width, std::int32_t readLength) {
    return candidates.form() == CandidateSet::Form::Sorted &&
           std::int64_t{candidates.count()} * (width + 8) < readLength;
}

// Once the data size is locked, only the bytes of the candidates' values, and of those an undo
// brings back, are kept, when they are few.
bool keepsRuns(const SearchSession& session) {
    const std::int32_t width = valueWidth(session.state);
    const std::int32_t length = session.state.previousImage.length();
    return session.sizeAndTypeLocked && sparse(session.state.candidateOffsets, width, length) &&
           (!session.undoPoint || sparse(session.undoPoint->candidates, width, length));
}

// The magic, the header and the header's checksum.
std::vector<std::uint8_t> headOf(const SearchSession& session, std::int32_t readLength) {
    HeaderEncoder header;
    headerFields(header, session, readLength, true);
    const auto size = littleEndian(static_cast<std::uint32_t>(header.bytes().size()));
    const auto sum = littleEndian(header.checksum());
    std::vector<std::uint8_t> head;
    head.reserve(kMagic.size() + size.size() + header.bytes().size() + sum.size());
    for (const std::span<const std::uint8_t> part :
         {std::span<const std::uint8_t>(kMagic), std::span<const std::uint8_t>(size),
          std::span<const std::uint8_t>(header.bytes()), std::span<const std::uint8_t>(sum)}) {
        head.insert(head.end(), part.begin(), part.end());
    }
    return head;
}

// The start of a whole read: it begins at a boundary that the file names, after zeros.
std::size_t encodeWholeReadStart(SessionEncoder& out, std::int32_t length) {
    const std::uint8_t shift = snapshotAlignmentShift(length);
    out.number(static_cast<std::uint8_t>(SnapshotStorage::Whole));
    out.number(shift);
    out.alignTo(std::size_t{1} << shift);
    return std::size_t{1} << shift;
}

void encodeRuns(SessionEncoder& out, const Snapshot& read, const std::vector<ByteRun>& runs) {
    out.number(static_cast<std::uint8_t>(SnapshotStorage::Runs));
    out.number(static_cast<std::uint32_t>(runs.size()));
    for (const ByteRun& run : runs) {
        out.number(run.first);
        out.number(run.length);
        out.bytes(read.bytes().subspan(static_cast<std::size_t>(run.first - 1),
                                       static_cast<std::size_t>(run.length)));
    }
}

// Only the bytes of the runs the values at `positions` cover, read from the savegame as it
// streams past, at their places in a read of the savegame's length; the rest reads as zeros
// and costs no memory. `runs` becomes what was read.
std::variant<Snapshot, SavegameFailure> readRunsOfSavegame(const std::string& savegame,
                                                           std::span<const std::int32_t> positions,
                                                           std::int32_t width,
                                                           std::vector<ByteRun>& runs) {
    std::optional<Snapshot::Builder> builder;
    std::size_t at = 0;
    std::size_t nextRun = 0;
    const auto read = streamSavegame(
        savegame,
        [&](std::int32_t length) {
            builder.emplace(Snapshot::Builder::sparse(length));
            runs = runsOf(positions, width, length);
        },
        [&](std::span<const std::uint8_t> piece) {
            const std::size_t end = at + piece.size();
            for (; nextRun < runs.size(); ++nextRun) {
                const auto first = static_cast<std::size_t>(runs[nextRun].first - 1);
                const auto last = first + static_cast<std::size_t>(runs[nextRun].length);
                if (first >= end) {
                    break;
                }
                const std::size_t from = std::max(first, at);
                const std::size_t to = std::min(last, end);
                std::ranges::copy(piece.subspan(from - at, to - from),
                                  builder->bytes().begin() + static_cast<std::ptrdiff_t>(from));
                if (last > end) {
                    break;
                }
            }
            at = end;
            return true;
        });
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        return *failure;
    }
    const auto length = std::get<std::int32_t>(read);
    cutRunsAt(runs, length);
    return std::move(*builder).finish(length);
}

// What follows the read: the candidates, what an undo brings back, and the checksum.
void encodeSearchAndChecksum(SessionEncoder& out, const SearchSession& session) {
    encodeCandidates(out, session.state.candidateOffsets);
    out.number(static_cast<std::uint8_t>(session.undoPoint.has_value()));
    if (session.undoPoint) {
        out.number(static_cast<std::uint8_t>(session.undoPoint->sizeAndTypeLocked));
        encodeCandidates(out, session.undoPoint->candidates);
    }
    out.checksum();
}

std::optional<SessionFailure> putInPlace(AtomicFileWriter& file,
                                         const std::function<bool()>& beforeReplace) {
    if (const auto error = file.finish()) {
        return SessionFailure{SessionFailure::Kind::Unwritable, *error};
    }
    if (beforeReplace && !beforeReplace()) {
        return SessionFailure{SessionFailure::Kind::Withdrawn};
    }
    if (const auto error = file.commit()) {
        return SessionFailure{SessionFailure::Kind::Unwritable, *error};
    }
    return std::nullopt;
}

}  // namespace

// A read that went straight into a new session file as the savegame was read, and is mapped
// back from there; the rest of the session follows once the step is done.
struct SessionWriter::StreamedRead {
    explicit StreamedRead(const std::string& path) : file(path) {}

    AtomicFileWriter file;
    std::vector<std::uint8_t> head;
    std::optional<SessionEncoder> out;
    Snapshot read;
};

// A read of only the bytes a pass over few candidates needs: what the session will keep.
struct SessionWriter::PartialRead {
    Snapshot read;
    std::vector<ByteRun> runs;
};

SessionWriter::SessionWriter(std::string path) : m_path(std::move(path)) {}
SessionWriter::~SessionWriter() = default;

std::variant<Snapshot, SavegameFailure> SessionWriter::readSavegameFor(
    const SearchSession& session) {
    // An earlier read is not the one the session will hold.
    m_streamed.reset();
    m_partial.reset();
    const SearchState& state = session.state;
    const std::string& savegame = state.savegamePath;
    // A pass over candidates whose bytes are all that its session keeps (theirs are the values
    // it compares, and theirs come back with an undo) does not stream the read into it. When
    // they are few it reads only their bytes; that pays while they lie on few pages, since each
    // page written costs a fault of its own. More of them are read whole, into huge pages.
    const std::int32_t width = valueWidth(state);
    const std::int32_t lastLength = state.previousImage.length();
    if (session.sizeAndTypeLocked && sparse(state.candidateOffsets, width, lastLength)) {
        constexpr std::int64_t kPositionsPerCandidateReadAlone = std::int64_t{1} << 16;
        if (std::int64_t{state.candidateOffsets.count()} * kPositionsPerCandidateReadAlone >
            lastLength) {
            return readSavegame(savegame);
        }
        auto partial = std::make_unique<PartialRead>();
        auto read = readRunsOfSavegame(savegame, state.candidateOffsets.sortedPositions(), width,
                                       partial->runs);
        if (const auto* snapshot = std::get_if<Snapshot>(&read)) {
            partial->read = *snapshot;
            m_partial = std::move(partial);
        }
        return read;
    }
    auto streamed = std::make_unique<StreamedRead>(m_path);
    std::uint64_t readStart = 0;
    std::size_t alignment = 0;
    const auto read = streamSavegame(
        savegame,
        [&](std::int32_t length) {
            streamed->head = headOf(session, length);
            streamed->file.write(streamed->head);
            SessionEncoder& out = streamed->out.emplace(streamed->file, streamed->head.size());
            alignment = encodeWholeReadStart(out, length);
            readStart = out.written();
        },
        [&](std::span<const std::uint8_t> piece) {
            streamed->out->bytes(piece);
            return !streamed->file.failed();
        });
    if (const auto* failure = std::get_if<SavegameFailure>(&read)) {
        return *failure;
    }
    const auto length = std::get<std::int32_t>(read);
    streamed->out->zeros(Snapshot::kPadding);
    auto mapping = streamed->file.mapWritten(
        readStart, static_cast<std::size_t>(length) + Snapshot::kPadding, alignment);
    if (!mapping) {
        // The disk is full, or the system would not map the file: the savegame is read into
        // memory, and the session is written from there when it is saved (or fails then).
        return readSavegame(savegame);
    }
    streamed->read = mappedRead(std::move(*mapping), length);
    m_streamed = std::move(streamed);
    return m_streamed->read;
}

std::optional<SessionFailure> SessionWriter::commit(const SearchSession& session,
                                                    const std::function<bool()>& beforeReplace) {
    const Snapshot& read = session.state.previousImage;
    const auto head = headOf(session, read.length());
    if (auto streamed = std::move(m_streamed); streamed && read.sharesBufferWith(streamed->read)) {
        // The header is mended in place when the step changed it (the length of a read the
        // file shrank under, the savegame's length a new search records); one that changed
        // size is written anew with the rest.
        if (head.size() == streamed->head.size()) {
            if (head != streamed->head) {
                streamed->file.rewrite(0, head);
            }
            encodeSearchAndChecksum(*streamed->out, session);
            return putInPlace(streamed->file, beforeReplace);
        }
    }
    AtomicFileWriter file(m_path);
    file.write(head);
    SessionEncoder out(file, head.size());
    if (auto partial = std::move(m_partial); partial && read.sharesBufferWith(partial->read)) {
        // Only these bytes were read: they cover the candidates and those an undo brings back.
        encodeRuns(out, read, partial->runs);
    } else if (keepsRuns(session)) {
        encodeRuns(out, read, runsFor(session, valueWidth(session.state), read.length()));
    } else {
        encodeWholeReadStart(out, read.length());
        out.bytes(read.bytes());
        out.zeros(Snapshot::kPadding);
    }
    encodeSearchAndChecksum(out, session);
    return putInPlace(file, beforeReplace);
}

std::optional<SessionFailure> writeSession(const std::string& path, const SearchSession& session,
                                           const std::function<bool()>& beforeReplace) {
    return SessionWriter(path).commit(session, beforeReplace);
}

std::variant<SearchSession, SessionFailure> readSession(const std::string& path) {
    const SessionFileWatch watch(path);
    auto opened = openForReading(path);
    if (const auto* error = std::get_if<FileError>(&opened)) {
        return SessionFailure{SessionFailure::Kind::Unreadable, *error};
    }
    const auto& [descriptor, status] = std::get<FileForReading>(opened);
    const SessionFailure notASession{SessionFailure::Kind::NotASession};
    if (!S_ISREG(status.st_mode)) {
        return notASession;
    }
    // The stream reads from the file that was opened and checked, not from whatever the path
    // names by now.
    const int copy = ::dup(descriptor.get());
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        copy >= 0 ? ::fdopen(copy, "rb") : nullptr, &std::fclose);
    if (!file) {
        const SessionFailure failure{SessionFailure::Kind::Unreadable, fileErrorFromErrno(errno)};
        if (copy >= 0) {
            ::close(copy);
        }
        return failure;
    }
    try {
        SessionDecoder in(file.get(), static_cast<std::uint64_t>(status.st_size));
        Magic magic{};
        in.bytes(magic);
        const bool readFirst = magic == kMagic;
        const bool withValueKinds = readFirst || magic == kMagicReadLast;
        const bool headerChecked = withValueKinds || magic == kMagicWithoutValueKinds;
        if (!headerChecked && magic != kMagicWithoutHeaderChecksum && magic != kMagicPageAligned) {
            return notASession;
        }
        std::uint64_t headerEnd = 0;
        if (headerChecked) {
            const auto headerSize = in.number<std::uint32_t>();
            if (!in.blockAheadIntact(headerSize)) {
                return notASession;
            }
            headerEnd = in.offset() + headerSize;
        }
        SearchSession session;
        SearchState& state = session.state;
        std::int32_t readLength = 0;
        headerFields(in, session, readLength, withValueKinds);
        if (headerChecked) {
            if (in.offset() != headerEnd) {
                in.markDamaged();
            }
            in.number<std::uint64_t>();  // the header's checksum, found right above
        }
        if (in.damaged() || state.savegameLength < 0 || readLength < 1) {
            return notASession;
        }
        StoredRead stored;
        if (readFirst) {
            in.restartChecksum();
            stored = decodeStoredRead(in, readLength, std::nullopt);
        }
        state.candidateOffsets = decodeCandidates(in);
        if (withValueKinds && in.number<std::uint8_t>() != 0) {
            const bool lockedBefore = in.number<std::uint8_t>() != 0;
            session.undoPoint.emplace(decodeCandidates(in), lockedBefore);
        }
        if (!readFirst) {
            stored = decodeStoredRead(
                in, readLength,
                magic == kMagicPageAligned ? kPageAlignment : snapshotAlignment(readLength));
        }
        in.expectChecksumAtEnd();
        if (!watch.unchanged()) {
            return SessionFailure{SessionFailure::Kind::Changed};
        }
        if (in.damaged()) {
            return notASession;
        }
        state.previousImage = snapshotOf(std::move(stored), readLength);
        state.currentImage = state.previousImage;
        return session;
    } catch (const std::bad_alloc&) {
        return notASession;
    }
}

SessionFileWatch::SessionFileWatch(std::string path)
    : m_path(std::move(path)), m_identity(identityOf(m_path)), m_faults(guardedMappingFaults()) {}

bool SessionFileWatch::unchanged() const {
    return guardedMappingFaults() == m_faults && identityOf(m_path) == m_identity;
}

}  // namespace trovelight
