// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/project_file.h"

#include <array>
#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"

namespace trovelight {
namespace {

constexpr std::array<std::uint8_t, 10> kMagic{'T', 'L', 'P', '1', '.', '0', 0, 0, 0, 0};
constexpr std::size_t kPathField = 255;

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

std::int64_t projectBytesNeeded(std::int32_t candidateCount) {
    return std::int64_t{candidateCount} * kProjectRecordBytes + kProjectHeaderBytes;
}

std::optional<ProjectSaveFailure> saveProjectFile(const std::string& path, const SearchState& state,
                                                  const FreeSpaceQuery& freeSpace,
                                                  const StatusReport& report,
                                                  const std::function<bool()>& beforeReplace) {
    const auto& candidates = state.candidateOffsets;
    if (const auto available = freeSpace(path);
        available &&
        *available < static_cast<std::uint64_t>(projectBytesNeeded(candidates.count()))) {
        return ProjectSaveFailure{ProjectSaveFailure::Kind::NotEnoughSpace};
    }
    report(WorkStep::SavingProject);
    AtomicFileWriter file(path);
    std::vector<std::uint8_t> header(kMagic.begin(), kMagic.end());
    const std::string_view savegame = state.savegamePath;
    const std::string_view kept = savegame.substr(0, kPathField);
    header.insert(header.end(), kept.begin(), kept.end());
    header.resize(kMagic.size() + kPathField, 0);
    putLittleEndian(header, static_cast<std::uint32_t>(candidates.count()));
    file.write(header);

    std::vector<std::uint8_t> records;
    constexpr std::size_t kRecordsPerWrite = 1 << 16;
    records.reserve(kRecordsPerWrite * kProjectRecordBytes);
    candidates.forEach([&](std::int32_t position) {
        putLittleEndian(records, static_cast<std::uint32_t>(position));
        records.push_back(state.currentImage.byteAt(position));
        records.push_back(state.previousImage.byteAt(position));
        if (records.size() == records.capacity()) {
            file.write(records);
            records.clear();
        }
    });
    file.write(records);
    if (const auto error = file.finish()) {
        return ProjectSaveFailure{ProjectSaveFailure::Kind::WriteFailed, *error};
    }
    if (beforeReplace && !beforeReplace()) {
        return ProjectSaveFailure{ProjectSaveFailure::Kind::Withdrawn};
    }
    if (const auto error = file.commit()) {
        return ProjectSaveFailure{ProjectSaveFailure::Kind::WriteFailed, *error};
    }
    report(WorkStep::Done);
    return std::nullopt;
}

bool FileExist(const std::string& path) {
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    return !error && length != 0;
}

std::string RemoveBackSlash(std::string_view path) {
    const std::size_t backslash = path.rfind('\\');
    const std::size_t nameStart = backslash == std::string_view::npos ? 0 : backslash + 1;
    const std::string_view name = path.substr(nameStart);
    return std::string(name.substr(0, name.find('.')));
}

}  // namespace trovelight
