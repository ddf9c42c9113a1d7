#!/usr/bin/env python3
"""Writes content/tables/wave_level.json, the endless-wave mission's enemy level additions by tier:
tiers 1, 8 and 16 as the game fixes them, the others ours, within the table's bounds (2 to 14 pairs
a tier, 170 pairs, rows 2 to 109 with 71 distinct, amounts 1 to 11, tier sums 20 at tier 8 to 47 at
tier 14, and with every tier applied rows 13, 3, 4 and 12 the highest at 41, 36, 32 and 30).
It also appends (once) the item rows of the special items the wave mission awards, 6001 to 6018,
that the item table lacks: boosters of HP, ATK, TEC and DEF in turn, stronger further on.
Run from anywhere:  tools/missionfields/make_wave_levels.py [--check]
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "tables", "wave_level.json")
ITEMS = os.path.join(ROOT, "content", "tables", "item.json")
STATS = [("HP", 10), ("ATK", 5), ("TEC", 5), ("DEF", 5)]
NUMERALS = ["", " II", " III", " IV", " V"]


def item_rows(rows):
    """The item table with the special items 6001 to 6018 it lacks, in id order after 6000."""
    have = {r["m_Id"] for r in rows}
    base = next(r for r in rows if r["m_Id"] == 6001)
    added = []
    for i in range(6001, 6019):
        if i in have:
            continue
        stat, step = STATS[(i - 6001) % 4]
        n = (i - 6001) // 4
        name = "%s Booster%s" % (stat, NUMERALS[n])
        comment = "Fitted into a weapon: %s +%d." % (stat, step * (n + 1))
        r = dict(base, m_Id=i, m_TypeParam=step * (n + 1), m_TypeParam2=(i - 6001) % 4, m_RandomItemGroup=-1,
                 m_BaseRank=2 + n)
        for col in ("JP", "US", "SP", "GM", "FR", "PR"):
            r["m_Name" + col] = name
            r["m_Comment" + col] = comment
        added.append(r)
    if not added:
        return rows
    at = max(k for k, r in enumerate(rows) if 6000 <= r["m_Id"] < 6019) + 1
    return rows[:at] + added + rows[at:]


def table_text(rows):
    return "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"

FIXED = {
    1: [(6, 8), (2, 8), (11, 6), (61, 2), (27, 3), (15, 6), (74, 2)],
    8: [(9, 1), (5, 1), (11, 7), (14, 1), (18, 1), (22, 1), (26, 1), (30, 1), (34, 1), (64, 1), (76, 1),
        (84, 1), (98, 1), (92, 1)],
    16: [(93, 1), (94, 1)],
}
OURS = [2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15]
# The strong kinds climb tier after tier: their totals over all tiers.
HEAVY = {13: [4] * 10, 3: [5] * 7, 4: [4] * 7 + [3], 12: [3] * 7 + [8]}
# Pairs a tier (147 over our 13 tiers) and the tier sums (tier 14 the largest).
COUNTS = [11, 11, 12, 11, 11, 12, 11, 11, 12, 11, 11, 12, 11]
SUMS = [30, 33, 36, 38, 40, 42, 25, 28, 31, 34, 37, 47, 44]


def build():
    used = {r for pairs in FIXED.values() for r, _ in pairs} | set(HEAVY)
    pool = [r for r in range(7, 110) if r not in used][:44] + [109]
    tiers = {}
    fill = 0
    for i, t in enumerate(OURS):
        pairs = []
        for row, adds in HEAVY.items():
            # spread each strong kind over our tiers from the back
            k = len(OURS) - 1 - i
            if k < len(adds):
                pairs.append([row, adds[k]])
        while len(pairs) < COUNTS[i]:
            row = pool[fill % len(pool)]
            fill += 1
            pairs.append([row, 1])
        # the rest of the tier's sum goes to its fillers, one level at a time, at most 6 each
        left = SUMS[i] - sum(a for _, a in pairs)
        j = len(pairs) - 1
        for _ in range(100 * len(pairs)):
            if left <= 0:
                break
            if pairs[j][0] not in HEAVY and pairs[j][1] < 6:
                pairs[j][1] += 1
                left -= 1
            j = j - 1 if j > 0 else len(pairs) - 1
        assert left == 0, (t, left)
        tiers[t] = [tuple(p) for p in pairs]
    tiers.update(FIXED)
    rows = []
    for t in sorted(tiers):
        for r, a in tiers[t]:
            rows.append({"m_Tier": t, "m_Row": r, "m_Add": a})
    return rows


def text(rows):
    return "[\n" + ",\n".join("  " + json.dumps(r) for r in rows) + "\n]\n"


def main():
    out = text(build())
    with open(ITEMS, encoding="utf-8") as f:
        items = json.load(f)
    items_out = table_text(item_rows(items))
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != out:
                sys.exit("wave_level.json is not what make_wave_levels.py writes; run it")
        if item_rows(items) != items:
            sys.exit("item.json lacks special items that make_wave_levels.py adds; run it")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(out)
    with open(ITEMS, "w", encoding="utf-8") as f:
        f.write(items_out)


if __name__ == "__main__":
    main()
