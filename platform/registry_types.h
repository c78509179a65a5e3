// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>

// The numbers of the Windows registry interface, which the settings store speaks.
namespace trovelight {

using RegistryHandle = std::uint32_t;

namespace RootKey {
// The predefined root keys all have the top bit set, running from 0x80000000 up to 0x80000006; a
// handle in this range names a root and not an opened key.
inline constexpr RegistryHandle kClassesRoot = 0x80000000;
inline constexpr RegistryHandle kCurrentUser = 0x80000001;
inline constexpr RegistryHandle kLocalMachine = 0x80000002;
inline constexpr RegistryHandle kUsers = 0x80000003;
inline constexpr RegistryHandle kPerformanceData = 0x80000004;
inline constexpr RegistryHandle kCurrentConfig = 0x80000005;
inline constexpr RegistryHandle kDynData = 0x80000006;
}  // namespace RootKey

namespace RegistryType {
// Value types as Windows numbers them: a string, raw bytes and a 32-bit number.
inline constexpr std::uint32_t kSz = 1;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
}  // namespace RegistryType

namespace KeyAccess {
// Access rights are bits that combine with OR: asking to read and write a value is 0x1 | 0x2,
// which is 0x3.
inline constexpr std::uint32_t kQueryValue = 0x1;
inline constexpr std::uint32_t kSetValue = 0x2;
inline constexpr std::uint32_t kCreateSubKey = 0x4;
}  // namespace KeyAccess

// Windows' result codes.
namespace RegistryStatus {
// Zero is success, and every other value names a failure; kMoreData says that a buffer was too
// small for the value.
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFileNotFound = 2;
inline constexpr std::int32_t kPathNotFound = 3;
inline constexpr std::int32_t kAccessDenied = 5;
inline constexpr std::int32_t kInvalidHandle = 6;
inline constexpr std::int32_t kInvalidData = 13;
inline constexpr std::int32_t kInvalidParameter = 87;
inline constexpr std::int32_t kDiskFull = 112;
inline constexpr std::int32_t kBadPathname = 161;
inline constexpr std::int32_t kMoreData = 234;
inline constexpr std::int32_t kArithmeticOverflow = 534;
inline constexpr std::int32_t kRegistryIoFailed = 1016;
inline constexpr std::int32_t kKeyDeleted = 1018;
}  // namespace RegistryStatus

}  // namespace trovelight
