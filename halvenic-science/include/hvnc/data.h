// The model's data documents, stored in the program at build time.
#pragma once

#include <string_view>

namespace hvnc {

// The data pack (pack.json): readable, pretty-printed JSON; read once into
// the model's records by jx::read_pack.
std::string_view pack_json();

}  // namespace hvnc
