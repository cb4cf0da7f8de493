// Error texts: one sentence per code this layer returns; the lookup's own failures.

#include "platform/waveout/error_text.h"
#include "platform/waveout/waveout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tarvelo::waveout {
namespace {

const MMRESULT kCodes[] = {MMSYSERR_NOERROR,      MMSYSERR_ERROR,       MMSYSERR_BADDEVICEID, MMSYSERR_NOTENABLED,
                           MMSYSERR_ALLOCATED,    MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER,    MMSYSERR_NOMEM,
                           MMSYSERR_NOTSUPPORTED, MMSYSERR_BADERRNUM,   MMSYSERR_INVALFLAG,   MMSYSERR_INVALPARAM,
                           WAVERR_BADFORMAT,      WAVERR_STILLPLAYING,  WAVERR_UNPREPARED,    WAVERR_SYNC,
                           WAVERR_OUTPUTLOST};

std::u16string textOf(MMRESULT code)
{
    WCHAR buffer[MAXERRORLENGTH];
    EXPECT_EQ(waveOutGetErrorTextW(code, buffer, MAXERRORLENGTH), MMSYSERR_NOERROR) << "code " << code;
    return buffer;
}

TEST(ErrorText, EveryCodeHasItsOwnSentence)
{
    std::set<std::u16string> seen;
    for (const MMRESULT code : kCodes) {
        const std::u16string text = textOf(code);
        EXPECT_GT(text.size(), 10u) << "code " << code;
        EXPECT_EQ(text.back(), u'.') << "code " << code;
        EXPECT_TRUE(seen.insert(text).second) << "code " << code << " shares its text";
    }
    EXPECT_NE(textOf(MMSYSERR_NODRIVER).find(u"No sound output could be opened"), std::u16string::npos);
}

TEST(ErrorText, AnUnknownCodeFailsWithBadErrNumWhoseTextIsThere)
{
    WCHAR buffer[MAXERRORLENGTH] = {u'x', 0};
    for (const MMRESULT unknown : {MMRESULT(12), MMRESULT(31), MMRESULT(37), MMRESULT(0xFFFFFFFF)}) {
        EXPECT_EQ(waveOutGetErrorTextW(unknown, buffer, MAXERRORLENGTH), MMSYSERR_BADERRNUM) << unknown;
        EXPECT_EQ(buffer[0], u'x');
    }
    EXPECT_FALSE(textOf(MMSYSERR_BADERRNUM).empty());
}

TEST(ErrorText, ASmallBufferGetsATruncatedTerminatedText)
{
    const std::u16string whole = textOf(WAVERR_STILLPLAYING);
    for (const UINT size : {1u, 2u, 10u}) {
        WCHAR buffer[12];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        ASSERT_EQ(waveOutGetErrorTextW(WAVERR_STILLPLAYING, buffer, size), MMSYSERR_NOERROR);
        EXPECT_EQ(std::u16string(buffer), whole.substr(0, size - 1)) << "size " << size;
        EXPECT_EQ(buffer[size], u'#') << "nothing written past the buffer";
    }
    WCHAR one[1];
    EXPECT_EQ(waveOutGetErrorTextW(WAVERR_STILLPLAYING, one, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetErrorTextW(WAVERR_STILLPLAYING, nullptr, 10), MMSYSERR_INVALPARAM);
}

TEST(ErrorText, ALibrarysUtf8ReasonIsCarriedOverAndMalformedBytesReplaced)
{
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"Connection refused", u"Connection refused"},
        {"Verbindung verweigert: \xC3\xA9t\xC3\xA9", u"Verbindung verweigert: \u00E9t\u00E9"},
        {"\xE2\x82\xAC \xF0\x9F\x8E\xB5", u"\u20AC \U0001F3B5"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                            // no lead byte
        {"a\xC3", u"a\uFFFD"},                    // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& [utf8, utf16] : cases)
        EXPECT_EQ(utf16FromUtf8(utf8), utf16) << utf8;
}

}  // namespace
}  // namespace tarvelo::waveout
