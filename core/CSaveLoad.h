#pragma once

#include "core/Singleton.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameData;
class CSaveLoadBase;

// The one entry point for saving and loading, on "CSaveLoad" under the game manager. Requests go to a
// back end; the one in use keeps three slot files and finishes every request before it returns.
// Also remembers the slot that auto-saves write and formats the texts the title shows for a slot.
class CSaveLoad : public lib::Singleton<CSaveLoad>
{
public:
    // A request id is the slot number.
    enum eSAVEDATATYPE
    {
        DATA0 = 0,
        DATA1 = 1,
        DATA2 = 2,
    };
    static constexpr int SAVEDATA_NUM = 3;

    enum eRESULT
    {
        NONE = 0,
        SUCCESS = 1,
        FAILD = 2,
    };

    static constexpr const char* FOLDER = "userdata";

    CSaveLoad();
    ~CSaveLoad() override;

    // Each opens the auto-save indicator first. The result is the request id, -1 without a back end.
    // Shows the auto-save indicator on every save request; the HUD sets it at start.
    static inline void (*ms_OpenAutoSaveIndicator)() = nullptr;
    // Told of every slot write with the bytes written (replay traces); bOk false when it failed.
    static inline void (*ms_Written)(int slot, const std::vector<uint8_t>& bytes, bool bOk) = nullptr;

    static int SaveReq(eSAVEDATATYPE type, bool bNotRemove);
    static int AutoSaveReq();
    static int LoadReq(eSAVEDATATYPE type);
    static void SetCurrentSaveDataType(eSAVEDATATYPE type);
    static eSAVEDATATYPE GetCurrentSaveDataType();

    static eRESULT GetResult(int requestId);
    // The bytes of the slot's last successful load; null when there are none, or when the latest
    // request of the slot failed (so a failed load can never be mistaken for the slot's data).
    static const std::vector<uint8_t>* GetLoadBuffer(int requestId);
    static bool IsNoAccess(int requestId);
    static void RemoveRequest(int requestId);
    static bool IsDoneAll();

    // Persistent data folder + "/userdata/" + "Data<n>.dat"; empty for any other number.
    static std::string MakeFileName(int type);
    static std::string MakeFolderName();

    static std::string GetPlayTimeString(int playTime, bool bDetailAlt);
    static std::string GetLvString(int lv);
    static std::string GetClearMissionString(const CGameData& gameData);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    eSAVEDATATYPE m_CurrentSaveDataType = DATA0;

private:
    static CSaveLoadBase* BackEnd();

    std::unique_ptr<CSaveLoadBase> m_SaveLoad;
};

// The save back-end interface. Its bodies are the answers of a platform without save data.
class CSaveLoadBase
{
public:
    virtual ~CSaveLoadBase() = default;

    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    virtual void OnUpdate() {}
    virtual bool InitializeSystem() { return true; }
    virtual int SaveReq(CSaveLoad::eSAVEDATATYPE /*type*/, bool /*bNotRemove*/) { return -1; }
    virtual int LoadReq(CSaveLoad::eSAVEDATATYPE /*type*/, bool /*bNotRemove*/) { return -1; }
    virtual void RemoveRequest(int /*requestId*/) {}
    virtual CSaveLoad::eRESULT GetResult(int /*requestId*/) { return CSaveLoad::SUCCESS; }
    virtual bool IsNoAccess(int /*requestId*/) { return false; }
    virtual bool IsDone(int /*requestId*/) { return true; }
    virtual bool IsDoneAll() { return true; }
    virtual const std::vector<uint8_t>* GetLoadBuffer(int /*requestId*/) { return nullptr; }
};

// Three slot files in the persistent data folder; every request is done when its call returns.
// A save writes beside the old file and renames over it, so a failed save leaves the old one whole.
class CSaveLoad_PC : public CSaveLoadBase
{
public:
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnUpdate() override {}
    int SaveReq(CSaveLoad::eSAVEDATATYPE type, bool bNotRemove) override;
    int LoadReq(CSaveLoad::eSAVEDATATYPE type, bool bNotRemove) override;
    CSaveLoad::eRESULT GetResult(int requestId) override;
    const std::vector<uint8_t>* GetLoadBuffer(int requestId) override;

    // Writes these bytes to the slot (SaveReq writes the live game's record through this).
    int SaveBytes(CSaveLoad::eSAVEDATATYPE type, const std::vector<uint8_t>& bytes);

private:
    static bool ValidSlot(int type) { return type >= 0 && type < CSaveLoad::SAVEDATA_NUM; }

    // The last bytes read per slot, valid only while the slot's latest result is a successful load.
    std::array<std::vector<uint8_t>, CSaveLoad::SAVEDATA_NUM> m_LoadBuffer{};
    std::array<bool, CSaveLoad::SAVEDATA_NUM> m_bLoadBufferValid{};
    std::array<CSaveLoad::eRESULT, CSaveLoad::SAVEDATA_NUM> m_ResultArray{CSaveLoad::NONE, CSaveLoad::NONE,
                                                                          CSaveLoad::NONE};
};
