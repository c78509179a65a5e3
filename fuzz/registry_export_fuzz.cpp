// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The hive file's text as anyone may have left it: reading never crashes, and whatever reads as
// a hive, lines that cannot be read left out, is written so that it reads back whole as the same
// hive, and that text is written again unchanged.
#include <cstdlib>
#include <string_view>

#include "platform/registry_export.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        trovelight::parseRegistryExport({reinterpret_cast<const char*>(data), size});
    if (!parsed) {
        return 0;
    }
    const std::string text = trovelight::formatRegistryExport(parsed->hive);
    const auto again = trovelight::parseRegistryExport(text);
    require(again.has_value());
    require(again->skippedLines == 0);
    require(again->hive == parsed->hive);
    require(trovelight::formatRegistryExport(again->hive) == text);
    return 0;
}
