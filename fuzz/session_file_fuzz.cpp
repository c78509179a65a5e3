// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The session file of the command line. Any bytes in its place are read without a crash and
// without memory the file's own size cannot justify; and a session made from the input is
// written and read back with everything the next pass needs.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "session/session_file.h"
#include "support/pass_reference.h"

namespace {

// Aborts instead of asserting, so a broken property is reported as a crash by the fuzzer even when
// NDEBUG turns assert off.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One file per fuzzing process, in the fastest temporary folder there is.
const std::string& scratchPath() {
    // The lambda runs once per process, so every call returns the same path; the process id keeps
    // fuzzing processes that run side by side from writing one another's file.
    static const std::string path = [] {
        // /dev/shm is used only when it is writable; otherwise the file goes to /tmp.
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/trovelight-fuzz-" + std::to_string(::getpid()) + ".session";
    }();
    return path;
}

// Writes the raw input as a session file and reads it back; a failed read is accepted, and only a
// read that yields a session is checked for the two invariants below.
void readAnyBytes(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    require(file != nullptr);
    // A short write would make the reader see other bytes than the input.
    require(std::fwrite(data, 1, size, file) == size);
    // The file is closed before reading so that all written bytes are flushed to it.
    std::fclose(file);
    const auto loaded = trovelight::readSession(scratchPath());
    if (const auto* session = std::get_if<trovelight::SearchSession>(&loaded)) {
        const auto& state = session->state;
        require(state.candidateOffsets.count() <= state.previousImage.length());
        require(state.currentImage.sharesBufferWith(state.previousImage));
    }
}

// Builds a session from the input, field by field, in a fixed order of consumption.
trovelight::SearchSession sessionFrom(FuzzedDataProvider& input) {
    trovelight::SearchSession session;
    auto& state = session.state;
    // Each of the six codes takes any 16-bit value, so codes outside the ones the window uses are
    // written and read too.
    for (std::int16_t* code : {&state.dataSize, &state.comparisonType, &state.compareTo,
                               &state.dataType, &state.showAddressAs, &state.showValuesAs}) {
        *code = input.ConsumeIntegral<std::int16_t>();
    }
    session.sizeAndTypeLocked = input.ConsumeBool();
    state.savegamePath = input.ConsumeRandomLengthString(300);
    session.valueText = input.ConsumeRandomLengthString(40);
    state.savegameLength = input.ConsumeIntegralInRange<std::int32_t>(0, INT32_MAX);
    const auto form = input.PickValueInArray(
        {trovelight::CandidateSet::Form::AllPositions, trovelight::CandidateSet::Form::Bitmap,
         trovelight::CandidateSet::Form::Sorted, trovelight::CandidateSet::Form::AllBut});
    const auto length = input.ConsumeIntegralInRange<std::int32_t>(1, 5000);
    std::vector<std::int32_t> positions;
    // Positions start at 1 and step by 1 to 301, e.g. 1, then 1 + 1 + 4 = 6 when 4 is consumed;
    // the step is at least 1, so the loop ends, and it stops early once the input is used up.
    for (std::int32_t p = 1; p <= length && input.remaining_bytes() > 0;) {
        positions.push_back(p);
        p += 1 + input.ConsumeIntegralInRange<std::int32_t>(0, 300);
    }
    std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(length);
    // A short input is padded with 0x5A, so the image always has exactly `length` bytes.
    bytes.resize(static_cast<std::size_t>(length), 0x5A);
    state.previousImage = trovelight::Snapshot::fromBytes(bytes);
    // The current image is the previous one, so both share one buffer, as the read check above
    // expects of any loaded session.
    state.currentImage = state.previousImage;
    state.candidateOffsets = trovelight::testing::candidatesInForm(form, positions, length);
    return session;
}

void writeAndReadBack(FuzzedDataProvider& input) {
    const trovelight::SearchSession written = sessionFrom(input);
    // writeSession's result must be false for the write to count as successful here.
    require(!trovelight::writeSession(scratchPath(), written));
    const auto loaded = trovelight::readSession(scratchPath());
    // Unlike arbitrary bytes, a file this program wrote must always read back as a session.
    require(std::holds_alternative<trovelight::SearchSession>(loaded));
    const trovelight::SearchSession& read = std::get<trovelight::SearchSession>(loaded);
    const auto& a = written.state;
    const auto& b = read.state;
    require(b.dataSize == a.dataSize && b.comparisonType == a.comparisonType &&
            b.compareTo == a.compareTo && b.dataType == a.dataType &&
            b.showAddressAs == a.showAddressAs && b.showValuesAs == a.showValuesAs);
    require(read.sizeAndTypeLocked == written.sizeAndTypeLocked);
    require(b.savegamePath == a.savegamePath && read.valueText == written.valueText);
    require(b.savegameLength == a.savegameLength);
    require(b.previousImage.length() == a.previousImage.length());
    require(b.candidateOffsets == a.candidateOffsets);
    // Every byte the candidates' values are made of comes back; with the size locked the file
    // may drop the others.
    const std::int32_t width = std::clamp<std::int32_t>(a.dataSize, trovelight::DataSize::kOneByte,
                                                        trovelight::DataSize::kFourBytes);
    a.candidateOffsets.forEach([&](std::int32_t position) {
        for (std::int32_t k = 0; k < width; ++k) {
            require(b.previousImage.byteAt(position + k) == a.previousImage.byteAt(position + k));
        }
    });
    // Only an unlocked size requires the whole image to come back byte for byte.
    if (!written.sizeAndTypeLocked) {
        require(std::ranges::equal(b.previousImage.bytes(), a.previousImage.bytes()));
    }
}

}  // namespace

// The same bytes serve twice: first as a raw file, then as the source of a session to round-trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAnyBytes(data, size);
    FuzzedDataProvider input(data, size);
    writeAndReadBack(input);
    return 0;
}
