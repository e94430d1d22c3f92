// Constants of the Halvenic Science model.
#pragma once

#include <string_view>

namespace hvnc {

inline constexpr std::string_view kModelId = "halvenic_science";

}  // namespace hvnc
