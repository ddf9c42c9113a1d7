#!/usr/bin/env python3
"""Builds the defence test field ("defence_test" with the field "defence_testfield"), where the
player boosts, guards, parries, throws and is grabbed beside its squad, and what stands in it:

- the sparring enemies on the armed humanoid's puppet: the swordsman, whose quick slash the player
  parries (it reels with "reflectdamage" and stands held in a throw with "e_stand"), and the
  grabber, which has neither clip and grabs ("attack1") and holds ("attack2") the player
  (content/puppets/enemy/swordsman.json and grabber.json, the model scenes enemy_target_swordsman
  and enemy_target_grabber);
- three squad companions on the humanoid, each tinted (squad_red, squad_green, squad_blue), and a
  wandering field human (npc_wanderer);
- two gun soldiers, a wall to fling enemies against, an auto-move zone of each kind and a burning
  floor (a damage floor) before the wall, where the player, started at low life, dies and respawns.

The characters' rows go into content/tables/chara.json and the skill the shot guard needs ("Sword
Shield") into content/tables/skill.json; other rows are kept. Standard library only.
"""
import json
import os

import make_chara as mc
import make_enemy001 as me

CONTENT = os.path.join(mc.HERE, "..", "..", "content")
ARMU, ARML = me.ARMU, me.ARML

# Humans on the squad's row: code -> (name, tint).
HUMANS = {
    "squad_red": ("Aka", [1.0, 0.62, 0.62]),
    "squad_green": ("Midori", [0.62, 1.0, 0.66]),
    "squad_blue": ("Ao", [0.64, 0.74, 1.0]),
    "npc_wanderer": ("Villager", [0.9, 0.86, 0.7]),
}
# The skills the field gives the player beyond the dash (3), learned in the game at a level:
# node -> (name, type, param, level, comment).
SKILLS = {
    "boost": ("Boost", 3, 3, 3, "Three boosts with the boost button."),
    "homingboost": ("Homing Boost", 5, 1, 8, "A boost at an enemy homes on it."),
    "swordshield": ("Sword Shield", 10, 1, 10, "Hold attack to block shots with the sword."),
    "reflect": ("Reflect", 11, 1, 5, "Parry a blow with the reflect button."),
    "dualweapon": ("Dual Weapon", 53, 1, 3, "Carry a second weapon set; R changes between them."),
    # The throws add their states (ATTACK skills, THROW1 126 and THROW2 127) for every weapon set.
    "throw": ("Throw", 14, 126, 4, "Forward and attack beside an enemy throws it."),
    "airthrow": ("Air Throw", 14, 127, 6, "Forward and attack beside an enemy in the air throws it."),
}
START_LIFE = 20
MOVE_ZONE_X = 26.0
# Turned 30 degrees, a lower zone leaves its west corner clear of one lying west of it.
MOVE_ZONE_HIGH = 3
DAMAGE_FLOOR_X = 29.0
ATTACK_KIND = 14
ATTACK_CATEGORY = 3  # the category the attack skills are listed under
LEARN_LV = 2
# code: (puppet, name, life, attack)
KINDS = {
    "enemy_target_swordsman": ("swordsman", "Sparring Swordsman", 900, 4),
    "enemy_target_grabber": ("grabber", "Sparring Grabber", 900, 3),
}


def swordsman_clips(p):
    # The slash: raised by tick 24, down through the window at 30 to 33, back by 60.
    p.anim("attack1", 60, {"l_armu": me.keys((0, ARMU), (24, -100), (30, -60), (33, 60), (48, 60), (60, ARMU)),
                           "l_arml": me.keys((0, ARML), (24, -20), (33, 0), (48, 0), (60, ARML)),
                           "body": me.keys((0, 0), (24, -10), (33, 16), (48, 16), (60, 0))})
    # Held in a throw: arms up, guard broken.
    p.anim("e_stand", 40, {"l_armu": me.hold(40, -40), "l_arml": me.hold(40, -60), "body": me.hold(40, -12),
                           "head": me.hold(40, -10)})


