// Reads pixels of a window screenshot for the window test (window_test.sh).
//
//   shot_probe pixel FILE X Y                    -> rrggbb
//   shot_probe count FILE RRGGBB X0 Y0 X1 Y1     -> pixels of that colour in the box
//   shot_probe run FILE RRGGBB MIN X0 Y0 X1 Y1   -> "X Y LEN" of the first row run of
//                                                   at least MIN such pixels (exit 1: none)
//   shot_probe above FILE RRGGBB X Y             -> the nearest Y' < Y with that colour at X
//   shot_probe diff FILE1 FILE2 X0 Y0 X1 Y1      -> pixels that differ in the box
// Colours match within 2 per channel; boxes are clipped to the image.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Image {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  explicit Image(const char* path) {
    int n = 0;
    px = stbi_load(path, &w, &h, &n, 3);
    if (px == nullptr) {
      std::fprintf(stderr, "shot_probe: cannot read %s\n", path);
      std::exit(2);
    }
  }
  ~Image() { stbi_image_free(px); }
  const unsigned char* at(int x, int y) const { return px + (static_cast<size_t>(y) * w + x) * 3; }
};

struct Box {
  int x0, y0, x1, y1;
};

Box clip(const Image& im, const char* const* a) {
  Box b{std::atoi(a[0]), std::atoi(a[1]), std::atoi(a[2]), std::atoi(a[3])};
  b.x0 = std::clamp(b.x0, 0, im.w);
  b.x1 = std::clamp(b.x1, 0, im.w);
  b.y0 = std::clamp(b.y0, 0, im.h);
  b.y1 = std::clamp(b.y1, 0, im.h);
  return b;
}

bool same(const unsigned char* p, unsigned long rgb) {
  const int c[3] = {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                    static_cast<int>(rgb & 0xff)};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[i] - c[i]) > 2) return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: shot_probe pixel|count|run|above|diff ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string cmd = argv[1];
  if (cmd == "pixel" && argc == 5) {
    Image im(argv[2]);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    if (x < 0 || y < 0 || x >= im.w || y >= im.h) return 1;
    const unsigned char* p = im.at(x, y);
    std::printf("%02x%02x%02x\n", p[0], p[1], p[2]);
    return 0;
  }
  if (cmd == "count" && argc == 8) {
    Image im(argv[2]);
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    const Box b = clip(im, argv + 4);
    long n = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) n += same(im.at(x, y), rgb);
    std::printf("%ld\n", n);
    return 0;
  }
  if (cmd == "run" && argc == 9) {
    Image im(argv[2]);
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    const int min = std::atoi(argv[4]);
    const Box b = clip(im, argv + 5);
    for (int y = b.y0; y < b.y1; ++y) {
      int start = -1;
      for (int x = b.x0; x <= b.x1; ++x) {
        const bool hit = x < b.x1 && same(im.at(x, y), rgb);
        if (hit && start < 0) start = x;
        if (!hit && start >= 0) {
          if (x - start >= min) {
            std::printf("%d %d %d\n", start, y, x - start);
            return 0;
          }
          start = -1;
        }
      }
    }
    return 1;
  }
  if (cmd == "above" && argc == 6) {
    Image im(argv[2]);
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    const int x = std::atoi(argv[4]);
    if (x < 0 || x >= im.w) return 1;
    for (int y = std::min(std::atoi(argv[5]), im.h) - 1; y >= 0; --y) {
      if (same(im.at(x, y), rgb)) {
        std::printf("%d\n", y);
        return 0;
      }
    }
    return 1;
  }
  if (cmd == "diff" && argc == 8) {
    Image a(argv[2]), b(argv[3]);
    if (a.w != b.w || a.h != b.h) {
      std::printf("%d\n", a.w * a.h);
      return 0;
    }
    const Box box = clip(a, argv + 4);
    long n = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const unsigned char* p = a.at(x, y);
        const unsigned char* q = b.at(x, y);
        n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
      }
    std::printf("%ld\n", n);
    return 0;
  }
  return usage();
}
