// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// Which bytes of a block of 64 pass a test against the bytes of another block, or against one
// byte value: one bit per byte, from the widest vector compares of the including copy's
// instruction set (kernel_region.h), SSE2 for the baseline on x86-64, and a loop over the bytes
// elsewhere and in the portable copy. And which values of a block pass a test on whole values,
// loaded as the lanes of vectors of that width. Everything here has internal linkage, so that each
// copy of the pass (narrowing_kernel.h) gets the masks of its own instruction set.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "search/candidate_set.h"
#include "search/kernel_region.h"

// The vector instructions of the including copy.
#if defined(TROVELIGHT_KERNEL_AVX512)
#define TROVELIGHT_MASKS_AVX512BW
#elif defined(TROVELIGHT_KERNEL_AVX2)
#define TROVELIGHT_MASKS_AVX2
#elif defined(__SSE2__) && !defined(TROVELIGHT_KERNEL_PORTABLE)
#define TROVELIGHT_MASKS_SSE2
#endif

TROVELIGHT_KERNEL_REGION_BEGIN
namespace trovelight {
namespace {

constexpr int kWordBits = CandidateSet::kWordBits;
constexpr std::uint64_t kAll = ~std::uint64_t{0};

// std::bit_cast for vectors: the library's templates are built for the baseline
// (kernel_region.h), which cannot return a vector of 32 or 64 bytes in registers.
template <typename To, typename From>
inline To vectorCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

enum class ByteTest { Equal, Below, BelowSigned };

#if defined(TROVELIGHT_MASKS_AVX512BW)
template <ByteTest Test>
inline std::uint64_t testBytes(__m512i a, __m512i b) {
    if constexpr (Test == ByteTest::Equal) {
        return _mm512_cmpeq_epi8_mask(a, b);
    } else if constexpr (Test == ByteTest::BelowSigned) {
        return _mm512_cmplt_epi8_mask(a, b);
    } else {
        return _mm512_cmplt_epu8_mask(a, b);
    }
}

// Bit i tells whether byte i of `a` passes the test against byte i of `b`.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, const std::uint8_t* b) {
    return testBytes<Test>(_mm512_loadu_si512(a), _mm512_loadu_si512(b));
}

// The same against one byte value.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, std::uint8_t b) {
    return testBytes<Test>(_mm512_loadu_si512(a), _mm512_set1_epi8(static_cast<char>(b)));
}

// Bit i tells whether byte i, with only the bits of `bits` kept, is `value`.
inline std::uint64_t bitsEqualMask(const std::uint8_t* bytes, std::uint8_t bits,
                                   std::uint8_t value) {
    return testBytes<ByteTest::Equal>(
        _mm512_and_si512(_mm512_loadu_si512(bytes), _mm512_set1_epi8(static_cast<char>(bits))),
        _mm512_set1_epi8(static_cast<char>(value)));
}
#elif defined(TROVELIGHT_MASKS_AVX2)
template <ByteTest Test>
inline __m256i testBytes(__m256i a, __m256i b) {
    if constexpr (Test == ByteTest::Equal) {
        return _mm256_cmpeq_epi8(a, b);
    } else if constexpr (Test == ByteTest::BelowSigned) {
        return _mm256_cmpgt_epi8(b, a);
    } else {
        const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
        return _mm256_cmpgt_epi8(_mm256_xor_si256(b, flip), _mm256_xor_si256(a, flip));
    }
}

inline __m256i load32(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

inline std::uint64_t maskOf(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// Bit i tells whether byte i of `a` passes the test against byte i of `b`.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, const std::uint8_t* b) {
    return maskOf(testBytes<Test>(load32(a), load32(b)),
                  testBytes<Test>(load32(a + 32), load32(b + 32)));
}

// The same against one byte value.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, std::uint8_t b) {
    const __m256i splat = _mm256_set1_epi8(static_cast<char>(b));
    return maskOf(testBytes<Test>(load32(a), splat), testBytes<Test>(load32(a + 32), splat));
}

// Bit i tells whether byte i, with only the bits of `bits` kept, is `value`.
inline std::uint64_t bitsEqualMask(const std::uint8_t* bytes, std::uint8_t bits,
                                   std::uint8_t value) {
    const __m256i kept = _mm256_set1_epi8(static_cast<char>(bits));
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
    return maskOf(testBytes<ByteTest::Equal>(_mm256_and_si256(load32(bytes), kept), wanted),
                  testBytes<ByteTest::Equal>(_mm256_and_si256(load32(bytes + 32), kept), wanted));
}
#elif defined(TROVELIGHT_MASKS_SSE2)
template <ByteTest Test>
inline __m128i testBytes(__m128i a, __m128i b) {
    if constexpr (Test == ByteTest::Equal) {
        return _mm_cmpeq_epi8(a, b);
    } else if constexpr (Test == ByteTest::BelowSigned) {
        return _mm_cmpgt_epi8(b, a);
    } else {
        const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
        return _mm_cmpgt_epi8(_mm_xor_si128(b, flip), _mm_xor_si128(a, flip));
    }
}

inline __m128i load16(const std::uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline std::uint64_t maskOf(__m128i tested, int part) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(tested)))
           << (16 * part);
}

// Bit i tells whether byte i of `a` passes the test against byte i of `b`.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        bits |= maskOf(testBytes<Test>(load16(a + 16 * part), load16(b + 16 * part)), part);
    }
    return bits;
}

// The same against one byte value.
template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, std::uint8_t b) {
    const __m128i splat = _mm_set1_epi8(static_cast<char>(b));
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        bits |= maskOf(testBytes<Test>(load16(a + 16 * part), splat), part);
    }
    return bits;
}

