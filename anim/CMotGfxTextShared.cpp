#include "anim/CMotGfxTextShared.h"

#include "anim/CFontManager.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"

#include <algorithm>

namespace
{
char16_t MapFontCode(char16_t c)
{
    if (c == 0xE020)
        return 0xE00E;
    if (c == 0xE021)
        return 0xE00D;
    return c;
}
} // namespace

void CMotGfxTextShared::BuildFontLists(int fontId, bool bKerning, std::u16string_view text,
                                       std::vector<int32_t>& indexList, std::vector<float>& kerningList)
{
    indexList.clear();
    kerningList.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t code = MapFontCode(text[i]);
        int idx = CFontManager::GetFontIndex(fontId, code);
        if (idx == -1)
        {
            const std::u16string dummy =
                engine::Utf8ToUtf16(CGameManager::StringParam().GetString(CStringParam::DUMY_FONT));
            if (!dummy.empty())
                idx = CFontManager::GetFontIndex(fontId, dummy[0]);
        }
        indexList.push_back(idx);
        float kern = 24.0f;
        if (bKerning)
        {
            if (i == 0 || text[i - 1] == u'\n')
                kern = 0.0f;
            else
                kern = CFontManager::GetFontKerningAMount(fontId, MapFontCode(text[i - 1]), code);
        }
        kerningList.push_back(kern);
    }
}

int CMotGfxTextShared::ZeroPaddingEnd(std::u16string_view text, bool bZeroPadding)
{
    const int len = static_cast<int>(text.size());
    if (!bZeroPadding)
        return len - 1;
    for (int i = len - 1; i >= 0; --i)
        if (text[i] >= u'0' && text[i] <= u'9')
            return i;
    return len - 1;
}

std::string CMotGfxTextShared::CutToCapacity(std::string_view op, const std::string& nodeName, std::string_view text,
                                             const std::string& objectName, int capacity)
{
    std::u16string t16 = engine::Utf8ToUtf16(text);
    if (static_cast<int>(t16.size()) <= capacity)
        return std::string(text);
    engine::Log::Info(std::string(op) + " Buff Over(" + nodeName + "," + std::string(text) + "):" + objectName + "(" +
                      std::to_string(t16.size()) + "/" + std::to_string(capacity) + ")");
    t16.resize(static_cast<size_t>(std::max(capacity, 0)));
    return engine::Utf16ToUtf8(t16);
}
