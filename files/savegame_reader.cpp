// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "files/savegame_reader.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/file_reading.h"
#include "search/large_buffer.h"

namespace trovelight {
namespace {

SavegameFailure systemFailure(int errorCode) {
    return {SavegameFailure::Kind::FileSystem, fileErrorFromErrno(errorCode)};
}

// A savegame opened and measured: refused when empty or too large for positions to count.
[[nodiscard]] std::variant<FileForReading, SavegameFailure> openSavegame(const std::string& path) {
    auto opened = openForReading(path);
    if (const auto* error = std::get_if<FileError>(&opened)) {
        return SavegameFailure{SavegameFailure::Kind::FileSystem, *error};
    }
    const auto& status = std::get<FileForReading>(opened).status;
    if (status.st_size > kLargestSavegame) {
        return SavegameFailure{SavegameFailure::Kind::TooLarge};
    }
    if (status.st_size == 0) {
        return SavegameFailure{SavegameFailure::Kind::Empty};
    }
    return std::get<FileForReading>(std::move(opened));
}

// Reads into `into` until it is full or the file ends; the bytes read, or the error.
std::variant<std::size_t, int> readInto(int fd, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::read(fd, into.data() + done, into.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

// The read of one savegame, on the thread that opened it or on one of its own.
struct OpenedSavegame::Reading {
    Reading(FileDescriptor opened, std::int32_t length)
        : file(std::move(opened)),
          buffer(length),
          pageIn(buffer.bytes().data(), buffer.bytes().size()) {}

    FileDescriptor file;
    Snapshot::Builder buffer;
    // Fresh memory costs more than the copy into it: the kernel pages the buffer in from the
    // far end while the read fills it from the front.
    BackgroundPageIn pageIn;
    // Bytes read so far, kFinished added once the read has stopped; waiters wait on it.
    std::atomic<std::uint64_t> progress = 0;
    static constexpr std::uint64_t kFinished = std::uint64_t{1} << 62;
    // Set by the read before it finishes.
    std::size_t done = 0;
    int error = 0;
    std::jthread reader;

    void readAll(const std::stop_token& stop) {
        const auto bytes = buffer.bytes();
        // Pieces small enough to tell progress often and to stop soon when asked.
        constexpr std::size_t kPiece = std::size_t{8} << 20;
        while (done < bytes.size() && !stop.stop_requested()) {
            const auto got =
                readInto(file.get(), bytes.subspan(done, std::min(kPiece, bytes.size() - done)));
            if (const int* failure = std::get_if<int>(&got)) {
                error = *failure;
                break;
            }
            if (std::get<std::size_t>(got) == 0) {
                break;  // the file shrank while it was read: keep what it still holds
            }
            done += std::get<std::size_t>(got);
            progress.store(done);
            progress.notify_all();
        }
        progress.store(done | kFinished);
        progress.notify_all();
    }
};

OpenedSavegame::OpenedSavegame(std::unique_ptr<Reading> reading) : m_reading(std::move(reading)) {
    // A thread costs more than reading a few megabytes does.
    constexpr std::size_t kWorthAThread = std::size_t{8} << 20;
    if (m_reading->buffer.bytes().size() >= kWorthAThread) {
        m_reading->reader = std::jthread(
            [reading = m_reading.get()](const std::stop_token& stop) { reading->readAll(stop); });
    }
}

OpenedSavegame::OpenedSavegame(OpenedSavegame&&) noexcept = default;
OpenedSavegame::~OpenedSavegame() = default;

std::variant<OpenedSavegame, SavegameFailure> OpenedSavegame::open(const std::string& path) {
    auto opened = openSavegame(path);
    if (const auto* failure = std::get_if<SavegameFailure>(&opened)) {
        return *failure;
    }
    auto& [file, status] = std::get<FileForReading>(opened);
    const auto length = static_cast<std::int32_t>(status.st_size);
    try {
        return OpenedSavegame(std::make_unique<Reading>(std::move(file), length));
    } catch (const std::bad_alloc&) {
        return systemFailure(ENOMEM);
    } catch (const std::system_error& noThread) {
        return systemFailure(noThread.code().value());
    }
}

std::variant<Snapshot, SavegameFailure> OpenedSavegame::read(const ProgressReport& progress) && {
    Reading& reading = *m_reading;
    if (reading.reader.joinable()) {
        for (std::uint64_t seen = reading.progress.load(); (seen & Reading::kFinished) == 0;
             seen = reading.progress.load()) {
            if (progress) {
                progress(static_cast<std::int64_t>(seen),
                         static_cast<std::int64_t>(reading.buffer.bytes().size()));
            }
            reading.progress.wait(seen);
        }
        reading.reader.join();
    } else {
        reading.readAll({});
    }
    reading.pageIn = BackgroundPageIn();
    if (reading.error != 0) {
        return systemFailure(reading.error);
    }
    if (reading.done == 0) {
        return SavegameFailure{SavegameFailure::Kind::Empty};
    }
    if (progress) {
        progress(static_cast<std::int64_t>(reading.done),
                 static_cast<std::int64_t>(reading.buffer.bytes().size()));
    }
    return std::move(reading.buffer).finish(static_cast<std::int32_t>(reading.done));
}

std::variant<std::int32_t, SavegameFailure> streamSavegame(
    const std::string& path, const std::function<void(std::int32_t length)>& starting,
    const std::function<bool(std::span<const std::uint8_t> piece)>& take) {
    auto opened = openSavegame(path);
    if (const auto* failure = std::get_if<SavegameFailure>(&opened)) {
        return *failure;
    }
    const auto& [file, status] = std::get<FileForReading>(opened);
    const auto length = static_cast<std::int32_t>(status.st_size);
    starting(length);
    // The kernel copies the cached file into the same memory every time. Pieces of whole huge
    // pages: a file written in such pieces is cached in huge pages, and mapping it back then
    // costs one entry per 2 MiB instead of one per 4 KiB.
    constexpr std::size_t kPiece = std::size_t{8} << 20;
    std::vector<std::uint8_t> buffer(std::min(kPiece, static_cast<std::size_t>(length)));
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(length)) {
        const auto piece = std::span(buffer).first(
            std::min(buffer.size(), static_cast<std::size_t>(length) - done));
        const auto got = readInto(file.get(), piece);
        if (const int* failure = std::get_if<int>(&got)) {
            return systemFailure(*failure);
        }
        const std::size_t read = std::get<std::size_t>(got);
        if (read == 0) {
            break;  // the file shrank while it was read: keep what it still holds
        }
        done += read;
        if (!take(piece.first(read))) {
            break;
        }
        if (read < piece.size()) {
            break;
        }
    }
    if (done == 0) {
        return SavegameFailure{SavegameFailure::Kind::Empty};
    }
    return static_cast<std::int32_t>(done);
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
