// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <string>

#include "files/savegame_reader.h"

// What the user is told of a failure: the window shows it in a message box, the command line on
// one line of standard error.
namespace trovelight::messages {

std::string failureMessage(const SavegameFailure& failure);

}  // namespace trovelight::messages
