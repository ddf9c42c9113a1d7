// The vector key and matrix passes against the plain ones (SetPlainPose), node by node and bit for
// bit: two puppets of one asset, played and stepped alike, one posed each way.
#include "PuppetFixture.h"

#include "bench/PuppetRig.h"

#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
template <class T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first node whose pose differs between the two puppets: the frame, the node, the entry that
// drives it last (its values are that entry's) and the field; empty when none does.
std::string FirstDifference(const CMotGfx2& fast, const CMotGfx2& plain, int frame)
{
    for (int i = 0; i < fast.GetNodeNum(); ++i)
    {
        const CMotGfx2::sMotGfxNode& a = fast.m_NodeList[i];
        const CMotGfx2::sMotGfxNode& b = plain.m_NodeList[i];
        const CMotGfxData::sNodeParam& p = a.m_Param;
        const CMotGfxData::sNodeParam& q = b.m_Param;
        const bool sameVertices =
            (!p.m_VertexParam && !q.m_VertexParam) ||
            (p.m_VertexParam && q.m_VertexParam && p.m_VertexParam->size() == q.m_VertexParam->size() &&
             std::memcmp(p.m_VertexParam->data(), q.m_VertexParam->data(),
                         p.m_VertexParam->size() * sizeof((*p.m_VertexParam)[0])) == 0);
        const char* field = !SameBits(p.m_Flag, q.m_Flag)                     ? "flag"
                            : !SameBits(p.m_Pos, q.m_Pos)                     ? "position"
                            : !SameBits(p.m_Scale, q.m_Scale)                 ? "scale"
                            : !SameBits(p.m_Rot, q.m_Rot)                     ? "rotation"
                            : !SameBits(p.m_Color, q.m_Color)                 ? "colour"
                            : p.m_Prw != q.m_Prw                              ? "priority"
                            : p.m_AtlasName != q.m_AtlasName                  ? "atlas"
                            : !sameVertices                                   ? "vertex offsets"
                            : a.m_bFlatLocal != b.m_bFlatLocal                ? "flat mark"
                            : !SameBits(a.m_LocalMtx, b.m_LocalMtx)           ? "local matrix"
                            : !SameBits(a.m_WorldMtx, b.m_WorldMtx)           ? "world matrix"
                            : a.m_bCalcWorldMtx != b.m_bCalcWorldMtx          ? "world mark"
                            : !SameBits(a.m_TmpColorAlpha, b.m_TmpColorAlpha) ? "inherited alpha"
                                                                              : nullptr;
        if (!field)
            continue;
        int entry = -1;
        for (const CMotGfxDefs::CAnimationEntry& e : fast.m_AnimationEntry)
            if (e.m_bEnable && e.m_Index != -1 && CMotGfxDefs::FilterFollows(fast.GetNodeAnimIdFilter(i), e.m_Id))
                entry = e.m_Id;
        std::ostringstream out;
        out << "frame " << frame << ", node " << i << " (" << fast.m_Data->m_NodeArray[i].m_Name << "), entry " << entry
            << ": " << field << " differs";
        return out.str();
    }
    return {};
}

struct Rng
{
    uint32_t m_State;
    uint32_t Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State >> 8;
    }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
    float Float(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next()) / 16777216.0f; }
    bool Chance(int percent) { return Int(0, 99) < percent; }
};

