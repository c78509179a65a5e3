// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace trovelight::testing {

// While it lives, no file of this process can grow past `bytes`: a write beyond fails as on a
// full disk. Unlike permissions, it binds the super-user too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit m_original{};
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace trovelight::testing
