#include "engine/base/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

using namespace engine;

TEST(Format, Placeholders)
{
    const std::string name = "pl00";
    const int64_t big = INT64_MIN;
    const size_t count = 7;
    // The width counts digits only: -1 under D4 is five characters long.
    EXPECT_EQ(Format("{0:D4}", {-1}), "-0001");
    EXPECT_EQ(Format("{0:D4}", {1}), "0001");
    EXPECT_EQ(Format("{0:D4}", {12345}), "12345");
    EXPECT_EQ(Format("{0:D0}", {0}), "0");
    EXPECT_EQ(Format("{0:d2}", {5}), "05");
    EXPECT_EQ(Format("{0:D}", {-42}), "-42");
    EXPECT_EQ(Format("EV_START_{0:D3}", {7}), "EV_START_007");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", {99, 5, 0}), "99:05:00");
    EXPECT_EQ(Format("{1}-{0}-{1}", {"a", name}), "pl00-a-pl00");
    EXPECT_EQ(Format("{0}", {std::string_view("view")}), "view");
    // Above INT_MAX, so the value has to stay unsigned on its way through.
    EXPECT_EQ(Format("{0:D3}", {4000000000u}), "4000000000");
    EXPECT_EQ(Format("{0}", {count}), "7");
    // INT64_MIN has no positive int64_t counterpart; its 19 digits gain one zero after the sign.
    EXPECT_EQ(Format("{0:D20}", {big}), "-09223372036854775808");
    EXPECT_EQ(Format("{0}", {LLONG_MAX}), "9223372036854775807");
    EXPECT_EQ(Format("[+{0}]", {3}), "[+3]");
    EXPECT_EQ(Format("{0 }", {3}), "3");
}

TEST(Format, FloatingPoint)
{
    EXPECT_EQ(Format("{0:F2}", {1.005}), "1.00"); // 1.005 is just below the half
    EXPECT_EQ(Format("{0:F2}", {2.5f}), "2.50");
    // Halves round away from zero, where printf's usual rounding would give 2.
    EXPECT_EQ(Format("{0:F0}", {2.5}), "3");
    EXPECT_EQ(Format("{0:F1}", {-0.25}), "-0.3");
    EXPECT_EQ(Format("{0:F2}", {9.999}), "10.00");
    EXPECT_EQ(Format("{0:F2}", {2.675f}), "2.67"); // the float is 2.67499995...
    EXPECT_EQ(Format("{0:F1}", {0.05f}), "0.1");   // the float is 0.0500000007...
    EXPECT_EQ(Format("{0:F}", {3.14159}), "3.14");
    EXPECT_EQ(Format("{0:F3}", {12}), "12.000");
    EXPECT_EQ(Format("{0}", {0.1f}), "0.1");
    EXPECT_EQ(Format("{0}", {1.5}), "1.5");
    EXPECT_EQ(Format("{0}", {1e20}), "1E+20");
    // 301 integer digits, the point and two decimals make 304.
    EXPECT_EQ(Format("{0:F2}", {1e300}).size(), 304u);
}

TEST(Format, BracesAndBadPlaceholdersAreKept)
{
    EXPECT_EQ(Format("{{0}} {0}", {1}), "{0} 1");
    EXPECT_EQ(Format("a}b{", {1}), "a}b{");
    EXPECT_EQ(Format("{1}", {1}), "{1}");
    EXPECT_EQ(Format("{0}", {}), "{0}");
    EXPECT_EQ(Format("{x}", {1}), "{x}");
    EXPECT_EQ(Format("{}", {1}), "{}");
    EXPECT_EQ(Format("{0:X4}", {1}), "{0:X4}");
    EXPECT_EQ(Format("{0:D4}", {1.5}), "{0:D4}");
    EXPECT_EQ(Format("{0:D100}", {1}), "{0:D100}");
    EXPECT_EQ(Format("{0:D", {1}), "{0:D");
    // The first brace opens nothing valid and stays; the scan still finds the {0} after it.
    EXPECT_EQ(Format("{0{0}", {1}), "{01");
    EXPECT_EQ(Format("{99999999999999999999}", {1}), "{99999999999999999999}");
    EXPECT_EQ(Format("{0:D3}", {"text"}), "text");
    EXPECT_EQ(Format("{0}", {static_cast<const char*>(nullptr)}), "");
}
