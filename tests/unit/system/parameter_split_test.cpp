#include "platform/system/parameter_split.h"

#include <gtest/gtest.h>

using namespace tarvelo::sys;

TEST(CommandLine, SplitsByTheWindowsRules)
{
    struct Case {
        const char* parameters;
        QStringList arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"\"\" x", {"", "x"}},
        {"\"a\"\"b\"", {"a\"b"}},  // doubled quote inside quotes
        {"a\\\\b", {"a\\\\b"}},    // backslashes not before a quote
        {"c:\\dir\\a.wav", {"c:\\dir\\a.wav"}},
        {"a\\\"b", {"a\"b"}},                       // 1 backslash + quote: literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},               // 2 + quote: one backslash, quoting
        {"a\\\\\\\"b", {"a\\\"b"}},                 // 3 + quote: backslash and quote
        {"\"c:\\dir\\\\\" x", {"c:\\dir\\", "x"}},  // trailing backslash in quotes
        {"\"unterminated arg", {"unterminated arg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.parameters)), c.arguments) << c.parameters;
}

TEST(CommandLine, OneQuotedWholeIsOneVerbatimArgument)
{
    struct Case {
        const char* parameters;
        QStringList arguments;
    };
    const Case cases[] = {
        {"\"c:\\my music\\a.wav\"", {"c:\\my music\\a.wav"}},
        {"\"c:\\say \"hi\".wav\"", {"c:\\say \"hi\".wav"}},  // inner quotes stay
        {"\"c:\\dir\\\\\"", {"c:\\dir\\\\"}},                // no backslash rules
        {"\"\"", {""}},
        {"\"a\" \"b\"", {"a\" \"b"}},  // still one quoted whole
        {"\"a b\" c", {"a b", "c"}},   // text after: split
        {"x \"a b\"", {"x", "a b"}},
        {"\"", {""}},  // a lone quote: split
    };
    for (const Case& c : cases)
        EXPECT_EQ(parameterArguments(QString::fromUtf8(c.parameters)), c.arguments) << c.parameters;
}
