// A file the batch refuses: the BatchError that Feed or Finish throws, in both languages.
// Internal to the batch.
#pragma once

#include <string>

#include "batch/batch.h"

namespace vovazed::assessment::batch {

[[noreturn]] inline void Refuse(const std::string& english, const std::string& slovak) {
    throw BatchError(english, slovak);
}

}  // namespace vovazed::assessment::batch
