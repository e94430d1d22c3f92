// Texts of figures: the document wrapper and its ids, xml_escape (which must
// never let a text make a document ill-formed), the number forms, the
// wording helpers of labels and captions, the readers of answer values, and
// the small shared functions (complex labels, coarse-to-fine order, the
// logic-text recognisers).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "jx/figure_svg.h"
#include "jx/figures.h"

namespace {

using namespace jx::figures;
using jx::json::Value;

// Unwraps the parse result directly, so each text passed to it is well-formed JSON.
Value parse(std::string_view text) { return *jx::json::parse(text); }

// Each value is checked in two forms: plain_number never uses an exponent, even for 1e21 and 1e-7,
// and keeps every digit of 0.1 + 0.2. one_decimal rounds to one place from the double's exact
// binary value, so the tie 0.25 goes to the even 0.2 and 0.75 to 0.8, while 0.35, stored slightly
// below, goes down to 0.3.
TEST(figure_text_test, number_forms) {
  struct Case {
    double x;
    const char* plain;
    const char* one;
  };
  const Case cases[] = {
      {44, "44", "44.0"},          {161, "161", "161.0"},        {0.25, "0.25", "0.2"},  // exact tie to even
      {0.75, "0.75", "0.8"},       {0.35, "0.35", "0.3"},        // 0.35 is 0.34999... as a double
      {278.25, "278.25", "278.2"}, {96, "96", "96.0"},           {-0.5, "-0.5", "-0.5"},
      {1e-7, "0.0000001", "0.0"},  {1e21, "1000000000000000000000", "1000000000000000000000.0"},
      {0.1 + 0.2, "0.30000000000000004", "0.3"},
  };
  for (const Case& c : cases) {
    // Tags any failure with the value being checked, so the failing row can be found among the
    // cases.
    SCOPED_TRACE(c.x);
    EXPECT_EQ(plain_number(c.x), c.plain);
    EXPECT_EQ(one_decimal(c.x), c.one);
  }
}

// The expected outputs give the rules. The characters &, < and > and the double quote become
// entities, and an existing entity is escaped again. Tab, line feed and carriage return pass
// through. Each other control character, each listed noncharacter, each stray or cut-off byte and
// each encoded surrogate becomes a replacement sequence. Well-formed multi-byte UTF-8 is copied
// unchanged.
TEST(figure_text_test, xml_escape) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},  // the apostrophe stays
      {"&amp;", "&amp;amp;"},                          // an entity is escaped again
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},              // the three allowed controls
      {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},  // other C0 controls: U+FFFD
      {"\x01\x1F", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBE|\xEF\xBF\xBF", "\xEF\xBF\xBD|\xEF\xBF\xBD"},  // U+FFFE, U+FFFF
      {"\xFF", "\xEF\xBF\xBD"},                                   // not UTF-8
      {"ab\xC3", "ab\xEF\xBF\xBD"},                               // cut in a sequence
      {"\xED\xA0\x80", "\xEF\xBF\xBD"},                           // a surrogate
      {"\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x98\x80", "\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(xml_escape(c.in), c.out);
  }
}

