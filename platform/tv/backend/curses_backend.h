#pragma once

#include <memory>

#include "tv/core/backend.h"

namespace tv {

// The terminal backend, for InstallBackend (TProgram::Init() makes one when none is installed).
std::shared_ptr<Backend> MakeTerminalBackend();

}  // namespace tv
