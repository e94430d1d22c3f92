// The regular-expression module's private bridge to PCRE2: limits, the
// per-thread match state and one call that runs a regex.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "jx/re.h"

namespace jx::re_detail {

// Backtracking steps one match attempt may take. Ordinary patterns over
// ordinary texts stay far below it; an exponential pattern reaches it in
// well under a second.
constexpr uint32_t kMatchLimit = 10'000'000;
// Nested backtracking frames of the interpreter (kept on the heap, never on
// the machine stack), and the heap those frames may take, in KiB.
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
// The JIT's own stack per thread; a match that needs more reruns in the
// interpreter, under the depth and heap limits.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;

// "re.error: {}" with PCRE2's text for an error code.
ScriptError engine_error(int code);

// The result of one regex run: rc > 0 for a match, PCRE2_ERROR_NOMATCH for
// none, any other negative value for an engine failure. `ovector` belongs to
// this thread's match state and is valid until the next run on this thread:
// copy what is needed before calling anything that may match again.
struct RunResult {
  int rc = PCRE2_ERROR_NOMATCH;
  const PCRE2_SIZE* ovector = nullptr;
};

// `code`, one of the pattern's four regexes, JIT-compiled on its first use.
const pcre2_code* jit_ready(const CompiledPattern& p, pcre2_code* code);

// Runs `code` over the whole `text`, first attempt at byte `start`, with
// room for `pairs` capture pairs. `options` are match-time options
// (PCRE2_ANCHORED, PCRE2_NO_UTF_CHECK).
RunResult run_regex(const pcre2_code* code, std::string_view text, size_t start, uint32_t pairs,
                    uint32_t options);

// A new match payload (count 1) over the str `text` with `pairs` unset
// spans for the caller to fill.
MatchData* new_match_data(const ScriptValue& text, const GroupNamesRef& names, uint32_t pairs);
// A new re.Match value over the str `text` with one span per group
// (group 0 first), sharing the text and the names.
ScriptValue new_match_value(const ScriptValue& text, std::span<const ByteSpan> spans,
                            const GroupNamesRef& names);

// The byte offset of code point `n` of `s` (the end when n is beyond it).
size_t byte_of_char(std::string_view s, uint64_t n) noexcept;

}  // namespace jx::re_detail
