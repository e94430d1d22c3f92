// The desktop's figure entry: the engine's figure output JSON, read back and
// rasterised one document at a time; and the compute bridge's write into the
// planner's answer cache.
#include "zorvik/figures.h"

#include "jx/figures.h"
#include "jx/json.h"

namespace zorvik {

namespace {

// Yields an empty string when the member is missing or is not a string, so a figure entry without
// a caption still produces a FigureImage with an empty caption field.
std::string member_text(const jx::json::Value& object, std::string_view name) {
  const jx::json::Value* v = object.find(name);
  return v != nullptr && v->is_string() ? v->text() : std::string();
}

// Wraps the raster in a shared pointer to const. A failed rasterisation gives null rather than an
// error, and so does an empty svg, which rasterize_figure turns down at once.
std::shared_ptr<const RasterImage> draw(std::string_view svg, bool dark, float pixel_scale) {
  std::optional<RasterImage> image = rasterize_figure(svg, dark, pixel_scale);
  if (!image) return nullptr;
  return std::make_shared<const RasterImage>(std::move(*image));
}

}  // namespace

// JSON that does not parse, or that is not an array, gives an empty list. Every array element
// gives one entry, so a figure that fails to draw is still kept, with a null image and its text
// intact.
std::vector<FigureImage> figure_images_from_json(std::string_view figures_json, bool dark, float pixel_scale) {
  std::vector<FigureImage> out;
  const auto parsed = jx::json::parse(figures_json);
  if (!parsed || !parsed->is_array()) return out;
  for (const jx::json::Value& f : parsed->items()) {
    FigureImage image;
    image.svg = member_text(f, "svg");
    image.slug = member_text(f, "slug");
    image.title = member_text(f, "title");
    image.caption = member_text(f, "caption");
    image.image = draw(image.svg, dark, pixel_scale);
    out.push_back(std::move(image));
  }
  return out;
}

std::vector<FigureImage> figures_for_request(const jx::Model& (*model_getter)(), std::string_view request_text,
                                             bool dark, float pixel_scale) {
  // The getter is called on every request, so each call reads whichever model it returns at that
  // moment.
  const jx::Model& model = model_getter();
  return figure_images_from_json(jx::figures::figures_json_for_request(model, request_text), dark, pixel_scale);
}

void remember_answer_for_figures(const jx::json::Value& request, const jx::Answer& answer, uint64_t work_units) {
  jx::figures::remember_answer(request, answer, work_units);
}

std::vector<FigureImage> rerender_figures(const std::vector<FigureImage>& figures, bool dark, float pixel_scale) {
  std::vector<FigureImage> out;
  out.reserve(figures.size());
  for (const FigureImage& f : figures) {
    // Keeps the text fields and redraws only from the stored svg, for a different dark flag or
    // pixel scale. The brace order relies on FigureImage declaring slug, title, caption, svg and
    // image in that order.
    out.push_back(FigureImage{f.slug, f.title, f.caption, f.svg, draw(f.svg, dark, pixel_scale)});
  }
  return out;
}

}  // namespace zorvik
