/*
 * Draws two camera-facing ribbons that are rebuilt as triangle strips of quads: a snake that
 * shoots from a character's hip to a target, and a jagged lightning bolt. The snake's m_Pos.x runs
 * between 0 and 1 and sets both the shape of its curve and how much of it is drawn; Update
 * advances it, has UpdatePoint lay out the path, then writes the mesh. The bolt needs
 * SetupTargetThunder before it shows anything; its Update counts down its life, while LateUpdate
 * draws it and now and then rolls a new shape.
 */
#include "stage/CEffectSnake.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "stage/CEffectCharaLink.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Without a manager, or with one that has no object, the object stays where it was created.
void ParentToManager(engine::GameObject* go)
{
    if (CEffectManager* m = CEffectManager::Instance())
        if (m->GetGameObject())
            go->GetTransform().SetParent(m->GetGameObject()->transform(), true);
}
} // namespace

// Snake.

void CEffectSnake::Awake()
{
    // The list lets SetEndAction reach snakes by character id; OnDestroy must take the entry out
    // again, or a dead pointer would stay in it.
    ms_All.push_back(this);
    m_BasePointBuff.assign(POINT_NUM, glm::vec3(0.0f));
    m_PointBuff.assign(PATH_NUM, glm::vec3(0.0f));
    // Two triangles for each of the PATH_NUM - 1 segments between path points.
    m_Mesh.Alloc(2 * PATH_NUM - 2, CShaderManager::DEFAULT);
    m_Mesh.SetTexture(CEffectManager::GetTexture(CEffectManager::SNAKE));
    m_Pos.Reset();
    m_Color = glm::vec4(1.0f);
    ParentToManager(GetGameObject());
    engine::Transform& t = GetGameObject()->GetTransform();
    if (CEffectInstance* top =
            CEffectManager::Create(CEffectManager::EXCEED_ATK2_0, t.GetPosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
    {
        m_EftTop = top;
        top->GetGameObject()->GetTransform().SetParent(&t, true);
    }
}

void CEffectSnake::OnDestroy()
{
    ms_All.erase(std::remove(ms_All.begin(), ms_All.end(), this), ms_All.end());
}

// Notes which action the character is in at the throw; UpdatePoint ends the snake once that action
// has changed.
void CEffectSnake::Setup(uint32_t charaUniqueId)
{
    m_UniqueId = charaUniqueId;
    sEffectChara c;
    if (const CEffectCharaLink* link = CEffectCharaLink::Get())
        if (link->Find(charaUniqueId, c))
            m_ActionId = c.m_ActionId;
}

// START speeds up and END brakes; any other action uses the plain type. Only x of start and end
// matters to the ribbon, as its reach from 0 to 1.
void CEffectSnake::SetMove(eACTION action, const glm::vec3& start, const glm::vec3& end, float time)
{
    m_Action = action;
    const CPoint3F::eTYPE type = action == START ? CPoint3F::ACC : (action == END ? CPoint3F::BRK : CPoint3F::NONE);
    m_Pos.SetMove(type, start, end, time);
}

// Pulls back every snake of the character, starting from full reach. Those already marked for
// destruction are still in the list until OnDestroy runs, so they are passed over.
void CEffectSnake::SetEndAction(uint32_t charaUniqueId)
{
    for (CEffectSnake* s : ms_All)
        if (s->m_UniqueId == charaUniqueId && !s->IsDestroyRequested())
            s->SetMove(END, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 16.0f);
}

// Lays the path from hip to head for the present reach. False means the character cannot be found
// or has moved on to another action, and Update then destroys the snake.
bool CEffectSnake::UpdatePoint()
{
    const CEffectCharaLink* link = CEffectCharaLink::Get();
    sEffectChara chara;
    if (!link || !link->Find(m_UniqueId, chara) || chara.m_ActionId != m_ActionId)
        return false;
    glm::vec3 hip = chara.m_Position;
    link->GetNodePos(m_UniqueId, 0, "hip", hip);
    // D(x, y, z): a vector in the character's local axes, turned into world axes.
    auto D = [&](float x, float y, float z) { return chara.m_Rotation * glm::vec3(x, y, z); };
    sEffectChara target;
    // With no target the head lies 12 units ahead on the character's own x axis. The target
    // replaces it during START, or in another action while a hit flag is set.
    glm::vec3 head = hip + D(12.0f, 0.0f, 0.0f);
    if (chara.m_AttackSnakeUniqueId != 0 && link->Find(chara.m_AttackSnakeUniqueId, target) &&
        (m_Action == START || (chara.m_PrgFlag & CEffectCharaLink::PRGFLG_HIT_MASK)))
    {
        glm::vec3 p;
        if (link->GetDamageSpherePos(chara.m_AttackSnakeUniqueId, chara.m_AttackSnakeNodeIdx, p))
            head = p;
    }
    // k is the slack left in the throw. At c = 0 the two middle points sit at (-6, -0.5) and (-1,
    // 4.5) from the hip; at c = 1 they have tightened to (-2, 0.5) and (0, 3.5).
    const float c = m_Pos.GetPoint().x, k = 1.0f - c;
    m_BasePointBuff[0] = hip;
    m_BasePointBuff[1] = hip + D(-4.0f * k - 2.0f, 0.5f - k, 0.0f);
    m_BasePointBuff[2] = hip + D(-k, k + 3.5f, 0.0f);
    m_BasePointBuff[3] = head;
    const glm::vec3 &p0 = m_BasePointBuff[0], &p1 = m_BasePointBuff[1], &p2 = m_BasePointBuff[2],
                    &p3 = m_BasePointBuff[3];
    // The first curve is sampled only up to t = 0.375. Its middle, t = 0.5, becomes the start of
    // the second curve, which gives nine points from t = 0 to 1: 4 + 9 = 13 in all.
    for (int i = 0; i < 4; ++i)
        m_PointBuff[static_cast<size_t>(i)] = lib::libdef::BSPLINE(p0, p1, p2, 0.125f * static_cast<float>(i));
    const glm::vec3 m = lib::libdef::BSPLINE(p0, p1, p2, 0.5f);
    for (int i = 0; i < 9; ++i)
        m_PointBuff[static_cast<size_t>(4 + i)] = lib::libdef::BSPLINE(m, p2, p3, 0.125f * static_cast<float>(i));
    m_PointUsedNum = PATH_NUM;
    return true;
}

void CEffectSnake::Update()
{
    m_Pos.Update();
    // Only a finished END move ends the snake here; a finished START leaves it held at full reach.
    if ((m_Pos.IsNone() && m_Action == END) || !UpdatePoint())
    {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    const glm::vec3 back = m_bFixedBack ? m_FixedBack : engine::MainCameraBack();
    glm::vec3 side(1.0f, 0.0f, 0.0f);
    CEffectManager* mgr = CEffectManager::Instance();
    const float maxLenFull = mgr ? mgr->m_SnakeMaxLenght : 12.0f;
    const float maxLen = maxLenFull * m_Pos.GetPoint().x;
    const int last = m_Mesh.m_VtxNum - 1;
    // Points every triangle at one vertex, so those the loop below does not rewrite have no area.
    // Otherwise a shortened ribbon would still show segments of the frame before.
    for (int32_t& i : m_Mesh.m_Triangles)
        i = last;
    for (glm::vec4& col : m_Mesh.m_Colors)
        col = glm::vec4(0.0f);
    glm::vec3 prev = m_PointBuff[0];
    float total = 0.0f, v = 0.0f;
    m_DrawSegNum = 0;
    for (int g = 0; g < PATH_NUM - 1; ++g)
    {
        glm::vec3 cur = m_PointBuff[static_cast<size_t>(g + 1)];
        const float seg = glm::length(cur - prev);
        total += seg;
        bool lastSeg = false;
        if (total > maxLen)
        {
            // Cuts the segment that crosses the allowed length. With maxLen 6, 5 units already
            // laid and a segment of 2, total is 7, the factor is (2 - 1) / 2 = 0.5 and the ribbon
            // stops halfway along it.
            cur = seg > 0.0f ? prev + (cur - prev) * ((seg - (total - maxLen)) / seg) : prev;
            total = maxLen;
            lastSeg = true;
        }
        const glm::vec3 d = cur - prev;
        // A segment of no length has no direction, so the side of the one before is kept;
        // normalizing it would give NaN vertices.
        if (d != glm::vec3(0.0f))
            side = glm::cross(glm::normalize(d), back);
        if (g == 0)
        {
            m_Mesh.m_Vertices[0] = prev - side * HALF_WIDTH;
            m_Mesh.m_Vertices[1] = prev + side * HALF_WIDTH;
            m_Mesh.m_UV[0] = {0.0f, v};
            m_Mesh.m_UV[1] = {1.0f, v};
            m_Mesh.m_Colors[0] = m_Mesh.m_Colors[1] = m_Color;
        }
        // Measured against the full length, not the present one, so the texture is uncovered as
        // the snake grows instead of being stretched: at 6 of 12 units v is 0.5.
        v = maxLenFull > 0.0f ? total / maxLenFull : 0.0f;
        // Neighbouring quads share an edge: segment g begins at vertex 2g, the pair its
        // predecessor ended on, and adds only the pair at 2g + 2.
        const size_t a = static_cast<size_t>(2 * g + 2);
        m_Mesh.m_Vertices[a] = cur - side * HALF_WIDTH;
        m_Mesh.m_Vertices[a + 1] = cur + side * HALF_WIDTH;
        m_Mesh.m_UV[a] = {0.0f, v};
        m_Mesh.m_UV[a + 1] = {1.0f, v};
        m_Mesh.m_Colors[a] = m_Mesh.m_Colors[a + 1] = m_Color;
        engine::WriteQuadIndices(&m_Mesh.m_Triangles[static_cast<size_t>(6 * g)], 2 * g);
        prev = cur;
        ++m_DrawSegNum;
        if (lastSeg)
            break;
    }
    m_Mesh.Render();
    if (CEffectInstance* top = m_EftTop.Get())
    {
        engine::Transform& tt = top->GetGameObject()->GetTransform();
        glm::vec3 w(0.0f);
        // The tip effect still stands where the last frame put it, so the angle must be worked out
        // before SetPosition below. During END it keeps its last rotation, and a distance of 0.01
        // or less is too short to give a steady angle.
        if (m_Action == START)
            w = tt.GetPosition() - m_PointBuff[0];
        else if (m_Action == NONE)
            w = m_PointBuff[0] - tt.GetPosition();
        if (m_Action != END && glm::length(w) > 0.01f)
            tt.SetRotation(engine::Transform::EulerToQuat({0.0f, 0.0f, glm::degrees(std::atan2(w.y, w.x))}));
        tt.SetPosition(prev);
    }
}

// Lightning.

void CThunder::Awake()
{
    if (CEffectManager* m = CEffectManager::Instance())
        m_Width = m->m_ThunderLineWidth;
}

void CThunder::SetupTargetThunder(int jointNum, const glm::vec3& startDir, const glm::vec3& startPos,
                                  const glm::vec3& endPos, CShaderManager::eSHADER shaderType)
{
    // At least one joint, because Rebuild divides by the count. Each joint is one quad, hence two
    // triangles.
    m_JointNum = jointNum < 1 ? 1 : jointNum;
    m_Mesh.Alloc(2 * m_JointNum, shaderType);
    m_Mesh.SetTexture(CEffectManager::GetTexture(CEffectManager::THUNDER));
    m_StartDir = startDir;
    m_StartPos = startPos;
    m_EndPos = endPos;
}

void CThunder::Update()
{
    // A time of exactly -1 means no limit, and must be tested before the check below, which would
    // destroy such a bolt. Pausing stops the countdown too.
    if (CGameManager::TstPause() || m_Time == -1.0f)
        return;
    if (m_Time <= 0.0f)
        engine::GameObject::Destroy(GetGameObject());
    else
        m_Time -= lib::libdef::GetDeltaTimeCount();
}

void CThunder::LateUpdate()
{
    if (!m_Mesh.m_Mesh)
        return;
    // The shape is held between rebuilds but drawn each frame. With a step of 1 the timer goes 2,
    // 1, 0, -1, so a new shape comes every third frame.
    if (m_UpdateTime < 0.0f)
    {
        Rebuild();
        m_UpdateTime = 2.0f;
    }
    m_Mesh.Render();
    m_UpdateTime -= lib::libdef::GetDeltaTimeCount();
}

// Walks from start to end in J steps, each the current direction plus a random unit vector, scaled
// by L / J, while the direction is steered towards the end.
void CThunder::Rebuild()
{
    if (!m_Mesh.m_Mesh)
        return;
    const glm::vec3 back = m_bFixedBack ? m_FixedBack : engine::MainCameraBack();
    glm::vec3 side(1.0f, 0.0f, 0.0f);
    glm::vec3 dir = m_StartDir;
    const int J = m_JointNum;
    const float L = glm::length(m_EndPos - m_StartPos);
    glm::vec3 cur = m_StartPos;
    float a = 1.0f, s = 1.0f, v = 0.0f;
    engine::Random& rnd = engine::Random::Global();
    auto pair = [&](size_t at, const glm::vec3& p) {
        m_Mesh.m_Vertices[at] = p - side * m_Width * s;
        m_Mesh.m_Vertices[at + 1] = p + side * m_Width * s;
        m_Mesh.m_UV[at] = {0.0f, v};
        m_Mesh.m_UV[at + 1] = {1.0f, v};
        m_Mesh.m_Colors[at] = m_Mesh.m_Colors[at + 1] = {m_Color.r, m_Color.g, m_Color.b, m_Color.a * a};
    };
    for (int j = 0; j < J; ++j)
    {
        // Only the direction of this vector counts, as it is normalized below. Separate statements
        // fix the order of the three draws, which constructor arguments would not.
        const float rx = rnd.Range(-0.05f, 0.05f);
        const float ry = rnd.Range(-0.05f, 0.05f);
        const float rz = rnd.Range(-0.05f, 0.05f);
        const glm::vec3 rr(rx, ry, rz);
        const glm::vec3 r = rr != glm::vec3(0.0f) ? glm::normalize(rr) : glm::vec3(0.0f);
        // At the target already the pull has no direction: keep steering as before.
        const glm::vec3 toEnd = m_EndPos - cur;
        // The pull grows as joints run out. With J = 30 the first divisor is 5.25, a gentle turn;
        // for the last five joints it is below 1, so the correction overshoots.
        const glm::vec3 steer = toEnd != glm::vec3(0.0f)
                                    ? (glm::normalize(toEnd) - dir) / (static_cast<float>(J - j) * 0.175f)
                                    : glm::vec3(0.0f);
        // The last joint is set on the end point itself, so the bolt arrives however far it has
        // strayed.
        const glm::vec3 next = j == J - 1 ? m_EndPos : cur + (dir + r) * (L / static_cast<float>(J));
        const glm::vec3 nd = dir + steer;
        if (nd != glm::vec3(0.0f))
            dir = glm::normalize(nd);
        const glm::vec3 d = next - cur;
        if (d != glm::vec3(0.0f))
            side = glm::cross(glm::normalize(d), back);
        // The first joint also writes the starting edge at v = 0. The extra step then puts its far
        // edge at 1 / J and the last one at 1.
        if (j == 0)
        {
            pair(0, cur);
            v += 1.0f / static_cast<float>(J);
        }
        pair(static_cast<size_t>(2 * j + 2), next);
        engine::WriteQuadIndices(&m_Mesh.m_Triangles[static_cast<size_t>(6 * j)], 2 * j);
        // Applied after the pair is written, so both edges of the first quad keep full alpha and
        // width, and fading starts with the second.
        a *= m_AlphaRate;
        s *= m_ScaleRate;
        v += 1.0f / static_cast<float>(J);
        cur = next;
    }
}
