/*
 * Takes save and load requests through static calls, passes them to the back end that Awake
 * creates, and builds the texts for a slot. A save goes from the live game data through SaveReq
 * and SaveBytes to the slot's file; a load goes from the file through two size checks into a
 * buffer per slot. The caller keeps the returned id, asks GetResult how the request went and then
 * fetches GetLoadBuffer. With CSaveLoad_PC an id of 0 or more says only that the slot number was
 * valid, not that the request succeeded.
 */
#include "core/CSaveLoad.h"

#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Storage.h"

#include <filesystem>
#include <system_error>

CSaveLoad::CSaveLoad() = default;
CSaveLoad::~CSaveLoad() = default;

void CSaveLoad::Awake()
{
    ms_Instance = this;
    m_SaveLoad = std::make_unique<CSaveLoad_PC>();
    m_SaveLoad->OnCreate();
}

void CSaveLoad::Update()
{
    if (m_SaveLoad)
        m_SaveLoad->OnUpdate();
}

void CSaveLoad::OnDestroy()
{
    if (m_SaveLoad)
        m_SaveLoad->OnDestroy();
    ClearInstance();
}

CSaveLoadBase* CSaveLoad::BackEnd()
{
    CSaveLoad* sl = Instance();
    return sl ? sl->m_SaveLoad.get() : nullptr;
}

int CSaveLoad::SaveReq(eSAVEDATATYPE type, bool bNotRemove)
{
    // Called before the back end is looked up, so the indicator opens even when the request then
    // returns -1.
    if (ms_OpenAutoSaveIndicator)
        ms_OpenAutoSaveIndicator();
    CSaveLoadBase* be = BackEnd();
    return be ? be->SaveReq(type, bNotRemove) : -1;
}

int CSaveLoad::AutoSaveReq()
{
    if (ms_OpenAutoSaveIndicator)
        ms_OpenAutoSaveIndicator();
    CSaveLoad* sl = Instance();
    if (!sl || !sl->m_SaveLoad)
        return -1;
    // Goes to the slot last given to SetCurrentSaveDataType, DATA0 until then, so a change of slot
    // must be set before the next auto-save.
    return sl->m_SaveLoad->SaveReq(sl->m_CurrentSaveDataType, false);
}

int CSaveLoad::LoadReq(eSAVEDATATYPE type)
{
    CSaveLoadBase* be = BackEnd();
    return be ? be->LoadReq(type, true) : -1;
}

void CSaveLoad::SetCurrentSaveDataType(eSAVEDATATYPE type)
{
    // Without a facade the choice is dropped, and the getter goes on answering DATA0.
    if (CSaveLoad* sl = Instance())
        sl->m_CurrentSaveDataType = type;
}

CSaveLoad::eSAVEDATATYPE CSaveLoad::GetCurrentSaveDataType()
{
    CSaveLoad* sl = Instance();
    return sl ? sl->m_CurrentSaveDataType : DATA0;
}

CSaveLoad::eRESULT CSaveLoad::GetResult(int requestId)
{
    CSaveLoadBase* be = BackEnd();
    // NONE means no back end or, in CSaveLoad_PC, also an id such as the -1 of a refused request;
    // FAILD is kept for a valid slot whose request went wrong.
    return be ? be->GetResult(requestId) : NONE;
}

const std::vector<uint8_t>* CSaveLoad::GetLoadBuffer(int requestId)
{
    CSaveLoadBase* be = BackEnd();
    // Points into the back end's own buffer, which the next LoadReq of the slot clears, so use or
    // copy the bytes before loading again.
    return be ? be->GetLoadBuffer(requestId) : nullptr;
}

bool CSaveLoad::IsNoAccess(int requestId)
{
    CSaveLoadBase* be = BackEnd();
    return be ? be->IsNoAccess(requestId) : false;
}

void CSaveLoad::RemoveRequest(int requestId)
{
    if (CSaveLoadBase* be = BackEnd())
        be->RemoveRequest(requestId);
}

bool CSaveLoad::IsDoneAll()
{
    // Polled every frame by the auto-save indicator: no search, so a missing facade logs nothing.
    CSaveLoad* sl = GetInstance();
    return sl && sl->m_SaveLoad ? sl->m_SaveLoad->IsDoneAll() : true;
}

std::string CSaveLoad::MakeFolderName()
{
    return engine::Storage::JoinPath(engine::Storage::PersistentDataPath(), FOLDER);
}

std::string CSaveLoad::MakeFileName(int type)
{
    switch (type)
    {
    case DATA0: return MakeFolderName() + "/Data0.dat";
    case DATA1: return MakeFolderName() + "/Data1.dat";
    case DATA2: return MakeFolderName() + "/Data2.dat";
    default: return {};
    }
}

std::string CSaveLoad::GetPlayTimeString(int playTime, bool bDetailAlt)
{
    const CStringParam& strings = CDataLink::Tables().m_StringParam;
    const std::string& label =
        strings.GetString(bDetailAlt ? CStringParam::SAVEDATA_PLAYTIME_CONSOLE : CStringParam::SAVEDATA_TIME);
    // Play time counts 1/3600 s.
    const int hours = playTime / 12960000;
    // Each remainder drops the larger units: 13402800 gives 1 hour, then 442800 / 216000 = 2
    // minutes, then 10800 / 3600 = 3 seconds, shown as 01:02:03.
    const int minutes = playTime % 12960000 / 216000;
    const int seconds = playTime % 216000 / 3600;
    return label + engine::Format("{0:D2}:{1:D2}:{2:D2}", {hours, minutes, seconds});
}

