#pragma once

#include "tv/app/program.h"

// The application object that programs derive from: a TProgram with the standard set-up.

namespace tv {

class TApplication : public TProgram {
  public:
    TApplication() = default;
};

}  // namespace tv
