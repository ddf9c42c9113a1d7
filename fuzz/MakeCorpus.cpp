// Writes the seed saves of the slot fuzzers: a new game, a played game and a version-1 file, and,
// given a second folder, each part of the played game with the byte that picks it.
#include "FuzzSetup.h"

#include "core/CGameData.h"
#include "core/CMemoryStream.h"
#include "core/data/CDataLink.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// If the file cannot be opened the stream is already failed, so the write does nothing and false
// comes back. The folder must exist; it is not created here.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Part needs only a SaveReadorWrite taking a stream and a direction. The selector goes in front of
// what that writes: the parts fuzzer takes the first byte modulo 6 and reads the rest, so 2
// followed by item bytes reaches the item reader.
template <typename Part>
bool WritePart(const std::string& path, uint8_t selector, Part& part)
{
    lib::CMemoryStream stream;
    part.SaveReadorWrite(stream, lib::CMemoryStream::WRITE);
    std::vector<uint8_t> bytes = stream.TakeBytes();
    bytes.insert(bytes.begin(), selector);
    return Write(path, bytes);
}
} // namespace

// One record is saved in stages: fresh from Init, then filled, then with its version changed, so
// the order of the saves matters. Exits with 2 on a wrong argument count, 1 when the tables or a
// write fail, else 0.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: %s <corpus folder> [<parts corpus folder>]\n", argv[0]);
        return 2;
    }
    if (!fuzzsetup::LinkTables())
        return 1;
    const std::string dir = argv[1];
    auto gd = std::make_unique<CGameData>();
    CDataLink::SetGameData(gd.get());
    gd->Init(false);
    bool ok = Write(dir + "/newgame.dat", gd->SaveGameData());

    // Something in every part of the record.
    gd->SetFlag(CGameFlags::eFLAG::CLEARCHARAMAKE, true);
    gd->SetFlag(CGameFlags::eFLAG::TREASUREBOX_3, true);
    gd->SetVal(CGameFlags::eVAL::LASTPLAYMISSIONID, 2);
    gd->SetVal(CGameFlags::eVAL::SCORE_NUM, 1);
    gd->SetVal(CGameFlags::eVAL::SCORE_0, 4200);
    gd->AddMoney(31415);
    // The id comes from the linked tables, so LinkTables must have succeeded by now.
    gd->m_ItemData.AddItem(CDataLink::Tables().m_ItemParam.m_Param.at(0).m_Id, 0, 12);
    gd->m_EquipData.m_Data[0].m_BaseEquipId = 10001;
    gd->m_EquipData.m_Data[0].m_Lv = 3;
    gd->m_MissionScoreBoard.SetMissionParam(1, 1, 4200, 2);
    gd->m_MissionScoreBoard.SetMissionParam(1, 2, 3900, 1);
    gd->SetHaveSeenEnemyFlag("enemy001", true);
    gd->SetDemoFlag(1);
    gd->SetFieldFlag(2);
    gd->IncMissionPlayNum(0);
    gd->IncMissionClearNum(0);
    gd->m_CharaData.m_Lv = 9;
    gd->m_PlayTime = 3600 * 60 * 47;
    gd->m_BaseMenuStep = CGameData::MENU;
    gd->m_Difficult = CGameData::HARD;
    gd->m_CheckWaveNo = 12;
    gd->m_CurrentSkillDataSlotNo = 2;
    gd->m_SkillData2.m_LinkSkillId[1] = 3;
    // Write stands left of && so that it runs even after an earlier failure, while ok stays false
    // once one has failed.
    ok = Write(dir + "/played.dat", gd->SaveGameData()) && ok;
    if (argc == 3)
    {
        // The selector bytes are the parts fuzzer's order.
        const std::string parts = argv[2];
        ok = WritePart(parts + "/config.dat", 0, gd->m_ConfigData) && ok;
        ok = WritePart(parts + "/skill.dat", 1, gd->m_SkillData2) && ok;
        ok = WritePart(parts + "/items.dat", 2, gd->m_ItemData) && ok;
        ok = WritePart(parts + "/equipment.dat", 3, gd->m_EquipData) && ok;
        ok = WritePart(parts + "/chara.dat", 4, gd->m_CharaData) && ok;
        ok = WritePart(parts + "/scores.dat", 5, gd->m_MissionScoreBoard) && ok;
    }

    // Changed only after the other files are written, so they keep the version the record had
    // before.
    gd->m_Ver = 1;
    ok = Write(dir + "/version1.dat", gd->SaveGameData()) && ok;
    // Unlinked before gd is destroyed, so CDataLink is not left pointing at a dead record.
    CDataLink::SetGameData(nullptr);
    return ok ? 0 : 1;
}
