// The light and the dark theme of the toolkit.
#include "app/theme.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "app/fonts.h"
#include "app/palette.h"
#include "jx/float_cast.h"

namespace zorvik {

namespace {

// Unpacks 0xRRGGBB into the toolkit's float channels, each byte divided by 255; for example
// 0x336699 gives red 0x33 / 255 = 0.2. Alpha is passed through unchanged.
ImVec4 colour(uint32_t rgb, float alpha = 1.0f) {
  return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha);
}

// The selection fill: the accent at strength k. (A premultiplied accent
// scaled by k is the straight accent with alpha k, which is what the
// renderer blends.)
ImVec4 selection_fill(const Palette& p, bool dark) {
  // The dark theme uses a stronger fill (0.45) than the light one (0.25).
  const float k = dark ? 0.45f : 0.25f;
  // Rounds the strength to a whole step of 255 and back, so the alpha matches a byte value: dark
  // gives 255 x 0.45 + 0.5 = 115.25, cut to 115, then 115 / 255 ≈ 0.451; light gives 64.25, cut to
  // 64, about 0.251.
  const float alpha =
      std::clamp(static_cast<float>(jx::saturating_cast<int>(255.0f * k + 0.5f)), 0.0f, 255.0f) /
      255.0f;
  return colour(p.accent, alpha);
}

}  // namespace

void set_text_styles(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8.0f, 7.0f);
  // Buttons are drawn in the 14-point Button style: 14 + 2 x 6 = 26.
  style.FramePadding = ImVec2(10.0f, (kInteractHeight - style_size(TextStyle::button)) / 2.0f);
  style.ItemInnerSpacing = ImVec2(6.0f, 4.0f);
}

void apply_theme(bool dark) {
  ImGuiStyle& s = ImGui::GetStyle();
  // Resets every size and colour to the toolkit's defaults first, so nothing from an earlier call
  // to apply_theme carries over into the new theme.
  s = ImGuiStyle();
  const Palette& p = palette_for(dark);
  // The toolkit's own scheme fills every colour slot; the assignments below then override only the
  // slots they name.
  if (dark) {
    ImGui::StyleColorsDark(&s);
  } else {
    ImGui::StyleColorsLight(&s);
  }
  ImVec4* c = s.Colors;
  // Plain widget greys of the toolkit's family of looks, at rest, hovered
  // and pressed.
  const ImVec4 rest = dark ? colour(0x3c3c3c) : colour(0xe6e6e6);
  const ImVec4 hovered = dark ? colour(0x464646) : colour(0xdcdcdc);
  const ImVec4 pressed = dark ? colour(0x373737) : colour(0xa5a5a5);
  const ImVec4 selection = selection_fill(p, dark);

  c[ImGuiCol_Text] = colour(p.text);
  c[ImGuiCol_TextDisabled] = colour(p.muted);
  c[ImGuiCol_WindowBg] = colour(p.card);
  // An alpha of 0 makes these slots invisible, whatever the RGB value. The same holds for the
  // border shadow, scrollbar track and resize grips below.
  c[ImGuiCol_ChildBg] = colour(0, 0.0f);
  c[ImGuiCol_PopupBg] = colour(p.card);
  c[ImGuiCol_Border] = colour(p.border);
  c[ImGuiCol_BorderShadow] = colour(0, 0.0f);
  c[ImGuiCol_FrameBg] = colour(p.inset);
  // Fields keep the inset colour when hovered and when active, so they do not change shade under
  // the mouse.
  c[ImGuiCol_FrameBgHovered] = colour(p.inset);
  c[ImGuiCol_FrameBgActive] = colour(p.inset);
  c[ImGuiCol_TitleBg] = colour(p.card);
  c[ImGuiCol_TitleBgActive] = colour(p.card);
  c[ImGuiCol_TitleBgCollapsed] = colour(p.card);
  c[ImGuiCol_MenuBarBg] = colour(p.panel);
  c[ImGuiCol_ScrollbarBg] = colour(0, 0.0f);
  c[ImGuiCol_ScrollbarGrab] = colour(p.border);
  c[ImGuiCol_ScrollbarGrabHovered] = colour(p.muted, 0.6f);
  c[ImGuiCol_ScrollbarGrabActive] = colour(p.muted);
  c[ImGuiCol_CheckMark] = colour(p.accent);
  c[ImGuiCol_SliderGrab] = colour(p.accent);
  c[ImGuiCol_SliderGrabActive] = colour(p.accent);
  c[ImGuiCol_Button] = rest;
  c[ImGuiCol_ButtonHovered] = hovered;
  c[ImGuiCol_ButtonActive] = pressed;
  c[ImGuiCol_Header] = selection;
  // The hovered grey at alpha 0.6 marks a row under the mouse. Header and HeaderActive share the
  // selection fill.
  c[ImGuiCol_HeaderHovered] = ImVec4(hovered.x, hovered.y, hovered.z, 0.6f);
  c[ImGuiCol_HeaderActive] = selection;
  c[ImGuiCol_Separator] = colour(p.border);
  c[ImGuiCol_SeparatorHovered] = colour(p.accent, 0.6f);
  c[ImGuiCol_SeparatorActive] = colour(p.accent);
  c[ImGuiCol_ResizeGrip] = colour(0, 0.0f);
  c[ImGuiCol_ResizeGripHovered] = colour(0, 0.0f);
  c[ImGuiCol_ResizeGripActive] = colour(0, 0.0f);
  c[ImGuiCol_TableRowBgAlt] = colour(p.panel);
  c[ImGuiCol_TextSelectedBg] = selection;
  c[ImGuiCol_NavHighlight] = colour(p.accent);

  s.WindowRounding = 10.0f;
  s.FrameRounding = 6.0f;
  s.PopupRounding = 6.0f;
  s.GrabRounding = 6.0f;
  s.ScrollbarRounding = 6.0f;
  s.ChildRounding = 0.0f;
  s.WindowBorderSize = 1.0f;
  s.FrameBorderSize = 1.0f;
  s.PopupBorderSize = 1.0f;
  s.WindowPadding = ImVec2(12.0f, 10.0f);
  s.CellPadding = ImVec2(4.0f, 0.0f);
  s.WindowTitleAlign = ImVec2(0.0f, 0.5f);
  // Runs after the reset above, so the item spacing and frame padding apply in both themes.
  set_text_styles(s);
}

}  // namespace zorvik
