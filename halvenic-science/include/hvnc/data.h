// The model's data documents, stored in the program at build time.
#pragma once

#include <string_view>

namespace hvnc {

// The data pack (pack.json): readable, pretty-printed JSON; read once into
// the model's records by jx::read_pack.
std::string_view pack_json();

// The model index entry (index.json): a description of every capability
// (name, purpose, conditions, outputs, worked question and example values)
// and the explanation templates. Read by the desktop, never by the engine.
std::string_view index_json();

// The family catalogue (catalogue.json): the family's models with their
// topics and capabilities, in display order. Read by the desktop.
std::string_view catalogue_json();

}  // namespace hvnc