std::string CSaveLoad::GetLvString(int lv)
{
    return CDataLink::Tables().m_StringParam.GetString(CStringParam::SAVEDATA_LV) + engine::Format("{0:D2}", {lv});
}

std::string CSaveLoad::GetClearMissionString(const CGameData& gameData)
{
    const CGameTables& tables = CDataLink::Tables();
    if (gameData.GetFlag(CGameFlags::eFLAG::CLEARSAVE))
        return tables.m_StringParam.GetString(CStringParam::SAVEDATA_CLEARDATA_NAME);
    // With no key mission cleared, the name of mission 1 is shown without the cleared suffix.
    int shownId = 1;
    bool bCleared = false;
    // The key missions run in story order up to the first free one.
    for (const CMissionParamData& row : tables.m_MissionParam.m_Param)
    {
        if (row.m_Type == CMissionParamData::FREE)
            break;
        if (row.m_Type == CMissionParamData::KEY && gameData.m_MissionScoreBoard.IsMissionClear(row.m_Id))
        {
            // The loop goes on after a hit, so the last cleared key row wins: with 1 and 3 cleared
            // but not 2, mission 3 is shown.
            shownId = row.m_Id;
            bCleared = true;
        }
    }
    std::string text = tables.m_MissionParam.GetName(shownId, true);
    if (bCleared)
    {
        // Japanese text takes the suffix without a space.
        if (CDataLink::Language() != CConfigData::JP)
            text += " ";
        text += tables.m_StringParam.GetString(CStringParam::SAVEDATA_CLEAR);
    }
    return text;
}

int CSaveLoad_PC::SaveReq(CSaveLoad::eSAVEDATATYPE type, bool /*bNotRemove*/)
{
    if (!ValidSlot(type))
        return -1;
    return SaveBytes(type, CGameManager::GameData().SaveGameData());
}

int CSaveLoad_PC::SaveBytes(CSaveLoad::eSAVEDATATYPE type, const std::vector<uint8_t>& bytes)
{
    if (!ValidSlot(type))
        return -1;
    const size_t slot = static_cast<size_t>(type);
    const std::string folder = CSaveLoad::MakeFolderName();
    std::string error;
    // Tested on every save, so a folder deleted while the game runs is made again.
    if (!engine::Storage::DirectoryExists(folder) && !engine::Storage::CreateDirectories(folder))
    {
        error = "cannot create the folder '" + folder + "'";
    }
    else if (engine::Storage::WriteFileAtomic(CSaveLoad::MakeFileName(type), bytes.data(), bytes.size(), &error))
    {
        // Stored before the callback, so a listener that asks GetResult already sees the outcome
        // of this write.
        m_ResultArray[slot] = CSaveLoad::SUCCESS;
        if (CSaveLoad::ms_Written)
            CSaveLoad::ms_Written(type, bytes, true);
        return type;
    }
    // The previous file, if any, is still whole. A data folder refused at start was said then: its
    // failed saves are no new fault.
    const std::string message = "[SaveData Error] slot " + std::to_string(type) + " not saved: " + error;
    if (engine::Storage::DataFolderRefused())
        engine::Log::Warning(message);
    else
        engine::Log::Error(message);
    m_ResultArray[slot] = CSaveLoad::FAILD;
    if (CSaveLoad::ms_Written)
        CSaveLoad::ms_Written(type, bytes, false);
    return type;
}

int CSaveLoad_PC::LoadReq(CSaveLoad::eSAVEDATATYPE type, bool /*bNotRemove*/)
{
    if (!ValidSlot(type))
        return -1;
    const size_t slot = static_cast<size_t>(type);
    // Whatever happens below, an earlier load of this slot no longer counts.
    m_bLoadBufferValid[slot] = false;
    m_LoadBuffer[slot].clear();
    m_ResultArray[slot] = CSaveLoad::FAILD;

    const std::string path = CSaveLoad::MakeFileName(type);
    // Saves finish before their call returns, so a temp file here is what a killed or stopped save
    // left: it is never read, and goes now rather than at the slot's next save.
    engine::Storage::RemoveLeftoverTemp(path);
    // A slot that was never saved ends here with a valid id, a FAILD result, no buffer and no log
    // line.
    if (!engine::Storage::FileExists(path))
        return type;
    // Refuse a file of a wrong size before reading it, so a huge file is never taken into memory.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The error code has to be tested too, since file_size returns no real size when it fails.
    if (ec || !CGameData::CheckGameDataSize(size))
        return type;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::Storage::ReadFile(path, bytes, &error))
    {
        engine::Log::Error("[SaveData Error] slot " + std::to_string(type) + " not read: " + error);
        return type;
    }
    // The file may have changed between the two looks.
    if (!CGameData::CheckGameDataSize(bytes.size()))
        return type;
    // Reached only after both size checks; every earlier return leaves the failed state set at the
    // top.
    m_LoadBuffer[slot] = std::move(bytes);
    m_bLoadBufferValid[slot] = true;
    m_ResultArray[slot] = CSaveLoad::SUCCESS;
    return type;
}

CSaveLoad::eRESULT CSaveLoad_PC::GetResult(int requestId)
{
    return ValidSlot(requestId) ? m_ResultArray[static_cast<size_t>(requestId)] : CSaveLoad::NONE;
}

const std::vector<uint8_t>* CSaveLoad_PC::GetLoadBuffer(int requestId)
{
    // The flag tells a loaded slot from one whose vector is merely empty, so callers get null
    // instead of a buffer without data.
    if (!ValidSlot(requestId) || !m_bLoadBufferValid[static_cast<size_t>(requestId)])
        return nullptr;
    return &m_LoadBuffer[static_cast<size_t>(requestId)];
}
