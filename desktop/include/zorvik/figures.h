// Figures of a solved answer, as the desktop keeps them, and the two points
// where the compute road meets the figure planner.
//
// The planner (jx::figures) draws up to four SVG figures per solved answer
// from sweeps through the solver; the desktop rasterises them for the
// window's theme. Call remember_answer_for_figures after every solve of the
// compute bridge, and figures_for_request on the same thread with the same
// request text after a SOLVED answer: the planner then reuses that answer
// instead of solving it again.
//
// Example (a compute worker, after a SOLVED answer):
//   std::vector<zorvik::FigureImage> figs =
//       zorvik::figures_for_request(hvnc::get_model, request_json, dark, 2.0f);
//   for (const auto& f : figs) if (!f.image) show("This figure could not be drawn.");
//   // on a theme switch: zorvik::rerender_figures(figs, !dark, 2.0f)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"
#include "jx/json.h"
#include "jx/model.h"
#include "zorvik/figure_raster.h"  // RasterImage

namespace zorvik {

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
// window, 1.0 in the self-test); at most four, in the planner's order. The
// model getter is called once, first. Runs on the caller's thread, right
// after compute_answer on the same thread. Empty when the request text is
// not JSON or no figure applies.
std::vector<FigureImage> figures_for_request(const jx::Model& (*model)(), std::string_view request_text, bool dark,
                                             float pixel_scale);

// Called by the compute bridge after every solve: keeps a solved answer
// (with the request it answers and the work steps it took) for the figures
// of the same request on this thread, and forgets it for any other outcome.
void remember_answer_for_figures(const jx::json::Value& request, const jx::Answer& answer, uint64_t work_units);

// The engine's figure output JSON read back and rasterised; an unreadable
// text gives no figures.
std::vector<FigureImage> figure_images_from_json(std::string_view figures_json, bool dark, float pixel_scale);

// The same documents drawn again for another theme or scale (texts copied):
// the figure re-render worker's job on a theme switch.
std::vector<FigureImage> rerender_figures(const std::vector<FigureImage>& figures, bool dark, float pixel_scale);

}  // namespace zorvik