def grabber_clips(p):
    p.anims = [a for a in p.anims if a["name"] not in ("reflectdamage", "e_stand")]
    # The grab: the arm reaches forward through the window at 20 to 22 and stays out to tick 50.
    p.anim("attack1", 50, {"l_armu": me.keys((0, ARMU), (16, -20), (20, 0), (50, 0)),
                           "l_arml": me.keys((0, ARML), (16, -10), (20, 0), (50, 0)),
                           "body": me.keys((0, 0), (20, 14), (50, 14))})
    # The hold: the arm pumps, a stab every 19 ticks.
    p.anim("attack2", 38, {"l_armu": me.keys((0, 0), (9, -20), (19, 0), (28, -20), (38, 0)),
                           "l_arml": me.hold(38, 0), "body": me.hold(38, 14)})


def load(rel):
    with open(os.path.join(CONTENT, rel)) as f:
        return json.load(f)


def main():
    for code, (puppet, _, _, _) in KINDS.items():
        me.paint()  # the regions the puppet's atlas names, on the humanoid's own texture
        p = me.make_puppet()
        me.make_clips(p)
        (swordsman_clips if puppet == "swordsman" else grabber_clips)(p)
        mc.OUT = me.OUT
        p.save(puppet + ".json")
        mc.save_scene(code, [{"name": code, "layer": mc.CHARA_LAYER, "components": [
            {"type": "CChara_DefenceTarget"}, {"type": "CMotGfx2", "data": "puppets/enemy/%s.json" % puppet}],
            "children": [mc.shadow_child()]}])

    # The rows are made afresh; every other row is kept as it is.
    # Both sets go before any id is counted, so a second run gives the same ids.
    rows = [r for r in load("tables/chara.json") if r["m_Code"] not in KINDS and r["m_Code"] not in HUMANS]
    soldier = next(r for r in rows if r["m_Code"] == "enemy001a")
    for code, (_, name, life, atk) in KINDS.items():
        rows.append(dict(soldier, m_Code=code, m_ResCode=code, m_NameJP=name, m_NameUS=name, m_GaugeNameJP=name,
                         m_GaugeNameUS=name, m_GaugeNameSP=name, m_GaugeNameGM=name, m_GaugeNameFR=name,
                         m_Hp=life, m_Atk=atk, m_Id=max(x["m_Id"] for x in rows) + 1))
    squad = next(r for r in rows if r["m_Code"] == "squad001")
    for code, (name, tint) in HUMANS.items():
        mc.save_scene(code, [{"name": code, "layer": mc.CHARA_LAYER, "components": [
            {"type": "CChara_Human001", "tint": tint}], "children": [mc.shadow_child()]}])
        rows.append(dict(squad, m_Code=code, m_ResCode=code, m_NameJP=name, m_NameUS=name, m_GaugeNameJP=name,
                         m_GaugeNameUS=name, m_GaugeNameSP=name, m_GaugeNameGM=name, m_GaugeNameFR=name,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    save_rows("tables/chara.json", rows)

    # Rows the table lacks are appended once, with the next ids.
    skills = load("tables/skill.json")
    dash = next(r for r in skills if r["m_NodeName"] == "dash")
    for node, (name, kind, param, lv, comment) in SKILLS.items():
        if any(r["m_NodeName"] == node for r in skills):
            continue
        row = dict(dash, m_Id=max(r["m_Id"] for r in skills) + 1, m_NodeName=node, m_Type=kind, m_TypeParam=param,
                   m_Cost=100, m_LearnType=LEARN_LV, m_LearnParam1=lv, m_Idx=len(skills), m_ParentIdx=-1,
                   m_ChildIdx=-1, m_EquipType=0)
        if kind == ATTACK_KIND:
            row["m_Category"] = ATTACK_CATEGORY
        for lang in ("JP", "US", "SP", "GM", "FR", "PR"):
            row["m_Name" + lang] = name
            row["m_Comment" + lang] = comment
        skills.append(row)
    save_rows("tables/skill.json", skills)
    make_field([dash["m_Id"]] + [r["m_Id"] for r in skills if r["m_NodeName"] in SKILLS])


def save_rows(rel, rows):
    # One row a line, as the tables are kept.
    with open(os.path.join(CONTENT, rel), "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def marker(name, x, code, cid, no, rot=0, **extra):
    req = {"type": "CCharaRequest", "code": code, "id": cid, "no": no, **extra}
    return {"name": name, "position": [x, 0, 0], "rotation": [0, rot, 0], "components": [req]}


def make_field(skills):
    stand = load("scenes/chara_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = "defence_testfield"
                c["skills"] = skills
                # Low enough that the burning floor kills the player in a few hits, with respawns.
                c["life"] = START_LIFE
                c["respawns"] = 3
    save("scenes/defence_test.json", stand)
    markers = [{"name": "chara"},
               marker("Marker_Player", 0.0, "player_woman", 0, 0, controlMode=0)]
    for i, code in enumerate(c for c in HUMANS if c.startswith("squad")):
        markers.append(marker("Marker_" + code, -2.0 - 1.2 * i, code, 100 + i, 0, controlMode=1, aiType=200))
    markers.append(marker("Marker_npc_wanderer", -12.0, "npc_wanderer", 110, 0, controlMode=1, aiType=100,
                          activeRangeRadius=3.0))
    # Facing the player: the swordsman near, the grabber past it, the gun soldiers beyond.
    markers.append(marker("Marker_swordsman", 4.0, "enemy_target_swordsman", 200, 1, 180, lv=1))
    markers.append(marker("Marker_grabber", 9.0, "enemy_target_grabber", 201, 1, 180, lv=1))
    markers.append(marker("Marker_gunner_0", 15.0, "enemy001", 202, 1, 180, lv=1))
    markers.append(marker("Marker_gunner_1", 17.0, "enemy001", 203, 1, 180, lv=1))
    block = lambda name, x, y, size, color, **extra: {
        "name": name, "layer": 8, "position": [x, y, 0], **extra,
        "components": [{"type": "BoxCollider", "size": size}, {"type": "CFieldBlockView", "color": color}]}
    zone = lambda name, x, kind, roll, high=5: {
        "name": name, "layer": 0, "position": [x, 2.5, 0], "rotation": [0, 0, roll], "components": [
            {"type": "BoxCollider", "size": [3, high, 8], "isTrigger": True}, {"type": "CFieldAutoMoveBox", "m_Type": kind}]}
    save("scenes/defence_testfield.json", {"objects": [
        {"name": "defence_testfield", "children": markers + [
            # Past the gun soldiers, on the way to the wall, so the player reaches them without
            # walking back through the swordsman and the grabber.
            zone("AutoMove_Float", 21.0, 1, 0), zone("AutoMove_Move", MOVE_ZONE_X, 0, 30, MOVE_ZONE_HIGH),
            # A burning floor before the float zone, where the player dies, lies and respawns.
            {"name": "DamageFloor_0", "layer": 0, "position": [DAMAGE_FLOOR_X, 0.5, 0], "components": [
                {"type": "BoxCollider", "size": [1, 1, 8], "isTrigger": True}, {"type": "CFieldDamageFloor"}]}]},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [1, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [80, 1, 8]}]},
            # The wall a blown-back enemy bounces off, high enough to stop the move zone's flight.
            block("Wall", 31.0, 10.0, [0.4, 21, 8], [0.55, 0.5, 0.45, 1]),
            # The burning floor's glow: a slab flush with the floor (its trigger is not drawn).
            block("BurningFloor", DAMAGE_FLOOR_X, -0.495, [1, 1, 8], [0.9, 0.32, 0.1, 1])]}]})


def save(rel, doc):
    with open(os.path.join(CONTENT, rel), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
