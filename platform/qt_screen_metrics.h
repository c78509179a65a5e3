// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include "platform/screen_metrics.h"

namespace trovelight {

// The desktop's primary screen in device-independent pixels, with its logical dots per inch.
class QtScreenMetrics final : public ScreenMetrics {
public:
    ScreenGeometry primaryScreen() const override;
};

}  // namespace trovelight
