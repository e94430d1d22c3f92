// The ten colours of one frame, in a dark and a light set.
#pragma once

#include <cstdint>

namespace zorvik {

// Opaque colours as 0xRRGGBB.
struct Palette {
  uint32_t page;    // fill of the central panel
  uint32_t panel;   // fill of the top bar and the side panel
  uint32_t card;    // fill of raised cards
  uint32_t border;  // 1-point strokes of the bars and cards
  uint32_t text;    // main text
  uint32_t muted;   // secondary text
  uint32_t accent;  // the brand word, symbols, links, selection tints
  uint32_t good;    // a solved outcome
  uint32_t bad;     // a refused or failed outcome, figure errors
  uint32_t inset;   // fill of inset boxes and text fields
};

inline constexpr Palette kDarkPalette{0x121117, 0x17161d, 0x1d1c25, 0x302e3b, 0xe8e6ef,
                                      0xa09dac, 0xff5c93, 0x3dd69b, 0xff8a7a, 0x14131a};
inline constexpr Palette kLightPalette{0xf5f4f8, 0xeeecf3, 0xffffff, 0xe0dee8, 0x1d1b26,
                                       0x6b6878, 0xe0306f, 0x128a5e, 0xb43a2a, 0xfaf9fc};

constexpr const Palette& palette_for(bool dark) { return dark ? kDarkPalette : kLightPalette; }

}  // namespace zorvik
