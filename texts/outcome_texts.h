// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <string>
#include <string_view>

#include "files/savegame_reader.h"
#include "session/search_step.h"

// The words for what the core reports: the window shows them in message boxes, the command
// line on the terminal.
namespace trovelight::messages {

std::string_view noticeText(SearchNotice notice);

std::string failureMessage(const SavegameFailure& failure);

}  // namespace trovelight::messages