// A rig drawn from a seed, with the cases the vector passes treat apart: parents before and after
// their children, LAYPRIM nodes and alpha inheritance, turns of 0, -0, half quarters and about x
// and y, flipped scales, every curve bit and FIXEDROTY, keys sharing a time, single keys, nodes
// without keys, atlas names of every length class, and vertex offsets.
std::shared_ptr<CMotGfxData> RandomRig(uint32_t seed)
{
    Rng rng{seed};
    DataBuilder b;
    const int n = rng.Int(1, 45);
    const bool parentsFirst = rng.Chance(70);
    const char* atlases[] = {"", "a", "arm", "leg_left", "part_long_name1", "part_longer_name", "a_name_of_twenty_ch"};
    auto angle = [&]() {
        switch (rng.Int(0, 7))
        {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return 45.0f * static_cast<float>(rng.Int(-8, 8));
        default: return rng.Float(-400.0f, 400.0f);
        }
    };
    // Parents come earlier in an order: the array's own, or a shuffled one (no cycles either way).
    std::vector<int> order(n), place(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    if (!parentsFirst)
        for (int i = n - 1; i > 0; --i)
            std::swap(order[i], order[rng.Int(0, i)]);
    for (int k = 0; k < n; ++k)
        place[order[k]] = k;
    std::vector<int> parents(n, -1);
    for (int i = 0; i < n; ++i)
        if (place[i] > 0 && rng.Chance(85))
            parents[i] = order[rng.Int(0, place[i] - 1)];
    for (int i = 0; i < n; ++i)
    {
        CMotGfxData::sNode& node = b.Node("n" + std::to_string(i));
        node.m_ParentIdx = parents[i];
        if (parents[i] >= 0)
            node.m_ParentName = "n" + std::to_string(parents[i]);
        node.m_Param.m_Pos = glm::vec3(rng.Float(-50, 50), rng.Float(-50, 50), rng.Float(-1, 1));
        node.m_Param.m_Rot = glm::vec3(rng.Chance(15) ? angle() : 0.0f, rng.Chance(15) ? angle() : 0.0f, angle());
        node.m_Param.m_Scale = glm::vec3(rng.Chance(20) ? -1.0f : 1.0f, rng.Float(0.5f, 1.5f), 1.0f);
        node.m_Param.m_Color = glm::vec4(rng.Float(0, 1), rng.Float(0, 1), rng.Float(0, 1), rng.Float(0, 1));
        node.m_Param.m_Flag =
            (rng.Chance(10) ? CMotGfxDefs::LAYPRIM : 0) | (rng.Chance(10) ? CMotGfxDefs::ALPHAINHERITANCE : 0);
        node.m_Param.m_Prw = rng.Int(0, 3);
        node.m_Param.m_AtlasName = atlases[rng.Int(0, 6)];
    }
    const int32_t curveBits[] = {CMotGfxDefs::POSACC,   CMotGfxDefs::POSBRK,   CMotGfxDefs::ROTACC,
                                 CMotGfxDefs::ROTBRK,   CMotGfxDefs::SCALEACC, CMotGfxDefs::SCALEBRK,
                                 CMotGfxDefs::FIXEDROTY};
    for (int bank = 0; bank < 3; ++bank)
    {
        CMotGfxData::sAnimationBnk& bnk = b.Bank("bank" + std::to_string(bank), rng.Chance(30) ? rng.Float(0, 20) : 0);
        for (int i = 0; i < n; ++i)
        {
            if (rng.Chance(15))
                continue; // a node this bank does not key
            CMotGfxData::sNodeKeyframeHeader& h = DataBuilder::Header(bnk, "n" + std::to_string(i));
            const int keys = rng.Int(1, 7);
            const bool vertices = rng.Chance(10);
            float t = rng.Chance(50) ? 0.0f : static_cast<float>(rng.Int(0, 10));
            for (int k = 0; k < keys; ++k)
            {
                int32_t flag = 0;
                for (int32_t bit : curveBits)
                    if (rng.Chance(30))
                        flag |= bit;
                CMotGfxData::sNodeParam& key =
                    DataBuilder::Key(h, t, glm::vec3(rng.Float(-9, 9), rng.Float(-9, 9), rng.Float(-1, 1)), flag);
                key.m_Rot = glm::vec3(rng.Chance(20) ? angle() : 0.0f, rng.Chance(20) ? angle() : 0.0f, angle());
                key.m_Scale = glm::vec3(rng.Float(-1.5f, 1.5f), rng.Float(0.5f, 1.5f), 1.0f);
                key.m_Color = glm::vec4(rng.Float(0, 1), rng.Float(0, 1), rng.Float(0, 1), rng.Float(0, 1));
                key.m_Prw = rng.Int(0, 3);
                key.m_AtlasName = atlases[rng.Int(0, 6)];
                if (vertices)
                {
                    auto points = std::make_shared<std::vector<CMotGfxData::sVertexKeyframeParam>>(4);
                    for (auto& v : *points)
                        v.m_Pos = glm::vec3(rng.Float(-2, 2), rng.Float(-2, 2), 0.0f);
                    key.m_VertexParam = std::move(points);
                }
                // Now and then two keys at one time.
                t += rng.Chance(10) ? 0.0f : static_cast<float>(rng.Int(1, 12)) + (rng.Chance(30) ? 0.5f : 0.0f);
            }
        }
    }
    return b.m_Data;
}
} // namespace

class PoseReferenceTest : public PuppetTest
{
protected:
    // Two puppets of the asset, one posed by the vector passes, one by the plain ones.
    struct Pair
    {
        CMotGfx2* m_Fast;
        CMotGfx2* m_Plain;
        template <class F>
        void Both(F f)
        {
            f(*m_Fast);
            f(*m_Plain);
        }
    };
    Pair MakePair(const std::shared_ptr<CMotGfxData>& data, glm::vec3 at)
    {
        Pair p{MakePuppet(data), MakePuppet(data)};
        p.m_Plain->SetPlainPose(true);
        p.Both([&](CMotGfx2& mg) { mg.GetTransform()->SetPosition(at); });
        return p;
    }
    // Poses both for a frame; the first difference, or empty.
    static std::string Step(Pair& p, int frame)
    {
        p.Both([](CMotGfx2& mg) {
            mg.UpdateAnimation();
            mg.UpdateMtx();
        });
        return FirstDifference(*p.m_Fast, *p.m_Plain, frame);
    }
};

