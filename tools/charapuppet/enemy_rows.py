"""Appends the character-table rows an enemy generator owns. A row the table already has keeps its
place and its values: the order of the rows is the save format. Standard library only."""
import json
import os

import make_chara as mc

TABLE = os.path.join(mc.HERE, "..", "..", "content", "tables", "chara.json")


def append_rows(res_code, name_jp, name_us, rows, base_code="enemy003"):
    """rows: (code, fields) pairs; each missing code gets a copy of the base row with the kind's name,
    its resource code, those fields and the next free id."""
    table = json.load(open(TABLE, encoding="utf-8"))
    codes = {r["m_Code"] for r in table}
    base = next(r for r in table if r["m_Code"] == base_code)
    for code, fields in rows:
        if code in codes:
            continue
        table.append(dict(base, m_Code=code, m_ResCode=res_code, m_NameJP=name_jp, m_NameUS=name_us,
                          m_GaugeNameJP=name_jp, m_GaugeNameUS=name_us, m_GaugeNameSP=name_us,
                          m_GaugeNameGM=name_us, m_GaugeNameFR=name_us, m_SSEnemy=0, m_FirstAppMission=0,
                          **fields, m_Id=max(x["m_Id"] for x in table) + 1))
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in table) + "\n]\n")
