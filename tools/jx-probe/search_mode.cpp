// jx-probe search: each input line is a query, a TAB and a limit,
//   body mass index<TAB>6
// and each output line is the capability search's hit JSON for them, exactly
// as the engine writes it. A line without a TAB, or whose limit is not a
// count, is searched with the side panel's limit of 60.
#include <iostream>
#include <string>

#include "hvnc/model.h"
#include "jx/num.h"
#include "jx/search.h"

int run_search_mode(std::istream& in, std::ostream& out) {
  const jx::Model& model = hvnc::get_model();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t limit = 60;
    std::string query = line;
    if (const size_t tab = line.rfind('\t'); tab != std::string::npos) {
      query = line.substr(0, tab);
      if (auto n = jx::parse_u64(line.substr(tab + 1))) limit = static_cast<size_t>(*n);
    }
    out << jx::ask::search_capability_index(model, query, limit) << '\n';
  }
  out.flush();
  return 0;
}
