// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "support/temporary_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trovelight::testing {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp overwrites the trailing six X characters in place, so after it succeeds `pattern`
    // holds the real folder name. data() gives a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "trovelight-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

// Gives the owner full rights on the folder itself first, so that a test which took those rights
// away does not stop remove_all. Errors are swallowed because a destructor must not throw.
TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::write(const std::string& name,
                                   const std::vector<std::uint8_t>& bytes) const {
    const std::string path = file(name);
    // trunc replaces any earlier file of that name. A failed open leaves the stream failed, so the
    // check below throws for it as well.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

// A file that cannot be opened reads as an empty vector, the same as an empty file.
std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace trovelight::testing