// emit_figure appends a Figure. Its slug is the base, then -live-, then its 1-based place in the
// list. Its title stays raw, and its caption is the chart's caption followed directly by the note.
// The svg puts the chart body in a fixed 520 by 340 root with the shared style sheet. The title
// and desc ids are built from jxr-, the base and the number, and their texts go through
// xml_escape.
TEST(figure_text_test, emit_figure_document) {
  std::vector<Figure> figs;
  emit_figure(" Your inputs: a = 1.", "t-cap", figs, DrawnChart{"T & <U>", "<rect/>", "Cap \"q\" 'a'."});
  ASSERT_EQ(figs.size(), 1u);
  const Figure& f = figs[0];
  EXPECT_EQ(f.slug, "t-cap-live-1");
  EXPECT_EQ(f.title, "T & <U>");
  EXPECT_EQ(f.caption, "Cap \"q\" 'a'. Your inputs: a = 1.");
  EXPECT_EQ(f.svg,
            "<svg class=\"jxp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"jxr-t-cap-1-t\" "
            "aria-describedby=\"jxr-t-cap-1-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, "
            "sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
                std::string(kFigureStyleSheet) +
                "</style><title id=\"jxr-t-cap-1-t\">T &amp; &lt;U&gt;</title><desc id=\"jxr-t-cap-1-d\">Cap "
                "&quot;q&quot; 'a'. Your inputs: a = 1.</desc><rect/></svg>");
  // Pins the sheet's byte length, so any edit to kFigureStyleSheet is caught here along with the
  // expected document above.
  EXPECT_EQ(kFigureStyleSheet.size(), 1230u);

  // Numbers follow the list; a missing chart uses none; the fifth is dropped.
  emit_figure("", "t-cap", figs, std::nullopt);
  // The first figure is still in the list, so only three of these four calls fit. Numbering
  // resumes at 2 because the nullopt call took no number.
  for (int i = 0; i < 4; ++i) emit_figure("", "t-cap", figs, DrawnChart{"t", "", "c"});
  ASSERT_EQ(figs.size(), 4u);
  EXPECT_EQ(figs[1].slug, "t-cap-live-2");
  EXPECT_EQ(figs[3].slug, "t-cap-live-4");
  // An empty note adds nothing to the caption, not even a blank.
  EXPECT_EQ(figs[1].caption, "c");
}

// The clip placeholder is replaced in its two attribute forms only; the same
// letters typed into a label stay as they are.
TEST(figure_text_test, clip_placeholder) {
  std::vector<Figure> figs;
  // The label is escaped as a chart body would hold it. Its quotes become &quot;, so the id form
  // inside the text no longer matches the quoted attribute pattern that emit_figure rewrites.
  const std::string label = xml_escape("CLIPID url(#CLIPID) id=\"CLIPID\"");
  emit_figure("", "n", figs,
              DrawnChart{"CLIPID", "<clipPath id=\"CLIPID\"><rect/></clipPath><g clip-path=\"url(#CLIPID)\"><text>" +
                                       label + "</text></g>",
                         "CLIPID"});
  const std::string& svg = figs[0].svg;
  // The placeholder becomes jxr-, then the base, the figure number and -k, beside the -t and -d
  // ids used for title and desc.
  EXPECT_NE(svg.find("<clipPath id=\"jxr-n-1-k\"><rect/></clipPath><g clip-path=\"url(#jxr-n-1-k)\">"),
            std::string::npos);
  EXPECT_NE(svg.find("<text>CLIPID url(#CLIPID) id=&quot;CLIPID&quot;</text>"), std::string::npos);
  // A title reading CLIPID stays as written, both in the title element and in Figure::title.
  EXPECT_NE(svg.find("<title id=\"jxr-n-1-t\">CLIPID</title>"), std::string::npos);
  EXPECT_EQ(figs[0].title, "CLIPID");
}

