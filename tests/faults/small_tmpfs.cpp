// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "faults/small_tmpfs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace trovelight::testing {

// Mounting over the folder can fail, for instance without the right to mount; that leaves
// m_mounted false instead of throwing, so callers must check mounted().
SmallTmpfs::SmallTmpfs(std::size_t bytes) {
    // The size option caps the new file system, so fill() meets a full disk after about that many
    // bytes.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_mounted =
        ::mount("tmpfs", path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallTmpfs::~SmallTmpfs() {
    // Only a mount that succeeded is undone; MNT_DETACH lets go even while a file there is still
    // open.
    if (m_mounted) {
        ::umount2(path().c_str(), MNT_DETACH);
    }
}

void SmallTmpfs::fill() const {
    const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot create the filler file");
    }
    const std::vector<char> block(4096, 'f');
    // Whole blocks are written until a write fails or returns 0.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Whatever a whole block no longer fits in, byte by byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void SmallTmpfs::makeReadOnly() const {
    // Remounting changes the flags of the mount the constructor made.
    if (::mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        throw std::runtime_error("cannot make the file system read-only");
    }
}

std::vector<std::string> SmallTmpfs::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting lets tests compare two lists.
    std::ranges::sort(names);
    return names;
}

}  // namespace trovelight::testing
