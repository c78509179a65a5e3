// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "app/messages.h"

namespace trovelight {
namespace {

SavegameFailure systemFailure(int errorCode) {
    return {SavegameFailure::Kind::FileSystem, fileErrorFromErrno(errorCode)};
}

}  // namespace

std::string failureMessage(const SavegameFailure& failure) {
    switch (failure.kind) {
        case SavegameFailure::Kind::Empty:
            return std::string(messages::kSavegameEmpty);
        case SavegameFailure::Kind::TooLarge:
            return std::string(messages::kSavegameTooLarge);
        case SavegameFailure::Kind::FileSystem:
            break;
    }
    return fileErrorMessage(failure.error);
}

OpenedSavegame::OpenedSavegame(FileDescriptor file, Snapshot::Builder buffer)
    : m_file(std::move(file)),
      m_buffer(std::move(buffer)),
      m_pageIn(m_buffer.bytes().data(), m_buffer.bytes().size()) {}

std::variant<OpenedSavegame, SavegameFailure> OpenedSavegame::open(const std::string& path) {
    // Non-blocking, so that a named pipe without a writer cannot hang the program.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return systemFailure(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return systemFailure(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return systemFailure(EISDIR);
    }
    if (status.st_size > kLargestSavegame) {
        return SavegameFailure{SavegameFailure::Kind::TooLarge};
    }
    const auto length = static_cast<std::int32_t>(status.st_size);
    if (length == 0) {
        return SavegameFailure{SavegameFailure::Kind::Empty};
    }
    try {
        return OpenedSavegame(std::move(file), Snapshot::Builder(length));
    } catch (const std::bad_alloc&) {
        return systemFailure(ENOMEM);
    }
}

std::variant<Snapshot, SavegameFailure> OpenedSavegame::read(const ProgressReport& progress) && {
    const auto bytes = m_buffer.bytes();
    std::size_t done = 0;
    constexpr std::size_t kPiece = std::size_t{64} << 20;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(m_file.get(), bytes.data() + done, std::min(kPiece, bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemFailure(errno);
        }
        if (got == 0) {
            break;  // the file shrank while it was read: keep what it still holds
        }
        done += static_cast<std::size_t>(got);
        if (progress) {
            progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(bytes.size()));
        }
    }
    if (done == 0) {
        return SavegameFailure{SavegameFailure::Kind::Empty};
    }
    m_pageIn = BackgroundPageIn();
    return std::move(m_buffer).finish(static_cast<std::int32_t>(done));
}

std::variant<Snapshot, SavegameFailure> readSavegame(const std::string& path,
                                                     const ProgressReport& progress) {
    auto opened = OpenedSavegame::open(path);
    if (auto* failure = std::get_if<SavegameFailure>(&opened)) {
        return *failure;
    }
    return std::get<OpenedSavegame>(std::move(opened)).read(progress);
}

}  // namespace trovelight
