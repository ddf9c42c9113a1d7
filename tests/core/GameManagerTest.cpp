/*
 * Checks the static string helpers of CGameManager, which run without a game.
 */
#include "core/CGameManager.h"
#include "engine/base/Utf.h"

#include <gtest/gtest.h>

TEST(GameManagerStatic, IconRewrite)
{
    using U = std::u16string;
    struct Case
    {
        U in, out;
    };
    // Codes 0xE000 to 0xE010 move up by 0x11. The results start at 0xE011, just past that range,
    // so a second conversion changes nothing.
    for (const Case& c :
         {Case{U(1, 0xE000), U(1, 0xE011)}, Case{U(1, 0xE010), U(1, 0xE021)}, Case{U(1, 0xDFFF), U(1, 0xDFFF)},
          Case{U(1, 0xE011), U(1, 0xE011)}, Case{U{u'a', 0xE005, u'b'}, U{u'a', 0xE016, u'b'}}, Case{U(), U()}})
        EXPECT_EQ(CGameManager::_ConvertStringParam(c.in), c.out);
    // the UTF-8 form the tables hold
    EXPECT_EQ(engine::Utf8ToUtf16(CGameManager::_ConvertStringParam(engine::Utf16ToUtf8(U(1, 0xE003)))), U(1, 0xE014));
    EXPECT_EQ(CGameManager::MakeString("LV", "05"), "LV05");
    EXPECT_EQ(CGameManager::MakeString1("demo", -3), "demo-3");
}
