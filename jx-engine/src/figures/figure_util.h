// Small text helpers the figure files share: character counts, Unicode white
// space and trimming.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jx::figures::detail {

// Characters (code points) of a UTF-8 text.
size_t char_count(std::string_view s) noexcept;
// The Unicode White_Space property.
bool is_white(char32_t c) noexcept;
// Without Unicode white space at both ends / at the end.
std::string_view trim_white(std::string_view s) noexcept;
std::string_view trim_white_end(std::string_view s) noexcept;
// The first n characters of s (all of s when it is shorter).
std::string_view first_chars(std::string_view s, size_t n) noexcept;

}  // namespace jx::figures::detail
