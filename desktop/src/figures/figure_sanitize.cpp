// The text pass over a figure document before it is rasterised: numbers in
// positional attributes are clamped and long path segments clipped, so that
// no coordinate can push the rasteriser into huge or degenerate work. One
// forward scan over the raw text (not the XML structure); ordinary figures
// pass through unchanged.
#include <charconv>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zorvik/figure_raster.h"
#include "jx/num.h"

namespace zorvik {

namespace {

// A number beyond plus or minus 100000 in a positional attribute is rewritten to that bound.
constexpr double kNumberLimit = 100000;
// A simple path is clipped only when one of its coordinates has a magnitude above 3000, or is not
// a number.
constexpr double kClipTrigger = 3000;
// The clip box is inclusive on every edge and is not centred on the origin.
constexpr double kClipXMin = -4000, kClipXMax = 4520;
constexpr double kClipYMin = -4000, kClipYMax = 4340;

// Used to walk back from `="` to the start of the attribute name. The colon is not a name
// character, so a prefixed name stops at the colon and fails the space test in
// sanitize_figure_svg.
bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_positional(std::string_view name) {
  static constexpr std::string_view kNames[] = {"d",  "x",  "y",  "r",  "cx", "cy",    "x1",     "y1",
                                                "x2", "y2", "rx", "ry", "width", "height", "points"};
  for (std::string_view n : kNames) {
    if (name == n) return true;
  }
  return false;
}

// A run read as a decimal number (Rust-like: optional sign, digits with an
// optional point, optional exponent).
std::optional<double> read_number(std::string_view run) { return jx::parse_decimal_double(run); }

// Example: the run "2e6" reads as 2000000, so it is written as "100000", and "-3e5" becomes
// "-100000". A run that reads as infinite becomes "0". A run that does not read, such as a lone
// "-", is copied unchanged.
void flush_number(std::string& out, std::string& run) {
  if (run.empty()) return;
  const std::optional<double> x = read_number(run);
  if (!x || std::fabs(*x) <= kNumberLimit) {
    out += run;
  } else if (std::isinf(*x)) {
    out += '0';
  } else {
    out += short_number_text(std::clamp(*x, -kNumberLimit, kNumberLimit));
  }
  run.clear();
}

struct PathCommand {
  char letter;
  std::vector<double> numbers;
};

// The commands of a path made only of absolute moves and lines, or none.
std::optional<std::vector<PathCommand>> read_simple_path(std::string_view value) {
  // Letters other than e and E start a command. A minus starts a new number unless it opens a run
  // or follows an exponent. Every other character is appended to the run. Example: "M10-20L5,5"
  // gives M [10, -20] and L [5, 5].
  std::vector<PathCommand> commands;
  std::string run;
  bool simple = true;
  // Ends the current run; false when it does not read (or has no command).
  const auto end_run = [&]() -> bool {
    if (run.empty()) return true;
    const std::optional<double> x = read_number(run);
    run.clear();
    // A number seen before any command letter makes the path not simple.
    if (!x || commands.empty()) return false;
    commands.back().numbers.push_back(*x);
    return true;
  };
  for (const char c : value) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter && c != 'e' && c != 'E') {
      simple = end_run() && simple;
      if (c != 'M' && c != 'L') simple = false;
      commands.push_back(PathCommand{c, {}});
    } else if (c == ' ' || c == ',') {
      simple = end_run() && simple;
    } else if (c == '-') {
      if (run.empty() || run.back() == 'e' || run.back() == 'E') {
        run += c;
      } else {
        simple = end_run() && simple;
        run.push_back('-');
      }
    } else {
      run += c;
    }
  }
  if (!end_run() || !simple) return std::nullopt;
  for (const PathCommand& cmd : commands) {
    // Each command must hold whole x,y pairs; an odd count leaves the path to plain clamping.
    if (cmd.numbers.size() % 2 != 0) return std::nullopt;
  }
  return commands;
}

struct Point {
  double x, y;
};

bool inside_box(Point p) { return p.x >= kClipXMin && p.x <= kClipXMax && p.y >= kClipYMin && p.y <= kClipYMax; }

// Writes text such as "L12.5,-3 ". The trailing space is trimmed at the end of clip_path_data.
void write_point(std::string& out, char command, Point p) {
  out += command;
  out += short_number_text(p.x);
  out += ',';
  out += short_number_text(p.y);
  out += ' ';
}

