// The desktop's door to the figures of an answer: plan and draw them with
// the engine, then rasterise each document for the window's theme.
//
// Call figures_for_request on the thread that has just solved the request
// (the compute worker or a self-test worker), with the same request text,
// after jx::figures::remember_answer recorded the answer there: the planner
// then reuses that answer instead of solving again.
//
// Example (a compute worker, after a SOLVED answer):
//   std::vector<zorvik::FigureImage> figs =
//       zorvik::figures_for_request(hvnc::get_model, request_json, dark, 2.0f);
//   for (const auto& f : figs) if (!f.image) show("This figure could not be drawn.");
//   // on a theme switch: zorvik::rerender_figures(figs, !dark, 2.0f)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zorvik/figure_raster.h"
#include "jx/model.h"

namespace zorvik {

// One figure as the window keeps it; the image is shared (read-only) between
// the message to the window and the texture upload, and absent when the
// document could not be drawn.
struct FigureImage {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;
  std::shared_ptr<const RasterImage> image;
};

// The figures of a request, in the planner's order (at most four), each
// rasterised for the theme at the pixel scale (the window 2.0, the self-test
// 1.0). The model getter is called once, first. Empty when the request text
// is not JSON or no figure applies.
std::vector<FigureImage> figures_for_request(const jx::Model& (*model_getter)(), std::string_view request_text,
                                             bool dark, float pixel_scale);

// The figure output JSON of the engine read back and rasterised; an
// unreadable text gives no figures.
std::vector<FigureImage> figure_images_from_json(std::string_view figures_json, bool dark, float pixel_scale);

// The same documents drawn again for another theme or scale (texts copied).
std::vector<FigureImage> rerender_figures(const std::vector<FigureImage>& figures, bool dark, float pixel_scale);

}  // namespace zorvik
