#!/usr/bin/env python3
"""Writes the level lists of content/levels/ and the level builder prefab.

The lists follow one progression: a new hero form arrives every few levels, first met in a
level built around the segments it is best at; the levels before it show its unlock progress.
Each level offers Boy (every racer starts as Boy) and one to four other forms, starts on a
plain road, ends on the finish line, and holds only challenges that an offered form passes.
Every segment kind appears in the main list.

  main     levels/main      47 levels (0 is the unused placeholder), a new form every 3 levels
  short    levels/short     the main list's levels cut to at most 60 % of their segments
  faster1  levels/faster1   a new form every 2 levels
  faster2  levels/faster2   the first two forms a level apart, then every 2 levels
  faster3  levels/faster3   the first four forms a level apart, then every 2 levels

The level text (levelsData) is written here; `capeline author levels` then parses it into each
level's platforms. Run from the repository root: python3 tools/make_levels.py
"""
import json
import os
import random
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
LEVEL_COUNT = 47

FORMS = ["Boy", "Spiderman", "Ironman", "Aquaman", "Flash", "Batman", "Hulk", "Superman", "Wolverine",
         "Iceman", "CaptainAmerica", "GreenLantern", "Tornadoman", "Antman"]
# The order in which forms arrive: each is first offered where it is clearly best.
ARRIVALS = ["Spiderman", "Flash", "Aquaman", "Ironman", "Hulk", "Batman", "GreenLantern", "Wolverine",
            "CaptainAmerica", "Iceman", "Tornadoman", "Antman"]
ROADS = ["SmallRoad", "MediumRoad", "LongRoad"]
# Composite kinds climb their base building first (docs/content.md, "Composite kinds").
BASES = {
    "T_Building_Set_B_HVAC": "T_Building_Set_B", "T_Building_Set_C_HVAC": "T_Building_Set_C",
    "T_Building_Set_E_HVAC": "T_Building_Set_E", "Building_Set_E_HVAC": "Building_Set_E",
    "Building_Set_D_1_HVAC": "Building_Set_D", "L_Building_Set_D_1_HVAC": "L_Building_Set_D",
    "L_Building_Set_E_HVAC": "L_Building_Set_E", "Building_Set_C_VG": "Building_Set_C",
    "B_Building_Set_E": "Building_Set_E", "B_T_Building_Set_E": "T_Building_Set_E",
    "E_Building_Set_B": "Building_Set_B", "E_Building_Set_D": "Building_Set_D", "E_Building_Set_E": "Building_Set_E",
    "E_T_Building_Set_A": "T_Building_Set_A", "E_T_Building_Set_C": "T_Building_Set_C",
    "E_T_Building_Set_E": "T_Building_Set_E", "Pool_Building": "Building_Set_A", "T_Pool_Building": "T_Building_Set_A",
    "L_Pool_Building": "L_Building_Set_A", "L_T_Pool_Building": "L_T_Building_Set_A",
}


def read_best_forms():
    doc = open(os.path.join(ROOT, "docs", "content.md"), encoding="utf-8").read()
    table = doc[doc.index("<!-- best-forms:begin -->"):doc.index("<!-- best-forms:end -->")]
    best = {}
    for line in table.splitlines()[3:]:
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            continue
        for kind in re.findall(r"`([^`]+)`", cells[1]):
            best[kind] = cells[2].strip("`")
    return best


def read_speeds():
    heroes = json.load(open(os.path.join(CONTENT, "heroes.json"), encoding="utf-8"))
    return {h["superHeroType"]: {e["platformType"]: e["speed"] for e in h["superHeroStats"][0]["platformBasedSpeeds"]}
            for h in heroes["superHeroes"]}


BEST = read_best_forms()
SPEEDS = read_speeds()
CHALLENGES = [k for k in BEST if k not in ROADS and k != "FinishPoint"]


def passes(form, kind):
    return SPEEDS[form][kind] > 0


def crossable(kind, offered):
    """Some offered form passes the kind, and its base building when it has one."""
    parts = [kind] + ([BASES[kind]] if kind in BASES else [])
    return all(any(passes(f, part) for f in offered) for part in parts)


def wanted_by(kind, offered):
    """The kind is a challenge for these forms: its best form is offered."""
    return BEST[kind] in offered and crossable(kind, offered)


def arrival_levels(gaps):
    levels, at = {"Spiderman": 1}, 1
    for form, gap in zip(ARRIVALS[1:], gaps):
        at += gap
        levels[form] = at
    return levels


def offered_forms(index, arrivals, rng):
    """Boy, the newest form, and others among those already met: 2 forms at first, up to 5."""
    met = [f for f in ARRIVALS if arrivals[f] <= index]
    size = 2 if index < 4 else 3 if index < 10 else 4 if index < 20 else 5
    newest = max(met, key=lambda f: arrivals[f])
    others = [f for f in met if f != newest]
    rng.shuffle(others)
    # Recently met forms come back more often.
    others.sort(key=lambda f: -arrivals[f] + rng.randint(0, 9))
    return ["Boy", newest] + [f for f in others[: size - 2]]


