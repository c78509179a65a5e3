// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_errors.h"

namespace trovelight {

// Writes a file we own so that a crash or a full disk never leaves it half-written: the bytes
// go to a temporary file in the same folder, which is flushed to disk and then renamed over the
// target. Until commit() succeeds the target is untouched; an uncommitted temporary file is
// removed.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string target);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // The first failure is kept; later writes do nothing.
    void write(std::span<const std::uint8_t> bytes);
    std::optional<FileError> commit();

private:
    void flushBuffer();
    void fail(int errorCode);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    std::vector<std::uint8_t> m_buffer;
    std::optional<FileError> m_error;
};

}  // namespace trovelight
