// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "support/file_size_limit.h"

#include <stdexcept>

namespace trovelight::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &m_original) != 0) {
        throw std::runtime_error("cannot read the file-size limit");
    }
    // Ignoring SIGXFSZ keeps a write past the limit from killing the process, so the write fails
    // instead.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_original;
    // Only the soft limit is lowered, so the destructor can raise it back without privilege.
    limited.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        throw std::runtime_error("cannot set the file-size limit");
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_original);
    std::signal(SIGXFSZ, m_previousHandler);
}

}  // namespace trovelight::testing