// truncate_with_ellipsis counts characters, not bytes. A text within the limit is returned as is.
// Otherwise it keeps the limit minus three characters, drops a blank left at the cut and appends
// three dots. A limit of 9 keeps six characters, or five when the sixth is a space, and a limit of
// 4 keeps one two-byte character.
TEST(figure_text_test, truncate_and_case) {
  EXPECT_EQ(truncate_with_ellipsis("abcdefghij", 10), "abcdefghij");
  EXPECT_EQ(truncate_with_ellipsis("abcdefghij", 9), "abcdef...");
  EXPECT_EQ(truncate_with_ellipsis("abcde ghij", 9), "abcde...");  // the blank before the cut goes
  EXPECT_EQ(truncate_with_ellipsis("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4), "\xC3\xA9...");  // by characters
  // capitalize_first maps only the first character and may lengthen it, as the two-letter upper
  // case shows. A digit or an empty text stays as it is.
  EXPECT_EQ(capitalize_first("\xC3\x9F" "ab"), "SSab");
  EXPECT_EQ(capitalize_first("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
  EXPECT_EQ(capitalize_first("3 kg"), "3 kg");
  EXPECT_EQ(capitalize_first(""), "");
  // lowercase_first takes the first character as a code point and the rest as text, and writes the
  // lowered character in UTF-8 before the rest.
  EXPECT_EQ(lowercase_first(U'\u00C9', "t"), "\xC3\xA9t");

  struct Case {
    const char* in;
    const char* out;
  };
  // The cases lower the first letter of ordinary phrases. They keep it when the first word is all
  // capitals, a single letter, or holds a hyphen, digit or apostrophe, or already starts in lower
  // case. A leading blank or an empty text comes back unchanged.
  const Case phrases[] = {
      {"Body mass index", "body mass index"},
      {"Mass of the drug", "mass of the drug"},
      {"Michaelis-Menten constant", "Michaelis-Menten constant"},  // a hyphen after the capital
      {"\xC3\x89nergie", "\xC3\xA9nergie"},
      {"BMI", "BMI"},
      {"pH", "pH"},
      {"A", "A"},
      {"X-ray dose", "X-ray dose"},
      {"T1 time", "T1 time"},
      {"O'Brien index", "O'Brien index"},
      {" Body", " Body"},  // white space first: unchanged
      {"", ""},
  };
  for (const Case& c : phrases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(decapitalize_phrase(c.in), c.out);
  }
  // Only one parenthesised group is removed, together with the blank before it, and only when it
  // ends the text. A group in the middle, or one attached to a word as in f(x), stays.
  EXPECT_EQ(strip_parenthetical("Clearance (renal)"), "Clearance");
  EXPECT_EQ(strip_parenthetical("Rate (per day) (adjusted)"), "Rate (per day)");
  EXPECT_EQ(strip_parenthetical("Rate (per day) total"), "Rate (per day) total");
  EXPECT_EQ(strip_parenthetical("f(x)"), "f(x)");
}

// quantity_label finds the name in the result list. It uses the meaning when that is not empty and
// the name otherwise, capitalises it, and adds a 1-based entry number, so index 2 reads entry 3.
// It then appends the unit in parentheses unless the unit is 1. An unknown name is simply
// capitalised.
TEST(figure_text_test, quantity_labels) {
  const std::vector<ResultQuantity> qs = {
      {"BMI", "kg/m^2", "body mass index", Value::number_text("22.9")},
      {"E", "1", "", Value::number_text("0.3")},
  };
  EXPECT_EQ(quantity_label(qs, {"BMI", std::nullopt}), "Body mass index (kg/m^2)");
  EXPECT_EQ(quantity_label(qs, {"BMI", 2}), "Body mass index, entry 3 (kg/m^2)");
  EXPECT_EQ(quantity_label(qs, {"E", std::nullopt}), "E");  // unit 1 is no unit
  EXPECT_EQ(quantity_label(qs, {"zeta", std::nullopt}), "Zeta");
  // quantity_meaning returns the meaning as stored, and falls back to the name when the meaning is
  // empty or the name is absent.
  EXPECT_EQ(quantity_meaning(qs, "BMI"), "body mass index");
  EXPECT_EQ(quantity_meaning(qs, "E"), "E");
  EXPECT_EQ(quantity_meaning(qs, "none"), "none");
  // A phrase opening with "the" keeps its wording and gains ", as computed". Other phrases are
  // lowered by the phrase rules above and placed after "The computed", so BMI stays in capitals.
  EXPECT_EQ(computed_title("the half-life"), "The half-life, as computed");
  EXPECT_EQ(computed_title("Clearance"), "The computed clearance");
  EXPECT_EQ(computed_title("BMI"), "The computed BMI");
  // Like quantity_label, indexed_name turns the 0-based index into a 1-based subscript.
  EXPECT_EQ(indexed_name({"x", std::nullopt}), "x");
  EXPECT_EQ(indexed_name({"x", 2}), "x[3]");
}

// short_value_label accepts strings of up to 48 characters and booleans, which read as yes or no.
// A longer or empty string, or a number, gives nothing.
TEST(figure_text_test, value_readers) {
  EXPECT_EQ(short_value_label(Value::string(std::string(48, 'a'))), std::string(48, 'a'));
  EXPECT_EQ(short_value_label(Value::string(std::string(49, 'a'))), std::nullopt);
  EXPECT_EQ(short_value_label(Value::string("")), std::nullopt);
  EXPECT_EQ(short_value_label(Value::boolean(true)), "yes");
  EXPECT_EQ(short_value_label(Value::boolean(false)), "no");
  EXPECT_EQ(short_value_label(Value::number_text("1")), std::nullopt);

  // json_numbers is all or nothing. An empty array gives an empty list, but any non-number, or a
  // number that overflows to infinity, voids the whole result.
  EXPECT_EQ(json_numbers(parse("[]").items()), std::vector<double>{});
  EXPECT_EQ(json_numbers(parse("[1, \"x\"]").items()), std::nullopt);
  EXPECT_EQ(json_numbers(parse("[1, 1e999]").items()), std::nullopt);  // not finite
  EXPECT_EQ(json_numbers(parse("[1, 2.5]").items()), (std::vector<double>{1, 2.5}));

  // The list mixes a repeated name, an array, a complex object, a boolean with unit 1 and a plain
  // object, so each reader below meets every value kind.
  const std::vector<ResultQuantity> qs = {
      {"v", "m/s", "", Value::number_text("12.3456")},
      {"list", "s", "", parse("[1, 2, 3, 4, 5, 6]")},
      {"v", "", "", Value::number_text("99")},  // only the first of a name counts
      {"z", "", "", parse(R"({"re": 1, "im": -2})")},
      {"ok", "1", "", Value::boolean(true)},
      {"u", "1", "", Value::number_text("12.3456")},
      {"obj", "", "", parse(R"({"a": 1})")},
  };
  // output_number uses the first quantity with the name. A number must come without an index, and
  // an array needs an index below its size, so index 6 of six items fails.
  EXPECT_EQ(output_number(qs, {"v", std::nullopt}), 12.3456);
  EXPECT_EQ(output_number(qs, {"v", 0}), std::nullopt);  // an index on a number
  EXPECT_EQ(output_number(qs, {"list", 5}), 6.0);
  EXPECT_EQ(output_number(qs, {"list", 6}), std::nullopt);
  EXPECT_EQ(output_number(qs, {"nope", std::nullopt}), std::nullopt);

  // quantity_value_text writes the name, " = ", the value and then the unit. 12.3456 is shortened
  // to 12.35. An array shows at most four items and then an ellipsis, a complex object uses
  // complex_label, and a boolean reads yes. Unit 1 is left off, and a plain object has no text.
  EXPECT_EQ(quantity_value_text(qs[0]), "v = 12.35 m/s");
  EXPECT_EQ(quantity_value_text(qs[5]), "u = 12.35");
  EXPECT_EQ(quantity_value_text(qs[1]), "list = [1, 2, 3, 4, ...] s");
  EXPECT_EQ(quantity_value_text(qs[3]), "z = 1 - 2i");
  EXPECT_EQ(quantity_value_text(qs[4]), "ok = yes");
  EXPECT_EQ(quantity_value_text(qs[6]), std::nullopt);

  // Reals come back in short form, with 1e16 switching to exponent notation. Integers and text
  // pass through, and a JSON scalar is written as JSON. An array or a default input gives nothing.
  EXPECT_EQ(input_value_text(jx::InputValue::real(0.1)), "0.1");
  EXPECT_EQ(input_value_text(jx::InputValue::real(1e16)), "1e+16");
  EXPECT_EQ(input_value_text(jx::InputValue::integer(-7)), "-7");
  EXPECT_EQ(input_value_text(jx::InputValue::text("3 kg")), "3 kg");
  EXPECT_EQ(input_value_text(jx::InputValue::json(Value::boolean(true))), "true");
  EXPECT_EQ(input_value_text(jx::InputValue::json(parse("[1]"))), std::nullopt);
  EXPECT_EQ(input_value_text(jx::InputValue()), std::nullopt);
}

// split_number_unit reads one leading number, allowing surrounding blanks, a sign (the Unicode
// minus included), a leading dot and an exponent. The rest after blanks becomes the unit. An e
// with no digits after it belongs to the unit, so 4e+ gives 4 and e+. The read fails when there is
// no number, the number is not finite, or the rest holds *, /, ( or a second dot.
TEST(figure_text_test, split_number_unit) {
  struct Case {
    const char* in;
    bool ok;
    double x;
    const char* unit;
  };
  const Case cases[] = {
      {"\xE2\x88\x92" "3.5e2 kg", true, -350, "kg"},  // the Unicode minus sign
      {"2 e", true, 2, "e"},
      {"4e+", true, 4, "e+"},
      {"3 * x", false, 0, ""},
      {".5", true, 0.5, ""},
      {"1.2.3 m", false, 0, ""},
      {"kg", false, 0, ""},
      {"  +2.5 kg  ", true, 2.5, "kg"},
      {"1e5 s", true, 1e5, "s"},
      {"1e999 s", false, 0, ""},  // not finite
      {"3 (x)", false, 0, ""},
      {"3/4", false, 0, ""},
      {".", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const auto r = split_number_unit(c.in);
    // ASSERT rather than EXPECT, so a wrong success flag stops the case before r is dereferenced.
    ASSERT_EQ(r.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(r->number, c.x);
      EXPECT_EQ(r->unit, c.unit);
    }
  }
}

TEST(figure_text_test, complex_values_and_order) {
  // json_complex reads a finite number as a real value with a zero imaginary part, or an object
  // with numeric re and im members, ignoring extra members. Strings, a missing part, an
  // overflowing number or an array give nothing.
  const auto z = [](std::string_view t) { return json_complex(parse(t)); };
  EXPECT_EQ(z("2.5")->re, 2.5);
  EXPECT_EQ(z("2.5")->im, 0.0);
  EXPECT_EQ(z(R"({"re": 1, "im": 0})")->re, 1.0);
  EXPECT_FALSE(z(R"({"re": 1})"));
  EXPECT_FALSE(z(R"({"re": "1", "im": "2"})"));
  EXPECT_EQ(z(R"({"re": 1, "im": 2, "unit": "s"})")->im, 2.0);
  EXPECT_FALSE(z("1e999"));
  EXPECT_FALSE(z("[1, 2]"));
  // complex_label leaves out a zero imaginary part, negative zero included. It writes the
  // imaginary sign as a spaced + or -, shortens 0.8660254 to 0.866, and writes 1i in full.
  EXPECT_EQ(complex_label(0.5, 0), "0.5");
  EXPECT_EQ(complex_label(1, -2), "1 - 2i");
  EXPECT_EQ(complex_label(-0.5, 0.8660254), "-0.5 + 0.866i");
  EXPECT_EQ(complex_label(2, -0.0), "2");
  EXPECT_EQ(complex_label(0, 1), "0 + 1i");

  // The two ends come first, then midpoints of ever finer halves, so a series drawn in this order
  // fills in from coarse to fine. For 9 the order is 0 and 8, then 4, then 2 and 6, then the odd
  // indices. For 6 the midpoint of 0 and 5 rounds down to 2.
  EXPECT_EQ(bisection_order(0), std::vector<size_t>{});
  EXPECT_EQ(bisection_order(1), std::vector<size_t>{0});
  EXPECT_EQ(bisection_order(2), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(bisection_order(3), (std::vector<size_t>{0, 2, 1}));
  EXPECT_EQ(bisection_order(6), (std::vector<size_t>{0, 5, 2, 1, 3, 4}));
  EXPECT_EQ(bisection_order(9), (std::vector<size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  // After sorting, the order must equal 0 to n-1, which shows each index appears exactly once. The
  // sizes include two that are not powers of two and one that is.
  for (size_t n : {17u, 41u, 64u}) {  // a permutation
    std::vector<size_t> order = bisection_order(n);
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(order[i], i);
  }
}

// read_truth_assignment reads name and value pairs separated by commas, semicolons or blanks. Each
// pair uses = or :, and values such as 1, F, false or T are accepted. It records the byte span of
// each value's text, so in p=1,q=F the value of q starts at byte 6.
TEST(figure_text_test, truth_assignments) {
  const auto pairs = read_truth_assignment("p=1,q=F");
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[0].name, "p");
  EXPECT_EQ((*pairs)[0].value_start, 2u);
  EXPECT_EQ((*pairs)[0].value_end, 3u);
  EXPECT_EQ((*pairs)[1].value_start, 6u);
  EXPECT_TRUE(read_truth_assignment("p = 1, q: false; r = T"));
  // It rejects an unknown value word, a repeated name, more than six pairs, a text with no pair at
  // all, and any text over 400 bytes, trailing blanks included.
  EXPECT_FALSE(read_truth_assignment("p = yes"));
  EXPECT_FALSE(read_truth_assignment("p=1 p=0"));
  EXPECT_FALSE(read_truth_assignment("a=1 b=1 c=1 d=1 e=1 f=1 g=1"));
  EXPECT_TRUE(read_truth_assignment("a=1 b=1 c=1 d=1 e=1 f=1"));
  EXPECT_FALSE(read_truth_assignment(" ,; "));
  EXPECT_FALSE(read_truth_assignment(""));
  EXPECT_TRUE(read_truth_assignment("p=1" + std::string(397, ' ')));   // 400 bytes
  EXPECT_FALSE(read_truth_assignment("p=1" + std::string(398, ' ')));  // 401 bytes
}

TEST(figure_text_test, boolean_formulas) {
  const auto vars = [](std::string_view t) -> std::vector<std::string> {
    const auto r = read_boolean_formula(t);
    return r ? r->variables : std::vector<std::string>{"<none>"};
  };
  const std::vector<std::string> none = {"<none>"};
  // A formula needs at least one operator, and word and symbol forms are both accepted. Variables
  // come back sorted in byte order and case-sensitive, so capitals come first. The constant 1 is
  // allowed, but 10, 1.5 and 1x are not. The signs + and < are not operators, and seven variables
  // are too many.
  EXPECT_EQ(vars("(p and q) -> not r"), (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(vars("p"), none);  // no operator
  EXPECT_EQ(vars("p & 1"), std::vector<std::string>{"p"});
  EXPECT_EQ(vars("p & 10"), none);
  EXPECT_EQ(vars("p & 1.5"), none);
  EXPECT_EQ(vars("p & 1x"), none);
  EXPECT_EQ(vars("p + q"), none);
  EXPECT_EQ(vars("a -> b <=> c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(vars("x1 xor X1"), (std::vector<std::string>{"X1", "x1"}));
  EXPECT_EQ(vars("a|b|c|d|e|f|g"), none);
  EXPECT_EQ(vars("p \xE2\x88\xA7 \xC2\xAC" "q"), (std::vector<std::string>{"p", "q"}));
  EXPECT_EQ(vars("P AND p"), (std::vector<std::string>{"P", "p"}));
  EXPECT_EQ(vars("a < b"), none);
  // occurrences record the byte span of every use of a variable, so the second p in "p -> p" runs
  // from byte 5 to byte 6.
  const auto r = read_boolean_formula("p -> p");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->occurrences.size(), 2u);
  EXPECT_EQ(r->occurrences[1].start, 5u);
  EXPECT_EQ(r->occurrences[1].end, 6u);
}

}  // namespace