// The benchmark's rig as the benchmark plays it (a base clip and a clip on the lower half; on two
// pairs the lower half follows both clips, the overlay), and with reversed play, an inserted
// hold, a colour blend, jumps of the time and fractional ticks.
TEST_F(PoseReferenceTest, BenchmarkRigPosesAlikeBothWays)
{
    auto rig = PuppetRig::MakeRig();
    std::vector<Pair> pairs;
    for (int i = 0; i < 6; ++i)
    {
        Pair p = MakePair(rig, glm::vec3(0.3f * i, 0.0f, 0.1f * i));
        p.Both([&](CMotGfx2& mg) {
            mg.CreateAnimationEntry(1);
            for (int n = PuppetRig::NODE_NUM / 2; n < PuppetRig::NODE_NUM; ++n)
                mg.SetNodeAnimIdFilter(n, i == 0 || i == 4 ? 3 : 2);
            mg.Play(0, "body", static_cast<float>(11 * i), i != 2, i == 1);
            mg.Play(1, "legs", static_cast<float>(5 * i), true, false);
        });
        pairs.push_back(p);
    }
    pairs[3].Both([](CMotGfx2& mg) { mg.SetAddKeyframeTime(2, 7.5f); });
    pairs[4].Both([](CMotGfx2& mg) { mg.GetAnimationEntry(1)->m_Flag = CMotGfxDefs::CAnimationEntry::COLORBLEND; });
    for (int frame = 0; frame < 200; ++frame)
    {
        SetTicks(frame % 4 == 0 ? 0.5f : 1.0f);
        if (frame == 90)
            pairs[5].Both([](CMotGfx2& mg) { mg.SetAnimationTime(0, 13.0f); });
        for (Pair& p : pairs)
        {
            const std::string diff = Step(p, frame);
            ASSERT_TRUE(diff.empty()) << diff;
        }
    }
}

// Rigs drawn from seeds, each played on up to three entries with random filters, start times,
// directions, loops and blends, and stepped by uneven ticks with jumps of the time.
TEST_F(PoseReferenceTest, RandomRigsPoseAlikeBothWays)
{
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto data = RandomRig(seed);
        Rng rng{seed * 7919u};
        Pair p = MakePair(data, glm::vec3(rng.Float(-1, 1), rng.Float(-1, 1), 0.0f));
        const int entries = rng.Int(1, 3);
        std::vector<int32_t> filters;
        for (size_t i = 0; i < data->m_NodeArray.size(); ++i)
            filters.push_back(rng.Int(0, 15));
        struct Play
        {
            int m_Bank;
            float m_Start;
            bool m_Loop, m_Rev, m_Blend;
        };
        std::vector<Play> plays;
        for (int e = 0; e < entries; ++e)
            plays.push_back(
                {rng.Int(0, 2), static_cast<float>(rng.Int(0, 20)), rng.Chance(60), rng.Chance(25), rng.Chance(25)});
        const bool hold = rng.Chance(20);
        p.Both([&](CMotGfx2& mg) {
            for (int e = 1; e < entries; ++e)
                mg.CreateAnimationEntry(e);
            for (int i = 0; i < mg.GetNodeNum(); ++i)
                mg.SetNodeAnimIdFilter(i, filters[i]);
            for (int e = 0; e < entries; ++e)
            {
                mg.Play(e, "bank" + std::to_string(plays[e].m_Bank), plays[e].m_Start, plays[e].m_Loop, plays[e].m_Rev);
                if (plays[e].m_Blend)
                    mg.GetAnimationEntry(e)->m_Flag = CMotGfxDefs::CAnimationEntry::COLORBLEND;
            }
            if (hold)
                mg.SetAddKeyframeTime(2, 4.0f);
        });
        for (int frame = 0; frame < 120; ++frame)
        {
            SetTicks(rng.Chance(30) ? 0.5f : rng.Chance(10) ? 2.5f : 1.0f);
            if (rng.Chance(3))
            {
                const int e = rng.Int(0, entries - 1);
                const float t = static_cast<float>(rng.Int(0, 40));
                p.Both([&](CMotGfx2& mg) { mg.SetAnimationTime(e, t); });
            }
            const std::string diff = Step(p, frame);
            ASSERT_TRUE(diff.empty()) << diff;
        }
    }
}
