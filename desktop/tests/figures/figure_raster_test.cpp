// The figure rasteriser: canvas sizes, the straight-alpha conversion, the
// dark theme's grey swap, and text drawn with the embedded faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "jx/float_cast.h"
#include "zorvik/figure_raster.h"
#include "zorvik/embedded_fonts.h"

namespace {

std::string svg_of(std::string_view width, std::string_view height, std::string_view body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::string(width) + "\" height=\"" +
         std::string(height) + "\">" + std::string(body) + "</svg>";
}

TEST(figure_raster_test, embedded_faces) {
  // DejaVu 2.37: the sizes the program was built with.
  EXPECT_EQ(zorvik::font_bytes(zorvik::FontFace::sans).size(), 759720u);
  EXPECT_EQ(zorvik::font_bytes(zorvik::FontFace::sans_bold).size(), 708920u);
  EXPECT_EQ(zorvik::font_bytes(zorvik::FontFace::mono).size(), 343140u);
  EXPECT_TRUE(zorvik::figure_fonts_ready());
}

TEST(figure_raster_test, raster_sides) {
  struct Case {
    float units, scale;
    uint32_t side;
  };
  const Case cases[] = {
      {520, 2.0f, 1040}, {340, 2.0f, 680}, {520, 1.0f, 520}, {10000, 1.0f, 4096}, {0.3f, 1.0f, 1},
      {0, 2.0f, 1},      {-5, 1.0f, 1},    {NAN, 1.0f, 1},   {100.2f, 1.0f, 101}, {1e30f, 1e30f, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(zorvik::raster_side(c.units, c.scale), c.side);
  }
}

TEST(figure_raster_test, straight_alpha) {
  struct Case {
    uint32_t argb;
    uint8_t rgba[4];
  };
  const Case cases[] = {
      {0x00000000, {0, 0, 0, 0}},          // 0/0 is not a number: 0
      {0x80402000, {128, 64, 0, 128}},     // premultiplied (64, 32, 0) at 128
      {0xFF102030, {16, 32, 48, 255}},     // opaque: copied
      {0x01010101, {255, 255, 255, 1}},    // 1/(1/255) + 0.5 clamps at 255
      {0x00FF0000, {255, 0, 0, 0}},        // a colour over no alpha: infinity clamps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argb);
    uint8_t out[4];
    zorvik::straight_rgba(c.argb, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(c.rgba, c.rgba + 4));
  }
}

// The conversion as the figures were first drawn with it, in doubles per
// channel: c / (alpha / 255) + 0.5, clamped and truncated, 0/0 giving 0.
uint8_t straight_in_doubles(uint8_t c, uint8_t alpha) {
  if (alpha == 255) return c;
  const double v = c / (alpha / 255.0) + 0.5;
  return std::isnan(v) ? 0 : jx::saturating_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// The integer conversion gives the same byte for every (alpha, channel)
// pair, in each of the three channel positions, ties included (the doubles
// round 38 of them down).
TEST(figure_raster_test, straight_alpha_every_pair) {
  int differences = 0;
  for (uint32_t alpha = 0; alpha < 256; ++alpha) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t r = c, g = (c + 85) % 256, b = (c + 170) % 256;
      uint8_t out[4];
      zorvik::straight_rgba(alpha << 24 | r << 16 | g << 8 | b, out);
      const uint8_t expected[4] = {straight_in_doubles(r, alpha), straight_in_doubles(g, alpha),
                                   straight_in_doubles(b, alpha), static_cast<uint8_t>(alpha)};
      if (!std::equal(out, out + 4, expected) && ++differences <= 5) {
        ADD_FAILURE() << "alpha " << alpha << ", channels " << r << " " << g << " " << b << ": got "
                      << int(out[0]) << " " << int(out[1]) << " " << int(out[2]) << " " << int(out[3]);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(figure_raster_test, sizes_and_pixels) {
  const std::string doc = svg_of("520", "340", "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>");
  const auto two = zorvik::rasterize_figure(doc, false, 2.0f);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->width, 1040u);
  EXPECT_EQ(two->height, 680u);
  ASSERT_EQ(two->pixels.size(), 1040u * 680u * 4u);
  const auto px = [&](uint32_t x, uint32_t y) {
    const uint8_t* p = &two->pixels[(static_cast<size_t>(y) * two->width + x) * 4];
    return std::vector<int>(p, p + 4);
  };
  EXPECT_EQ(px(40, 40), (std::vector<int>{255, 0, 0, 255}));  // inside the scaled rectangle
  EXPECT_EQ(px(100, 100), (std::vector<int>{0, 0, 0, 0}));    // transparent canvas

  const auto wide = zorvik::rasterize_figure(svg_of("10000", "10", ""), false, 1.0f);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 4096u);
  const auto thin = zorvik::rasterize_figure(svg_of("0.3", "10", ""), false, 1.0f);
  ASSERT_TRUE(thin);
  EXPECT_EQ(thin->width, 1u);
}

TEST(figure_raster_test, unreadable_documents) {
  EXPECT_FALSE(zorvik::rasterize_figure("", false, 1.0f));
  EXPECT_FALSE(zorvik::rasterize_figure("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>", false, 1.0f));
  EXPECT_FALSE(zorvik::rasterize_figure("not a document", false, 1.0f));
}

TEST(figure_raster_test, dark_swap) {
  EXPECT_EQ(zorvik::swap_dark_greys("#85828f #7f7c8a #8a8794 #8a879455 #85828F"),
            "#b4b1bf #b9b6c4 #a19eac #a19eac55 #85828F");
  // The swap reaches the pixels; the light theme keeps the grey.
  const std::string doc = svg_of("20", "20", "<rect width=\"20\" height=\"20\" fill=\"#8a8794\"/>");
  const auto light = zorvik::rasterize_figure(doc, false, 1.0f);
  const auto dark = zorvik::rasterize_figure(doc, true, 1.0f);
  ASSERT_TRUE(light && dark);
  EXPECT_EQ(std::vector<int>(light->pixels.begin(), light->pixels.begin() + 4), (std::vector<int>{0x8a, 0x87, 0x94, 255}));
  EXPECT_EQ(std::vector<int>(dark->pixels.begin(), dark->pixels.begin() + 4), (std::vector<int>{0xa1, 0x9e, 0xac, 255}));
}

// Text is drawn (with the embedded faces: no system font is needed), for
// every family list the figures use and for a family nobody has.
TEST(figure_raster_test, text_is_drawn) {
  for (const char* family : {"system-ui, sans-serif", "ui-monospace,Menlo,Consolas,monospace", "serif",
                             "No Such Family"}) {
    SCOPED_TRACE(family);
    const std::string doc = svg_of("200", "40",
                                   std::string("<text x=\"5\" y=\"30\" font-size=\"24\" font-family=\"") + family +
                                       "\" fill=\"#000000\">Figure 123</text>");
    const auto img = zorvik::rasterize_figure(doc, false, 1.0f);
    ASSERT_TRUE(img);
    size_t inked = 0;
    for (size_t i = 3; i < img->pixels.size(); i += 4) inked += img->pixels[i] > 128;
    EXPECT_GT(inked, 100u);
  }
}



// Self-test workers rasterise at the same time: each thread gets its own font
// map over the shared configuration, and every thread draws the same pixels.
TEST(figure_raster_test, threads_draw_alike) {
  const std::string doc = svg_of("120", "40",
                                 "<text x=\"4\" y=\"30\" font-size=\"20\" font-weight=\"600\" "
                                 "fill=\"#102030\">Dose 12.5</text>");
  const auto reference = zorvik::rasterize_figure(doc, false, 2.0f);
  ASSERT_TRUE(reference);
  std::vector<std::vector<uint8_t>> got(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        const auto img = zorvik::rasterize_figure(doc, false, 2.0f);
        if (img) got[t] = img->pixels;
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (const auto& pixels : got) EXPECT_TRUE(pixels == reference->pixels);
}

}  // namespace
