"""Writes particle templates into content/templates/effects and names them in the effect manager's
template table (content/scenes/effectmanager.json), kept in slot order. Shared by the effect
generators; standard library only."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write_templates(effects):
    """effects: {slot in CEffectManager.eEFTID: template dict with its "name"}."""
    out = os.path.join(ROOT, "templates", "effects")
    for t in effects.values():
        with open(os.path.join(out, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
    path = os.path.join(ROOT, "scenes", "effectmanager.json")
    with open(path) as f:
        scene = json.load(f)
    for comp in scene["objects"][0]["components"]:
        if comp["type"] == "CEffectManager":
            for slot, t in effects.items():
                comp["m_Template"][str(slot)] = "effects/" + t["name"]
            comp["m_Template"] = dict(sorted(comp["m_Template"].items(), key=lambda kv: int(kv[0])))
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")
