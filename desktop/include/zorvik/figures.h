// Figures of a solved answer, as the desktop keeps them, and the two points
// where the compute road meets the figure planner.
//
// The planner draws up to four SVG figures per solved answer from sweeps
// through the solver; the desktop rasterises them. Until the planner is part
// of the program, no answer has figures: figures_for_request gives an empty
// list, and the self-test's figure counters stay at zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"
#include "jx/json.h"
#include "jx/model.h"

namespace zorvik {

// Straight (not premultiplied) RGBA, 4 bytes per pixel, row by row;
// rgba.size() == width * height * 4.
struct RasterImage {
  std::vector<uint8_t> rgba;
  uint32_t width = 0;
  uint32_t height = 0;
};

// One drawn figure; no image when its SVG could not be rasterised.
struct FigureImage {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;
  std::shared_ptr<const RasterImage> image;  // shared with the window's texture
};

// The figures of a solved request (the bridge's compact request text), drawn
// for the theme at `pixel_scale` image pixels per SVG unit (2.0 in the
// window, 1.0 in the self-test); at most four, in the planner's order. Runs
// on the caller's thread, right after compute_answer on the same thread.
std::vector<FigureImage> figures_for_request(const jx::Model& (*model)(),
                                             std::string_view request_text, bool dark,
                                             float pixel_scale);

// Called by the compute bridge after every solve: keeps a solved answer
// (with the request it answers and the work steps it took) for the figures
// of the same request on this thread, and forgets it for any other outcome.
void remember_answer_for_figures(const jx::json::Value& request, const jx::Answer& answer,
                                 uint64_t work_units);

}  // namespace zorvik
