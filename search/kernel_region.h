// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The instruction sets of the copies of the pass, and the region that builds a copy's own code
// for its set. The file of a copy names its set before any #include (TROVELIGHT_KERNEL_AVX2,
// TROVELIGHT_KERNEL_AVX512, or TROVELIGHT_KERNEL_PORTABLE for the copy without vector
// instructions; the baseline's names none), and each header of the pass opens the region after
// its #includes and closes it at its end, so that only code of internal linkage is built in it.
// The library's templates and the inline functions of the shared headers that a copy uses are
// built for the baseline, as in every other file: the linker keeps one of their copies for the
// whole program, and one built for AVX-512 would crash processors without it. Compiler flags on
// the file (-mavx2) would build those too.
#pragma once

// What the compiler may use in a wider copy, as its target attribute names them. Every feature
// that the others imply on GCC or Clang is named too (AVX brings SSE3 to SSE4.2, AVX-512F brings
// FMA), since a copy is taken only on a processor that has all it names.
#if defined(TROVELIGHT_KERNEL_AVX512)
#define TROVELIGHT_KERNEL_TARGET \
    "sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,bmi,bmi2,fma,avx512f,avx512bw"
#elif defined(TROVELIGHT_KERNEL_AVX2)
#define TROVELIGHT_KERNEL_TARGET "sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,bmi,bmi2"
#endif

// GCC takes a target for the functions declared after a pragma; Clang takes an attribute for
// every function declared inside, but not for lambdas, which it builds for the baseline (they
// are inlined into the functions that call them, where they take the wider instructions).
#define TROVELIGHT_PRAGMA(text) _Pragma(#text)
#if !defined(TROVELIGHT_KERNEL_TARGET)
#define TROVELIGHT_KERNEL_REGION_BEGIN
#define TROVELIGHT_KERNEL_REGION_END
#elif defined(__clang__)
#define TROVELIGHT_KERNEL_REGION_FOR(features) \
    TROVELIGHT_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define TROVELIGHT_KERNEL_REGION_BEGIN TROVELIGHT_KERNEL_REGION_FOR(TROVELIGHT_KERNEL_TARGET)
#define TROVELIGHT_KERNEL_REGION_END TROVELIGHT_PRAGMA(clang attribute pop)
#else
#define TROVELIGHT_KERNEL_REGION_FOR(features) \
    TROVELIGHT_PRAGMA(GCC push_options) TROVELIGHT_PRAGMA(GCC target(features))
#define TROVELIGHT_KERNEL_REGION_BEGIN TROVELIGHT_KERNEL_REGION_FOR(TROVELIGHT_KERNEL_TARGET)
#define TROVELIGHT_KERNEL_REGION_END TROVELIGHT_PRAGMA(GCC pop_options)
#endif
