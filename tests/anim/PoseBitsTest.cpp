#include "PuppetFixture.h"

#include "bench/PuppetRig.h"

namespace
{
// FNV-1a over the bytes of every node's parameters and matrices.
struct Hash
{
    uint64_t m_Value = 1469598103934665603ull;
    void Add(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            m_Value = (m_Value ^ b[i]) * 1099511628211ull;
    }
    void Add(const CMotGfx2& mg)
    {
        for (const CMotGfx2::sMotGfxNode& n : mg.m_NodeList)
        {
            Add(&n.m_Param.m_Pos, sizeof n.m_Param.m_Pos);
            Add(&n.m_Param.m_Scale, sizeof n.m_Param.m_Scale);
            Add(&n.m_Param.m_Rot, sizeof n.m_Param.m_Rot);
            Add(&n.m_Param.m_Color, sizeof n.m_Param.m_Color);
            Add(&n.m_Param.m_Flag, sizeof n.m_Param.m_Flag);
            Add(&n.m_LocalMtx, sizeof n.m_LocalMtx);
            Add(&n.m_WorldMtx, sizeof n.m_WorldMtx);
        }
    }
};
} // namespace

// The benchmark rig with a few more kinds of segment, played forward, reversed, to its end, with
// an inserted hold, and in fractional ticks: every parameter and matrix bit of 160 frames stays
// what it was when the passes were last rewritten for speed.
TEST_F(PuppetTest, RigPosesKeepTheirBits)
{
    auto rig = std::make_shared<CMotGfxData>(*PuppetRig::MakeRig());
    for (CMotGfxData::sNodeKeyframe& k : rig->m_AnimationBnk[0].m_NodeKeyframeHeaderArray[3].m_Keyframe)
    {
        k.m_Param.m_Flag |= CMotGfxDefs::FIXEDROTY;
        k.m_Param.m_Rot.y = 3.0f * k.m_Time;
    }
    for (CMotGfxData::sNodeKeyframe& k : rig->m_AnimationBnk[0].m_NodeKeyframeHeaderArray[5].m_Keyframe)
    {
        k.m_Param.m_Rot.x = 0.5f * k.m_Time;
        k.m_Param.m_Color = glm::vec4(1.0f, 0.5f, 0.25f, k.m_Time / 120.0f);
    }
    std::vector<CMotGfx2*> puppets;
    for (int i = 0; i < 5; ++i)
    {
        CMotGfx2* mg = MakePuppet(rig);
        mg->GetTransform()->SetPosition(glm::vec3(0.5f * i, 0.0f, 0.1f * i));
        mg->CreateAnimationEntry(1);
        for (int n = PuppetRig::NODE_NUM / 2; n < PuppetRig::NODE_NUM; ++n)
            mg->SetNodeAnimIdFilter(n, 2);
        mg->Play(0, "body", static_cast<float>(7 * i), i != 2, i == 1);
        mg->Play(1, "legs", static_cast<float>(3 * i), true, false);
        puppets.push_back(mg);
    }
    puppets[3]->SetAddKeyframeTime(2, 7.5f);
    puppets[4]->GetAnimationEntry(1)->m_Flag = CMotGfxDefs::CAnimationEntry::COLORBLEND;
    Hash hash;
    for (int frame = 0; frame < 160; ++frame)
    {
        SetTicks(frame % 3 == 0 ? 0.5f : 1.0f);
        for (CMotGfx2* mg : puppets)
        {
            mg->UpdateAnimation();
            mg->UpdateMtx();
            hash.Add(*mg);
        }
    }
    EXPECT_EQ(hash.m_Value, 13041111695230523678ull);
}