def progression(index, arrivals):
    """The unlock progress of the next form to arrive, in percent before and after the level."""
    upcoming = sorted((lv, f) for f, lv in arrivals.items() if lv > index)
    if not upcoming:
        return "Boy", [0, 0]
    at, form = upcoming[0]
    start = max([lv for lv in arrivals.values() if lv <= index], default=0)
    span = at - start
    done = index - start
    return form, [round(100 * done / span), round(100 * (done + 1) / span)]


def design(index, offered, unused, rng):
    """The course of one level: a road start, challenges with roads between, the finish."""
    challenges = min(3 + index // 4, 10)
    newest = offered[1]
    pool = [k for k in CHALLENGES if wanted_by(k, offered)]
    picks = []
    # The newest form's own segments come first in the level where it arrives.
    own = [k for k in pool if BEST[k] == newest]
    rng.shuffle(own)
    picks += own[:2]
    fresh = [k for k in pool if k in unused and k not in picks]
    rng.shuffle(fresh)
    picks += fresh[: max(0, challenges - len(picks))]
    while len(picks) < challenges:
        picks.append(rng.choice(pool))
    rng.shuffle(picks)
    course = [rng.choice(["MediumRoad", "LongRoad"])]
    for i, kind in enumerate(picks):
        course.append(kind)
        if i + 1 < len(picks):
            course.append(rng.choice(ROADS))
    course.append("FinishPoint")
    for kind in course:
        unused.discard(kind)
    return course


def shorten(course):
    """At most 60 % of the segments: the start, the first challenges with their roads, the finish."""
    keep = max(3, int(len(course) * 0.6))
    middle = course[1:-1][: keep - 2]
    if middle and middle[-1] in ROADS:
        middle = middle[:-1]
    return [course[0]] + middle + ["FinishPoint"]


def level_asset(index, offered, course, stat):
    form, progress = stat
    return {
        "level": {
            "levelNo": index,
            "superHeroes": offered,
            "platforms": [],
            "superHeroProgressionStat": {"superHeroType": form, "superHeroProgression": progress},
        },
        "levelsData": "\n".join(course),
        "checkForSpell": "",
    }


def build_list(gaps, seed):
    rng = random.Random(seed)
    arrivals = arrival_levels(gaps)
    unused = set(BEST)
    levels = [level_asset(0, ["Boy", "Spiderman"], ["SmallRoad", "FinishPoint"], ("Boy", [0, 0]))]
    for index in range(1, LEVEL_COUNT):
        offered = offered_forms(index, arrivals, rng)
        course = design(index, offered, unused, rng)
        levels.append(level_asset(index, offered, course, progression(index, arrivals)))
    return levels, unused


def write(name, levels):
    folder = os.path.join(CONTENT, "levels", name)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    names = []
    for level in levels:
        file = "%03d" % level["level"]["levelNo"]
        with open(os.path.join(folder, file + ".json"), "w", encoding="utf-8") as out:
            json.dump(level, out, indent=2, ensure_ascii=False)
            out.write("\n")
        names.append("levels/%s/%s" % (name, file))
    return names


def main():
    main_levels, unused = build_list([3] * 11, 7)
    # Kinds the random draw left out go into late levels that can pass them.
    for kind in sorted(unused):
        for level in main_levels[20:]:
            offered = level["level"]["superHeroes"]
            if crossable(kind, offered):
                lines = level["levelsData"].split("\n")
                lines[-1:-1] = ["MediumRoad", kind]
                level["levelsData"] = "\n".join(lines)
                break
        else:
            raise SystemExit("no level can take " + kind)
    short = [dict(level, levelsData="\n".join(shorten(level["levelsData"].split("\n")))) for level in main_levels]
    lists = {"main": main_levels, "short": short}
    for n, gaps in (("faster1", [2] * 11), ("faster2", [1] + [2] * 10), ("faster3", [1, 1, 1] + [2] * 8)):
        lists[n] = build_list(gaps, 11 + len(n))[0]
    names = {n: write(n, levels) for n, levels in lists.items()}
    templates = sorted(BEST)
    prefab = {
        "name": "LevelMaker",
        "components": [{
            "type": "LevelMakerManager",
            "levelsData": names["main"],
            "smallerLevelDatas": names["short"],
            "fasterProgressionLevelDatas1": names["faster1"],
            "fasterProgressionLevelDatas2": names["faster2"],
            "fasterProgressionLevelDatas3": names["faster3"],
            "segmentTemplates": templates,
            "levelHelper": "Course",
            "basicMaterial": "HeroBasic",
            "variationMaterial": "HeroVariation",
            "aIVariationMaterials": ["AIHeroVariation0", "AIHeroVariation1", "AIHeroVariation2"],
        }],
        "children": [{"name": "Course", "components": [{"type": "LevelHelper"}]}],
    }
    os.makedirs(os.path.join(CONTENT, "prefabs", "level"), exist_ok=True)
    with open(os.path.join(CONTENT, "prefabs", "level", "LevelMaker.json"), "w", encoding="utf-8") as out:
        json.dump(prefab, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
