// The browser build's replacements for the floating-point conversions its standard library
// lacks (src/engine/compat/Cxx20Compat.h), checked against this standard library's own: the
// same text for the same number, the same number and stop for the same text.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <utility>

#include "engine/compat/Cxx20Compat.h"

namespace {
// to_chars writes no terminating zero, so the string is cut at the returned end pointer.
std::string Std(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}
// The shortest text depends on the type, so floats need their own overload: 0.1f gives 0.1 here,
// but widened to double it would take 0.10000000149011612 to read back.
std::string Std(float v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}
// A float arrives here widened to double, so its type no longer tells how many digits matter.
// Callers pass 9 for it, enough significant digits to read any float back; a double can need 17.
std::string Compat(double v, int digits = 17) {
    char b[64];
    auto r = kestrune_compat::ShortestToChars(b, b + sizeof b, v, digits);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(b, r.ptr);
}

// The texts the standard's to_chars gives; under Emscripten std::to_chars is the replacement.
TEST(Cxx20Compat, ShortestTextIsTheStandardLibrarysForDoublesAndFloats) {
    struct Double {
        double value;
        const char* text;
    };
    // The shorter of plain and exponent notation wins, and plain wins a tie: 100000 takes six
    // characters against five for 1e+05, while 100 takes three against five for 1e+02. Exponents
    // have at least two digits, and negative zero keeps its sign.
    const Double doubles[] = {{0.0, "0"},
                              {-0.0, "-0"},
                              {1.0, "1"},
                              {-1.0, "-1"},
                              {0.1, "0.1"},
                              {0.5, "0.5"},
                              {2.5, "2.5"},
                              {100.0, "100"},
                              {1e5, "1e+05"},
                              {123456.0, "123456"},
                              {1e15, "1e+15"},
                              {1e16, "1e+16"},
                              {1e20, "1e+20"},
                              {1.5e21, "1.5e+21"},
                              {1e-4, "1e-04"},
                              {1e-5, "1e-05"},
                              {2.5e-7, "2.5e-07"},
                              {3.14159, "3.14159"},
                              {1.0 / 3.0, "0.3333333333333333"},
                              {299792458.0, "299792458"},
                              {1e300, "1e+300"},
                              {5e-324, "5e-324"},
                              {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                              {std::numeric_limits<double>::infinity(), "inf"},
                              {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (const Double& d : doubles) {
        EXPECT_EQ(Compat(d.value), d.text) << d.value;
        EXPECT_EQ(Std(d.value), d.text) << d.value;
    }
    struct Float {
        float value;
        const char* text;
    };
    // The last float reads back from eight digits, but 1.0601112e+10 takes 13 characters against
    // 11 in plain notation. Plain wins, and it must show the exact value, not 10601112000.
    const Float floats[] = {{0.0f, "0"},           {0.1f, "0.1"},
                            {0.25f, "0.25"},       {1.0f / 3.0f, "0.33333334"},
                            {60.0f, "60"},         {16.6667f, "16.6667"},
                            {1e10f, "1e+10"},      {3e-8f, "3e-08"},
                            {123.456f, "123.456"}, {10601111552.0f, "10601111552"}};
    for (const Float& f : floats) {
        EXPECT_EQ(Compat(f.value, 9), f.text) << f.value;
        EXPECT_EQ(Std(f.value), f.text) << f.value;
    }
#if !defined(__EMSCRIPTEN__)
    // Where the standard library has its own, many more numbers are compared with it.
    std::mt19937_64 random(7);
    // Scaled by two to the power of -30 to 30, these reach about 1e10 in size, which covers both
    // notations.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        ASSERT_EQ(Compat(v), Std(v)) << v;
        // Narrowing first gives both sides the same float; widening it again for Compat loses
        // nothing.
        ASSERT_EQ(Compat(static_cast<float>(v), 9), Std(static_cast<float>(v))) << v;
    }
#endif
    // 3.25 needs four characters and the buffer holds three. The call bypasses Compat, which
    // expects success.
    char small[3];
    EXPECT_EQ(kestrune_compat::ShortestToChars(small, small + sizeof small, 3.25).ec, std::errc::value_too_large);
}

TEST(Cxx20Compat, FixedTextHasThePrecisionsDigits) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 2.2. Zeros
    // are kept to fill the precision: -1.05 with three digits is -1.050.
    for (Case c : {Case{0.0, 1, "0.0"}, Case{2.25, 0, "2"}, Case{2.25, 1, "2.2"}, Case{-1.05, 3, "-1.050"},
                   Case{12345.678, 1, "12345.7"}, Case{0.04999, 1, "0.0"}}) {
        char a[64];
        char b[64];
        auto ra = kestrune_compat::FixedToChars(a, a + sizeof a, c.value, c.precision);
        auto rb = std::to_chars(b, b + sizeof b, c.value, std::chars_format::fixed, c.precision);
        EXPECT_EQ(std::string(a, ra.ptr), c.text) << c.value << " " << c.precision;
        EXPECT_EQ(std::string(b, rb.ptr), c.text) << c.value << " " << c.precision;
    }
}

TEST(Cxx20Compat, ParsingReadsWhatTheStandardLibraryReadsAndStopsWhereItStops) {
    struct Case {
        const char* text;
        std::errc ec;
        int stop;  // characters read
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Leading spaces, a leading plus and a hex prefix are not accepted, so 0x10 reads as 0 and
    // stops at the x. An exponent without digits is left unread: 1e stops after the 1. A number
    // out of range is still read to its end, hence stop 5 for 1e400.
    const Case cases[] = {{"1.5", std::errc{}, 3, 1.5},
                          {"-2.25e3", std::errc{}, 7, -2250.0},
                          {"42abc", std::errc{}, 2, 42.0},
                          {".5", std::errc{}, 2, 0.5},
                          {"1e400", std::errc::result_out_of_range, 5, 0.0},
                          {" 1", std::errc::invalid_argument, 0, 0.0},
                          {"+1", std::errc::invalid_argument, 0, 0.0},
                          {"abc", std::errc::invalid_argument, 0, 0.0},
                          {"0x10", std::errc{}, 1, 0.0},
                          {"inf", std::errc{}, 3, inf},
                          {"", std::errc::invalid_argument, 0, 0.0},
                          {"-", std::errc::invalid_argument, 0, 0.0},
                          {"7.", std::errc{}, 2, 7.0},
                          {"1e", std::errc{}, 1, 1.0},
                          {"3.0e+2x", std::errc{}, 6, 300.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = c.text + std::strlen(c.text);
        // No row expects -99, so a parser that reports success without storing a number is
        // noticed.
        double a = -99.0;
        double b = -99.0;
        auto ra = kestrune_compat::ParseDouble(c.text, end, a);
        auto rb = std::from_chars(c.text, end, b);
        for (auto [r, v] : {std::pair{ra, a}, std::pair{rb, b}}) {
            EXPECT_EQ(r.ec, c.ec);
            EXPECT_EQ(r.ptr - c.text, c.stop);
            // After a failure the number is not compared; the 0.0 in those rows is only filler.
            if (c.ec == std::errc{}) {
                EXPECT_EQ(v, c.value);
            }
        }
    }
    float f = 0.0f;
    const char* quarter = "0.25";
    EXPECT_EQ(std::from_chars(quarter, quarter + 4, f).ec, std::errc{});
    EXPECT_EQ(f, 0.25f);
}
}  // namespace
