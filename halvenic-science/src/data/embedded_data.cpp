// Accessors of the data documents that the build stores in the program
// (jx_embed_file in cmake/embed.cmake).
#include <cstdint>

#include "hvnc/data.h"

// extern "C" keeps these names unmangled so they match the symbols the build defines, each
// document being a start array paired with its byte count.
extern "C" const unsigned char hvnc_pack_json_start[];
extern "C" const uint64_t hvnc_pack_json_size;
extern "C" const unsigned char hvnc_index_json_start[];
extern "C" const uint64_t hvnc_index_json_size;
extern "C" const unsigned char hvnc_catalogue_json_start[];
extern "C" const uint64_t hvnc_catalogue_json_size;

namespace hvnc {

// A view over the stored bytes with no copy. The arrays have static storage, so the view stays
// valid for the whole run.
std::string_view pack_json() {
  // The length comes from the size symbol, not from a terminator.
  return {reinterpret_cast<const char*>(hvnc_pack_json_start),
          static_cast<size_t>(hvnc_pack_json_size)};
}

std::string_view index_json() {
  return {reinterpret_cast<const char*>(hvnc_index_json_start),
          static_cast<size_t>(hvnc_index_json_size)};
}

std::string_view catalogue_json() {
  return {reinterpret_cast<const char*>(hvnc_catalogue_json_start),
          static_cast<size_t>(hvnc_catalogue_json_size)};
}

}  // namespace hvnc
