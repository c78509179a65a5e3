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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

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

std::variant<Snapshot, SavegameFailure> readSavegame(const std::string& path,
                                                     const ProgressReport& progress) {
    // Non-blocking, so that a named pipe without a writer cannot hang the program.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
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
    std::optional<Snapshot::Builder> builder;
    try {
        builder.emplace(length);
    } catch (const std::bad_alloc&) {
        return systemFailure(ENOMEM);
    }
    const auto bytes = builder->bytes();
    std::size_t done = 0;
    constexpr std::size_t kPiece = std::size_t{64} << 20;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(file.get(), bytes.data() + done, std::min(kPiece, bytes.size() - done));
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
    return std::move(*builder).finish(static_cast<std::int32_t>(done));
}

}  // namespace trovelight