// Liang-Barsky: the part of p..q inside the clip box, as (t0, t1), or none.
std::optional<std::pair<double, double>> clip_segment(Point p, Point q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  double t0 = 0, t1 = 1;
  const std::pair<double, double> edges[] = {
      {-dx, p.x - kClipXMin}, {dx, kClipXMax - p.x}, {-dy, p.y - kClipYMin}, {dy, kClipYMax - p.y}};
  for (const auto& [a, b] : edges) {
    if (a == 0) {
      if (b < 0) return std::nullopt;
      continue;
    }
    const double r = b / a;
    if (a < 0) {
      if (r > t1) return std::nullopt;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return std::nullopt;
      t1 = std::min(t1, r);
    }
  }
  return std::make_pair(t0, t1);
}

}  // namespace

std::string short_number_text(double x) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.empty() || s == "-") return "0";
  return s;
}

// A sign joins a run only at its start or after an exponent. Otherwise it ends the run and is
// copied as it stands, so "1-200000" becomes "1-100000" with the minus kept in the text.
std::string clamp_numbers(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::string run;
  for (const char c : value) {
    const bool digit = (c >= '0' && c <= '9') || c == '.';
    const bool sign = (c == '+' || c == '-') && (run.empty() || run.back() == 'e' || run.back() == 'E');
    const bool exponent = (c == 'e' || c == 'E') && !run.empty();
    if (digit || sign || exponent) {
      run += c;
    } else {
      flush_number(out, run);
      out += c;
    }
  }
  flush_number(out, run);
  return out;
}

std::string clip_path_data(std::string_view value) {
  const std::optional<std::vector<PathCommand>> commands = read_simple_path(value);
  // A path with relative, curve or malformed commands is not clipped; its numbers are only
  // clamped.
  if (!commands) return clamp_numbers(value);
  bool far = false;
  for (const PathCommand& cmd : *commands) {
    for (const double n : cmd.numbers) far = far || !(std::fabs(n) <= kClipTrigger);
  }
  if (!far) return std::string(value);

  std::string out;
  std::optional<Point> prev;
  Point pen{0, 0};
  bool pen_valid = false;
  for (const PathCommand& cmd : *commands) {
    for (size_t i = 0; i + 1 < cmd.numbers.size(); i += 2) {
      const Point q{cmd.numbers[i], cmd.numbers[i + 1]};
      // The first pair of an M command is a move, and its later pairs are lines. An L with no
      // earlier point is also treated as a move.
      const bool segment = prev && (cmd.letter == 'L' || i > 0);
      if (!segment) {
        // A move outside the box is dropped and clears the pen, so the next visible segment starts
        // with its own M.
        if (inside_box(q)) {
          write_point(out, 'M', q);
          pen = q;
          pen_valid = true;
        } else {
          pen_valid = false;
        }
      } else if (const auto t = clip_segment(*prev, q)) {
        const Point p = *prev;
        const Point s{p.x + (q.x - p.x) * t->first, p.y + (q.y - p.y) * t->first};
        const Point e{p.x + (q.x - p.x) * t->second, p.y + (q.y - p.y) * t->second};
        // An M is written only when the clipped start is not where the pen already is, so
        // connected visible segments stay one polyline.
        if (!pen_valid || pen.x != s.x || pen.y != s.y) write_point(out, 'M', s);
        write_point(out, 'L', e);
        pen = e;
        pen_valid = true;
      }
      // prev keeps the unclipped point, so the next segment is clipped from its true start.
      prev = q;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // When everything falls outside the box, the attribute is still given a valid, empty-looking
  // path.
  if (out.empty()) return "M0,0";
  return out;
}

// Only double-quoted values are found, so single-quoted attributes pass through unchanged. If a
// value has no closing quote, the scan stops and the rest of the text is copied verbatim.
std::string sanitize_figure_svg(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t eq = text.find("=\"", pos);
    if (eq == std::string_view::npos) break;
    size_t name_start = eq;
    while (name_start > pos && is_name_char(text[name_start - 1])) --name_start;
    const std::string_view name = text.substr(name_start, eq - name_start);
    const size_t close = text.find('"', eq + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, eq + 2 - pos));
    const std::string_view value = text.substr(eq + 2, close - eq - 2);
    // The name must follow a space directly. A name at the scan position, or one that follows
    // another character, is copied untouched.
    const bool positional = name_start > pos && text[name_start - 1] == ' ' && is_positional(name);
    if (positional && name == "d") {
      out += clip_path_data(value);
    } else if (positional) {
      out += clamp_numbers(value);
    } else {
      out.append(value);
    }
    out += '"';
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace zorvik