// Bit i tells whether byte i, with only the bits of `bits` kept, is `value`.
inline std::uint64_t bitsEqualMask(const std::uint8_t* bytes, std::uint8_t bits,
                                   std::uint8_t value) {
    const __m128i kept = _mm_set1_epi8(static_cast<char>(bits));
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        mask |= maskOf(
            testBytes<ByteTest::Equal>(_mm_and_si128(load16(bytes + 16 * part), kept), wanted),
            part);
    }
    return mask;
}
#else
template <ByteTest Test>
inline bool testByte(std::uint8_t a, std::uint8_t b) {
    if constexpr (Test == ByteTest::Equal) {
        return a == b;
    } else if constexpr (Test == ByteTest::BelowSigned) {
        return static_cast<std::int8_t>(a) < static_cast<std::int8_t>(b);
    } else {
        return a < b;
    }
}

template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t bits = 0;
    for (int i = 0; i < kWordBits; ++i) {
        bits |= static_cast<std::uint64_t>(testByte<Test>(a[i], b[i])) << i;
    }
    return bits;
}

template <ByteTest Test>
inline std::uint64_t byteMask(const std::uint8_t* a, std::uint8_t b) {
    std::uint64_t bits = 0;
    for (int i = 0; i < kWordBits; ++i) {
        bits |= static_cast<std::uint64_t>(testByte<Test>(a[i], b)) << i;
    }
    return bits;
}

// Bit i tells whether byte i, with only the bits of `bits` kept, is `value`.
inline std::uint64_t bitsEqualMask(const std::uint8_t* bytes, std::uint8_t bits,
                                   std::uint8_t value) {
    std::uint64_t mask = 0;
    for (int i = 0; i < kWordBits; ++i) {
        mask |= static_cast<std::uint64_t>(
                    testByte<ByteTest::Equal>(static_cast<std::uint8_t>(bytes[i] & bits), value))
                << i;
    }
    return mask;
}
#endif

// ---- Values as lanes of vectors ----

// The width of the vectors of the including copy; the compiler's vector extensions turn
// operations on them into that instruction set's.
#if defined(TROVELIGHT_MASKS_AVX512BW)
constexpr int kVectorBytes = 64;
#elif defined(TROVELIGHT_MASKS_AVX2)
constexpr int kVectorBytes = 32;
#else
constexpr int kVectorBytes = 16;
#endif

template <typename T>
using Vector [[gnu::vector_size(kVectorBytes)]] = T;
using ByteVector = Vector<std::uint8_t>;

// Bit i tells whether byte i of the vector has its top bit set.
inline std::uint64_t topBits(ByteVector bytes) {
#if defined(TROVELIGHT_MASKS_AVX512BW)
    return _mm512_movepi8_mask(vectorCast<__m512i>(bytes));
#elif defined(TROVELIGHT_MASKS_AVX2)
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(vectorCast<__m256i>(bytes)));
#elif defined(TROVELIGHT_MASKS_SSE2)
    return static_cast<std::uint16_t>(_mm_movemask_epi8(vectorCast<__m128i>(bytes)));
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < kVectorBytes; ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i] >> 7) << i;
    }
    return bits;
#endif
}

// The lanes of type T that start at `bytes`, each read in the given byte order.
template <typename T, bool BigEndian>
inline Vector<T> lanesAt(const std::uint8_t* bytes) {
    ByteVector loaded;
    std::memcpy(&loaded, bytes, sizeof loaded);
    if constexpr (BigEndian && sizeof(T) > 1) {
        loaded = [&]<std::size_t... I>(std::index_sequence<I...>) {
            constexpr std::size_t kLane = sizeof(T);
            return __builtin_shufflevector(loaded, loaded,
                                           (I / kLane * kLane + kLane - 1 - I % kLane)...);
        }
        (std::make_index_sequence<kVectorBytes>());
    }
#if defined(__x86_64__)
    // Held in a register: a compare would otherwise load it again for each bound it tests,
    // and most of these loads cross a cache line.
    asm("" : "+v"(loaded));
#endif
    return vectorCast<Vector<T>>(loaded);
}

// Bit i tells whether the value of type T that starts at byte i of `now`, with the one at byte
// i of `before`, passes `test`, which takes two vectors of values and gives each lane all ones
// or all zeros. The values are loaded once for each byte a lane can start at, and byte k of
// each lane holds the answer for the value loaded from byte k. Reads up to sizeof(T) - 1 bytes
// past the block.
template <typename T, bool BigEndian, typename Test>
inline std::uint64_t laneMask(const std::uint8_t* now, const std::uint8_t* before,
                              const Test& test) {
    constexpr int kLane = sizeof(T);
    std::uint64_t bits = 0;
    for (int part = 0; part < kWordBits; part += kVectorBytes) {
        ByteVector passed{};
        for (int k = 0; k < kLane; ++k) {
            const auto answers = test(lanesAt<T, BigEndian>(now + part + k),
                                      lanesAt<T, BigEndian>(before + part + k));
            // Byte k of each lane: a masked move of one constant where the compare gave a mask.
            // The constant is spread over the lanes by hand: a scalar operand would be widened
            // to int first, which vector operands do not take.
            using Answers = std::remove_cvref_t<decltype(answers)>;
            using Answer = std::remove_cvref_t<decltype(answers[0])>;
            Answers byteK{};
            for (std::size_t lane = 0; lane < sizeof(Answers) / sizeof(Answer); ++lane) {
                byteK[lane] = static_cast<Answer>(std::uint64_t{0xFF} << (8 * k));
            }
            passed |= vectorCast<ByteVector>(answers & byteK);
        }
        bits |= topBits(passed) << part;
    }
    return bits;
}

}  // namespace
}  // namespace trovelight
TROVELIGHT_KERNEL_REGION_END
