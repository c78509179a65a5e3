// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/screen_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace trovelight {

void PrintTo(const PixelRect& rect, std::ostream* out) {
    *out << rect.width << "x" << rect.height << " at " << rect.left << "," << rect.top;
}

namespace {

// The main window, 358 x 512 pixels with its frame.
constexpr int kWidth = 358;
constexpr int kHeight = 512;

const std::vector<PixelRect> kSmallScreen{{0, 0, 800, 600}};
// A screen of 1024 x 768 with a panel of 30 lines across its top.
const std::vector<PixelRect> kScreenUnderAPanel{{0, 30, 1024, 738}};
// The primary screen on the left, a larger one to its right, its top 100 lines higher.
const std::vector<PixelRect> kTwoScreens{{0, 0, 1024, 768}, {1024, -100, 1280, 1024}};
// A second screen to the left of the primary, where the desktop's coordinates are negative.
const std::vector<PixelRect> kScreenOnTheLeft{{0, 0, 1024, 768}, {-1280, 0, 1280, 1024}};

struct Case {
    const char* name;
    std::vector<PixelRect> screens;
    PixelRect window;
    PixelRect kept;
};

TEST(KeptOnScreen, MovesAWindowWhollyOntoTheScreenThatHoldsMostOfIt) {
    const Case cases[] = {
        {"inside stays", kSmallScreen, {100, 50, kWidth, kHeight}, {100, 50, kWidth, kHeight}},
        {"against every edge stays",
         {{0, 0, kWidth, kHeight}},
         {0, 0, kWidth, kHeight},
         {0, 0, kWidth, kHeight}},
        // The first run's place, 2475 and 2115 twips, on the smallest screen that starts.
        {"below the bottom", kSmallScreen, {165, 141, kWidth, kHeight}, {165, 88, kWidth, kHeight}},
        {"one line below", kSmallScreen, {165, 89, kWidth, kHeight}, {165, 88, kWidth, kHeight}},
        // 30000 twips is 2000 pixels.
        {"far right", kSmallScreen, {2000, 60, kWidth, kHeight}, {442, 60, kWidth, kHeight}},
        {"far right and down",
         kSmallScreen,
         {2000, 2000, kWidth, kHeight},
         {442, 88, kWidth, kHeight}},
        {"left of and above", kSmallScreen, {-40, -8, kWidth, kHeight}, {0, 0, kWidth, kHeight}},
        {"taller than the screen keeps its top on it",
         {{0, 0, 800, 480}},
         {100, 200, kWidth, kHeight},
         {100, 0, kWidth, kHeight}},
        {"wider than the screen keeps its left edge on it",
         {{0, 0, 300, 600}},
         {-50, 10, kWidth, kHeight},
         {0, 10, kWidth, kHeight}},
        {"under a panel comes below it",
         kScreenUnderAPanel,
         {165, 10, kWidth, kHeight},
         {165, 30, kWidth, kHeight}},
        {"on the second screen, hanging below it",
         kTwoScreens,
         {1500, 800, kWidth, kHeight},
         {1500, 412, kWidth, kHeight}},
        {"across both, mostly on the first",
         kTwoScreens,
         {800, 100, kWidth, kHeight},
         {666, 100, kWidth, kHeight}},
        {"across both, mostly on the second",
         kTwoScreens,
         {900, 100, kWidth, kHeight},
         {1024, 100, kWidth, kHeight}},
        {"below the first and not on the second",
         kTwoScreens,
         {100, 900, kWidth, kHeight},
         {100, 256, kWidth, kHeight}},
        {"beyond both, nearest the second",
         kTwoScreens,
         {5000, 3000, kWidth, kHeight},
         {1946, 412, kWidth, kHeight}},
        {"above the second, where only it reaches",
         kTwoScreens,
         {1200, -400, kWidth, kHeight},
         {1200, -100, kWidth, kHeight}},
        {"on the screen to the left stays",
         kScreenOnTheLeft,
         {-1000, 300, kWidth, kHeight},
         {-1000, 300, kWidth, kHeight}},
        {"far left, onto the screen to the left",
         kScreenOnTheLeft,
         {-3000, 300, kWidth, kHeight},
         {-1280, 300, kWidth, kHeight}},
        {"without screens stays", {}, {2000, 2000, kWidth, kHeight}, {2000, 2000, kWidth, kHeight}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(keptOnScreen(expected.window, expected.screens), expected.kept);
    }
}

// A window that no screen holds, as far from two: the primary, listed first, takes it.
TEST(KeptOnScreen, TheFirstScreenWinsATie) {
    const std::vector<PixelRect> screens{{0, 0, 800, 600}, {1000, 0, 800, 600}};
    EXPECT_EQ(keptOnScreen({850, 700, 100, 100}, screens), (PixelRect{700, 500, 100, 100}));
}

}  // namespace
}  // namespace trovelight
