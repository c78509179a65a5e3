// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/registry_settings.h"

namespace trovelight::testing {

// The stored number of one of the program's settings; none when it is not stored.
inline std::optional<std::int16_t> storedNumber(modRegistry& settings, std::string_view name) {
    std::int16_t value = 0;
    if (settings.ReadRegistryValue(kSettingsRoot, kSettingsKey, name, "D", 0, value) != 0) {
        return std::nullopt;
    }
    return value;
}

inline void storeNumber(modRegistry& settings, std::string_view name, std::int16_t value) {
    ASSERT_EQ(settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value), 0);
}

}  // namespace trovelight::testing
