// The model a jx-probe mode works on: the model's own, or ("--pack FILE")
// the pack read from FILE with the model's native entry, so that packs the
// embedded one does not match (the relation fixture of the tests, say) can
// be tried from the command line.
#pragma once

#include <string>
#include <vector>

#include "jx/model.h"

namespace probe {

// The model for the mode's arguments: none, or "--pack" and a file. A
// misuse or a file that cannot be read or is not a valid pack is reported on
// standard error (the usage line names `mode`) and gives nullptr; the caller
// then ends with status 2. The model read from a file is built once and
// never freed, like the model it stands in for.
const jx::Model* model_for_args(const std::vector<std::string>& args, const std::string& mode);

}  // namespace probe
