#!/usr/bin/env python3
"""Writes the game's asset manifest and its compiled-entry list from the asset catalogue.

    make_manifest.py CATALOGUE_FOLDER REPOSITORY

The catalogue folder holds objects.tsv, rooms.tsv, sprites.tsv, sounds.tsv, other.tsv and
entries.txt (tab-separated, one asset per row). Writes, under REPOSITORY:
  game/assets/gelshape.manifest        the container writer's manifest
  game/foundation/compiled_entries.inc the entry table in compile order (one macro per entry)
  game/foundation/unwritten_entries.inc the entries whose bodies are not written: all at first; on a
                                       later run, every entry but those that game code has written
                                       (the entries of the old table missing from the old list)
  tests/game/catalogue_values.inc      the catalogue's stated values that the container must keep

Values the catalogue lacks are chosen here, and the manifest marks each with "# chosen".
The output is checked in; the generator runs again only when the catalogue changes. A change to the
output is made here, not in the files: the test generated_files checks that they are what this writes.
"""
import csv
import os
import sys

EVENT_TYPES = ["Create", "Destroy", "Alarm", "Step", "Collision", "Keyboard", "Mouse", "Other",
               "Draw", "KeyPress", "KeyRelease"]
MANIFEST_EVENT_WORDS = ["create", "destroy", "alarm", "step", "collision", "keyboard", "mouse",
                        "other", "draw", "keypress", "keyrelease"]
SPRITE_RECORDS = 287          # the container's sprite count
FIRST_INSTANCE_ID = 100001    # placed instances without a stated id are numbered from here

# Events that a parent also has and whose entry names the catalogue does not write, but which the
# objects' own descriptions say the object defines itself (it replaces the parent's, often calling
# it through event_inherited): each gets its own entry by the naming rule.
OWN_EVENTS = {
    # "defines all the events of its parent again and inherits none of them" (lights)
    "obj_light_creature": ["Create_0", "Destroy_0", "Step_0", "Other_5"],
    # "Every child has its own Create and Draw events" (shadow casters)
    "obj_shadow_wall": ["Create_0", "Draw_0"],
    "obj_shadowcaster_16": ["Create_0", "Draw_0"],
    "obj_shadowcaster_8": ["Create_0", "Draw_0"],
    "obj_shadowcaster_rectSlant": ["Create_0", "Draw_0"],
    "obj_shadowcaster_snakeBody": ["Create_0", "Draw_0"],
    "obj_music_piece": ["Create_0", "Draw_0"],
    # "it replaces that object's Create, Step and Draw" (the lethal cross)
    "obj_lethal_cross2": ["Create_0", "Step_0", "Draw_0"],
    # "Children that define a begin step of their own (obj_projectile, ...)"
    "obj_projectile": ["Step_1"],
    # "They replace its Create and Step events with their own" (the turning crosses)
    "obj_obst_cross_540": ["Create_0", "Step_0"],
    "obj_obst_cross_540_clockwise": ["Create_0", "Step_0"],
    # the parent's Create and Step are run "by the children through event_inherited"
    "obj_circ_follows_soft": ["Create_0", "Step_0"],
    "obj_circ_follows_soft180": ["Create_0", "Step_0"],
}

# Events that an object's description gives in full but that its catalogue row leaves out of the
# object's event list, or that the game adds where an object would otherwise leak what it holds:
# the object has them all the same.
UNLISTED_EVENTS = {
    # the spawn marker's begin step performs its normal Step event, and it draws its ring; it frees
    # the path of its ring when it ends, destroyed or with its room
    "obj_circleEnemy": ["Destroy_0", "Step_0", "Draw_0", "Other_5"],
    # the aiming turrets free their audio emitter when destroyed before their room ends (at room
    # end they free it themselves); without it each destroyed turret would hold its emitter
    "obj_aim_multi": ["Destroy_0"],
    "obj_aimOrb": ["Destroy_0"],
}


def read_rows(folder, name):
    with open(os.path.join(folder, name), newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def quote(text):
    if text and all(c not in text for c in ' \t#"\\'):
        return text
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def place_by_index(rows, count):
    """Slots 0..count-1: rows with an index keep it; the others fill the free slots in row order.
    Returns (slots, chosen) where slots[i] is a row or None and chosen is the set of chosen names."""
    slots = [None] * count
    for row in rows:
        if row["index"] != "":
            slots[int(row["index"])] = row
    free = [i for i in range(count) if slots[i] is None]
    chosen = set()
    for row in rows:
        if row["index"] == "":
            if not free:
                sys.exit("more %s rows than slots" % row["name"])
            slots[free.pop(0)] = row
            chosen.add(row["name"])
    return slots, chosen


def colour_value(text):
    """'R,G,B' (perhaps followed by a word) as R + 256 G + 65536 B."""
    parts = text.split(" ")[0].split(",")
    r, g, b = (int(p) for p in parts)
    return r + 256 * g + 65536 * b


class Catalogue:
    def __init__(self, folder):
        self.objects = read_rows(folder, "objects.tsv")
        self.rooms = read_rows(folder, "rooms.tsv")
        self.sprites = read_rows(folder, "sprites.tsv")
        self.sounds = read_rows(folder, "sounds.tsv")
        self.other = read_rows(folder, "other.tsv")
        with open(os.path.join(folder, "entries.txt")) as f:
            self.entries = set(line.strip() for line in f if line.strip())

        object_count = max(int(o["index"]) for o in self.objects if o["index"]) + 1
        self.object_slots, self.chosen_objects = place_by_index(self.objects, object_count)
        self.object_index = {row["name"]: i for i, row in enumerate(self.object_slots) if row}
        self.object_by_name = {row["name"]: row for row in self.objects}
        self.sprite_slots, self.chosen_sprites = place_by_index(self.sprites, SPRITE_RECORDS)
        self.sprite_index = {row["name"]: i for i, row in enumerate(self.sprite_slots) if row}
        self.rooms.sort(key=lambda r: int(r["index"]))
        self.room_index = {row["name"]: int(row["index"]) for row in self.rooms}
        self.scripts = sorted((r for r in self.other if r["kind"] == "script"),
                              key=lambda r: r["name"].lower())
        self.timelines = [r for r in self.other if r["kind"] == "timeline"]

    def events_of(self, row):
        """(type, number, event text) of the object's events in type and number order."""
        out = []
        listed = [e for e in row["events"].split("; ") if e] + UNLISTED_EVENTS.get(row["name"], [])
        for text in listed:
            kind, _, number = text.partition("_")
            if kind == "Collision":
                number = str(self.object_index[number])
            out.append((EVENT_TYPES.index(kind), int(number), kind + "_" + number))
        return sorted(out)

    def ancestors(self, row):
        seen = []
        parent = row["parent"]
        while parent not in ("", "none") and parent not in seen:
            seen.append(parent)
            parent = self.object_by_name[parent]["parent"]
        return [self.object_by_name[p] for p in seen]


def object_events(cat, row):
    """Each event with its entry name and how it was named: 'stated', 'chosen' (the object has the
    event and no ancestor has it, or its description says it defines the event itself (OWN_EVENTS):
    named by the naming rule) or None (the entry is not named and the event may be inherited: left
    out)."""
    inherited = set()
    for ancestor in cat.ancestors(row):
        inherited.update(text for _, _, text in cat.events_of(ancestor))
    out = []
    for kind, number, text in cat.events_of(row):
        entry = "ksl_Object_%s_%s" % (row["name"], text)
        if entry in cat.entries:
            out.append((kind, number, text, entry, "stated"))
        elif text not in inherited or text in OWN_EVENTS.get(row["name"], []):
            out.append((kind, number, text, entry, "chosen"))
        else:
            out.append((kind, number, text, None, None))
    return out


def room_instances(cat, room):
    """(object, x, y, id, creation-code entry, notes) of each placed instance, in list order."""
    text = room["instances"]
    if text in ("", "(none)"):
        return []
    out = []
    used_ids = set()
    for item in text.split("; "):
        has_cc = item.endswith("[cc]")
        item = item[:-4] if has_cc else item
        name, _, rest = item.partition("@")
        ident = None
        if "#" in (rest or name):
            if rest:
                rest, _, ident = rest.partition("#")
            else:
                name, _, ident = name.partition("#")
        notes = []
        if rest:
            x, y = (int(v) for v in rest.split(","))
        else:
            x, y = 0, 0
            notes.append("position chosen")
        out.append([name, x, y, int(ident) if ident else None, has_cc, notes])
        if ident:
            used_ids.add(int(ident))
    return out


def assign_instance_ids(cat):
    """Stated ids stay; every other placed instance gets the next free id from FIRST_INSTANCE_ID."""
    stated = set()
    per_room = {}
    for room in cat.rooms:
        per_room[room["name"]] = room_instances(cat, room)
        stated.update(i[3] for i in per_room[room["name"]] if i[3] is not None)
    next_id = FIRST_INSTANCE_ID
    for room in cat.rooms:
        for inst in per_room[room["name"]]:
            if inst[3] is None:
                while next_id in stated:
                    next_id += 1
                inst[3] = next_id
                inst[5].append("id chosen")
                next_id += 1
    return per_room, max(max(stated), next_id - 1)


def view_line(cat, room):
    fields = dict(kv.split("=") for kv in room["view0"].split(";") if kv)
    visible = 1 if room["views_enabled"] == "1" else 0
    follow = cat.object_index[fields["follow"]] if fields.get("follow", "none") != "none" else -1
    values = [visible, fields.get("xview", 0), fields.get("yview", 0), fields.get("wview", room["width"]),
              fields.get("hview", room["height"]), 0, 0, fields.get("wport", fields.get("wview", room["width"])),
              fields.get("hport", fields.get("hview", room["height"])), fields.get("hborder", 32),
              fields.get("vborder", 32), fields.get("hspeed", -1), fields.get("vspeed", -1), follow]
    line = "  view 0 " + " ".join(str(v) for v in values)
    if not room["view0"]:
        line += "  # chosen: the room's own size"
    elif fields.get("follow", "none") != "none":
        line += "  # follows " + fields["follow"]
    return line


def polygon_spans(points, width, height):
    """Rows of the pixels whose centres lie inside the polygon: [(y, x0, x1), ...]."""
    spans = []
    for y in range(height):
        cy = y + 0.5
        xs = []
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 <= cy < y2) or (y2 <= cy < y1):
                xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            x0 = max(0, int(-(-(a - 0.5) // 1)))        # first centre at or right of a
            x1 = min(width - 1, int((b - 0.5) // 1))    # last centre at or left of b
            if x0 <= x1:
                spans.append((y, x0, x1))
    return spans


def row_spans(counts, align, width):
    """Rows of `counts[r]` pixels each, centred on column `align` ("centre:C"), or ending or starting
    at an edge ("end", "start")."""
    spans = []
    for y, n in enumerate(counts):
        if align == "end":
            spans.append((y, width - n, width - 1))
        elif align == "start":
            spans.append((y, 0, n - 1))
        else:
            c = int(align.split(":")[1])
            spans.append((y, c - n // 2, c + n // 2))
    return spans


def tri_up_counts():
    return [1] + [2 * ((r + 1) // 2) + 1 for r in range(1, 44)]


# The rows (top, bottom) of the title picture that hold its words: above the first line of the
# new-game menu, which is drawn from 20 pixels below the middle of the 1080-pixel title room.
TITLE_WORDS_ROWS = (200, 460)

# The pictures that the game's texts describe, as drawings in the manifest's terms.
SPRITE_PICTURES = {
    # The title picture shows the game's name. The title's background picture, whose pixels are not
    # known, is plain white and opaque: the title draws it over every front screen multiplying what
    # lies under it by its colour, so white keeps each palette's ground and what is drawn on it (a
    # dark picture would darken them all); an empty picture would also empty the alpha of the target,
    # and a view surface drawn over the screen (the chapter hub's) would then show whatever the
    # screen held before it.
    # Its words keep to the upper part of the screen: the title menu and the new-game menu draw their
    # lines from a little below the middle of the room down.
    "spr_title_test2": ["box 0 1919 %d %d  # chosen: the words' rows" % TITLE_WORDS_ROWS[::-1],
                        'text font_patua108 "GELSHAPE"  # chosen words: the title picture shows the game\'s name'],
    "spr_satur_test": ["colour 255 255 255", "fill  # chosen: an opaque white picture"],
    "spr_player": ["disc 15.5 15.5 3.5"],
    "spr_body_16": ["disc 7.5 7.5 7.4"],
    "spr_body_32": ["disc 31.5 31.5 31.5"],
    "spr_turret": ["disc 31.5 31.5 31.5"],
    "spr_circle64": ["disc 31.5 31.5 31.5"],
    "spr_circle128": ["disc 63.5 63.5 63.5"],
    "spr_orb": ["disc 63.5 63.5 63.5"],
    "spr_orb32": ["disc 15.5 15.5 15.5"],
    "spr_orb64": ["disc 31.5 31.5 31.5"],
    # The contact and trail colliders' discs show nothing: what the player sees of a body is its trail.
    "spr_body_48": ["mask_only", "disc 48 48 48"],
    "spr_body_64": ["mask_only", "disc 64 64 64"],
    "spr_pathEnemy_30deg": [("polygon", [(288, 0), (384, 288), (96, 384), (0, 96)])],
    "spr_wall_45rot": [("polygon", [(34.5, -0.5), (69.5, 34.5), (34.5, 69.5), (-0.5, 34.5)])],
    "spr_tri_mask_up": [("rows", tri_up_counts(), "centre:22")],
    "spr_tri_mask_down": [("rows", tri_up_counts()[::-1], "centre:22")],
    "spr_tri_mask_left": [("rows", [3 + 2 * r for r in range(22)] + [43 - 2 * (r - 22) for r in range(22, 44)], "end")],
    "spr_tri_mask_right": [("rows", [2 * r + 1 for r in range(23)] + [43 - 2 * (r - 23) for r in range(23, 44)], "start")],
    "spr_quadrant_boundary": ["rect 0 536 1920 8", "rect 956 0 8 1080"],
    "spr_cross_mask_540": ["rect 539 0 4 1080", "rect 0 538 1080 4"],
    "spr_line_mask": ["fill"], "spr_line_mask_540": ["fill"], "sprite286": ["fill"], "spr_wall": ["fill"],
}
# The pictures that a player needs to read, in the game's palette (chosen): a stand-in must show
# what its picture is for and never lay a plain block over the screen.
DARK = "colour 28 1 53"          # bgColor of the first palette
LIGHT = "colour 234 233 45"      # wallPaintedColor
WHITE = "colour 255 255 255"
SPRITE_PICTURES.update({
    # The unfinished-game screen: a dark full-screen picture with its words.
    "spr_demo_endscreen": [DARK, "fill  # chosen: a dark screen", LIGHT,
                           'text font_patua108 "GELSHAPE"  # chosen words: the game\'s name, as the start shows it too'],
    # The picture laid faintly over a paused screen darkens it, so the menu's white lines stay readable.
    "spr_paused": [DARK, "fill  # chosen: a dark cover"],
    # The death picture of the new-age levels: a triangle with the death words.
    "spr_drawn_triangle": ["colour 255 0 100", ("polygon", [(542, 0), (1084, 946), (0, 946)]), WHITE,
                           'text font_patua108 "TRY AGAIN"  # chosen words'],
})


def drawn_outline(w, h, stroke):
    """A square drawn by hand: four strokes along the picture's edges, each running a little past the
    corner it meets and a little off its edge, the inside left clear."""
    over = stroke // 2
    return ["rect %d %d %d %d" % (over, 0, w - 2 * over, stroke),
            "rect %d %d %d %d" % (0, h - stroke - over // 2, w - over, stroke),
            "rect %d %d %d %d" % (over // 2, over, stroke, h - 2 * over),
            "rect %d %d %d %d" % (w - stroke, 0, stroke, h - over)]


def ring_spans(cx, cy, outer, inner, width, height, last_row):
    """Spans of the pixels whose centres lie between `inner` and `outer` of (cx, cy), on rows up to
    `last_row`."""
    spans = []
    for y in range(0, min(height, last_row + 1)):
        cells = [x for x in range(width) if inner ** 2 <= (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= outer ** 2]
        runs = []
        for x in cells:
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        spans += ["span %d %d %d" % (y, a, b) for a, b in runs]
    return spans


SPRITE_PICTURES.update({
    # The hard game's opening scene shakes a drawn square: an outline, not a block over the screen.
    "spr_vibrating_square": [WHITE] + drawn_outline(773, 687, 28),
    # The new-age levels' completion drawing: a square drawn the same way.
    "spr_drawn_square": [WHITE] + drawn_outline(458, 419, 20),
    # The new-game menu's lock beside a locked item: a shackle over a body with a keyhole.
    "spr_lock": [WHITE] + ring_spans(34, 40, 27, 17, 68, 91, 40) + ["rect 3 40 62 51", DARK, "disc 34 60 6",
                                                                    "rect 31 60 6 16"],
})


# Large pictures that are drawn alone, with no shader that moves its lookups: each frame goes on a
# page of its own, kept small (a picture of one colour as a block of it, words trimmed to their box),
# so that a room loads only the large pictures it draws.
OWN_PAGES = {"spr_satur_test", "spr_title_test2", "spr_demo_endscreen", "spr_paused", "spr_titlebg", "spr_tut_detach",
             "spr_tut_detach_new", "spr_tri", "spr_stars", "spr_chand", "spr_houses"}


CHAPTER3_GRID_SIZE = 528
CHAPTER3_GRID_CORNER = (696, 234)   # the grid picture's top left corner in the select's room
# The paths' colour: light enough that the black cursor and its trail stand out on it, dark enough
# that the white level markers and the light diamond under the grid do too.
CHAPTER3_PATH_COLOUR = ("colour 180 140 240  # chosen: the paths, light enough for the black trail; a marker sits at "
                        "each end and corner where a held key stops the cursor, and the way down from the top path "
                        "opens as a funnel")
CHAPTER3_PAD_COLOUR = "colour 255 236 150  # chosen: the pads within a marker's reach, where the cursor finds it"

# The open paths of chapter 3's select in the grid picture's pixels, as (x, y, w, h). The cursor
# starts on the top path, which runs off the grid's left edge (the way out of the room); every level
# marker sits at an end or a corner of a path, so that a held arrow key stops the cursor on it. The
# stem below marker 0 is broken under it, so that Down held from the top path stops there.
CHAPTER3_PATH_RECTS = [
    (0, 38, 239, 16),      # the top path, from the way out to the rooster marker's column
    (140, 85, 16, 85),     # the stem from the funnel down to marker 0
    (140, 156, 40, 14),    # marker 0's corner, right to the middle column
    (165, 156, 15, 66),    # a middle column, down to marker 1's path
    (165, 256, 15, 117),   # another, from marker 2's corner down to the bottom path
    (140, 177, 16, 92),    # the stem again below marker 0, past marker 1's path to marker 2
    (140, 207, 64, 15),    # the path right to marker 1
    (140, 256, 40, 13),    # marker 2's corner, right to the middle column
    (191, 339, 46, 15),    # the path right to marker 3, walled off from the middle column
    (191, 339, 14, 49),    # the column from marker 3's path down to the bottom path
    (140, 373, 65, 15),    # the bottom path, from marker 4 left to the stem
    (140, 373, 16, 29),    # the stem's end, down to marker 5
    (224, 38, 15, 50),     # the rooster marker's column, down from the top path
    (224, 74, 81, 14),     # the path right from the rooster marker
    (290, 74, 15, 47),     # the column down to marker 8
    (274, 107, 31, 14),    # marker 8's corner, left to the column below it
    (274, 107, 15, 98),    # the column down to the path of marker 7
    (274, 190, 46, 15),    # the path right to marker 7
    (307, 190, 13, 79),    # the column down from marker 7 to the centre's path
    (259, 257, 84, 15),    # the centre's path, from the centre marker right
    (328, 257, 15, 50),    # the column down to the path of marker 6
    (309, 292, 34, 15),    # the path left to marker 6
]
# The way down from the top path into the stem: a funnel whose sides close in a pixel a row, so that
# Down pressed a little early or late past the stem still leads the cursor into it.
CHAPTER3_FUNNEL = [(109, 54), (187, 54), (156, 85), (140, 85)]

# The level markers 0 to 8 in the select's room (the game places them there) and how near the
# cursor finds one: the pixels within that reach of a marker, on its paths, are its pad.
CHAPTER3_MARKERS = [(844, 398), (894, 448), (844, 497), (927, 580), (894, 614), (844, 630), (1010, 533),
                    (1010, 431), (993, 349)]
CHAPTER3_MARKER_REACH = 9


def empty_grid():
    return [bytearray(CHAPTER3_GRID_SIZE) for _ in range(CHAPTER3_GRID_SIZE)]


def fill_rect(grid, rect, value=1):
    x, y, w, h = rect
    for row in grid[y:y + h]:
        row[x:x + w] = bytes([value]) * w


def chapter3_path_grid():
    """1 where chapter 3's grid picture shows a path."""
    grid = empty_grid()
    for rect in CHAPTER3_PATH_RECTS:
        fill_rect(grid, rect)
    for y, x0, x1 in polygon_spans(CHAPTER3_FUNNEL, CHAPTER3_GRID_SIZE, CHAPTER3_GRID_SIZE):
        grid[y][x0:x1 + 1] = bytes([1]) * (x1 + 1 - x0)
    return grid


def chapter3_pad_grid(paths):
    """1 where a path lies within a marker's reach."""
    grid = empty_grid()
    reach = CHAPTER3_MARKER_REACH
    for mx, my in CHAPTER3_MARKERS:
        cx, cy = mx - CHAPTER3_GRID_CORNER[0], my - CHAPTER3_GRID_CORNER[1]
        for y in range(cy - reach + 1, cy + reach):
            for x in range(cx - reach + 1, cx + reach):
                if (x - cx) ** 2 + (y - cy) ** 2 < reach ** 2 and paths[y][x]:
                    grid[y][x] = 1
    return grid


def grid_rects(grid):
    """The grid's set pixels as rectangles: each run of a row, the rows that repeat the one above
    taken into its rectangles."""
    def runs(row):
        out, x = [], 0
        while x < len(row):
            if not row[x]:
                x += 1
                continue
            start = x
            while x < len(row) and row[x]:
                x += 1
            out.append((start, x - start))
        return out

    lines = []
    y = 0
    while y < len(grid):
        bottom = y + 1
        while bottom < len(grid) and grid[bottom] == grid[y]:
            bottom += 1
        lines += ["rect %d %d %d %d" % (x, y, w, bottom - y) for x, w in runs(grid[y])]
        y = bottom
    return lines


def chapter3_picture():
    paths = chapter3_path_grid()
    return [CHAPTER3_PATH_COLOUR] + grid_rects(paths) + [CHAPTER3_PAD_COLOUR] + grid_rects(chapter3_pad_grid(paths))


# The blocks in which the two barriers differ: the one over the centre marker, closed while the
# centre level is locked, and the one left of the path to the rooster marker, closed once it opens.
CHAPTER3_CENTRE_BLOCK = (248, 249, 32, 32)
CHAPTER3_ROOSTER_BLOCK = (215, 100, 32, 32)


def chapter3_barrier(closed_block, open_block):
    """A barrier of chapter 3's grid: every pixel off the grid picture's paths, so that the cursor
    keeps to the paths it is shown, with `closed_block` closed and `open_block` open."""
    grid = [bytearray(1 - v for v in row) for row in chapter3_path_grid()]
    fill_rect(grid, closed_block, 1)
    fill_rect(grid, open_block, 0)
    return grid_rects(grid)


# Chapter 3's select: a light diamond under the grid, and the grid's paths upon it; the island the
# grid lies on, drawn faintly around it, is an island's outline, not a block over the screen.
CHAPTER3_ISLAND = [(120, 40), (300, 10), (470, 60), (640, 30), (715, 180), (690, 350), (720, 480), (600, 600),
                   (420, 570), (260, 614), (90, 560), (20, 400), (50, 250), (10, 120)]
SPRITE_PICTURES.update({
    "spr_chapter3_island": [("polygon", CHAPTER3_ISLAND)],
    "spr_chapter3_underlay": [LIGHT, ("polygon", [(264, 0), (528, 264), (264, 528), (0, 264)])],
    "spr_chapter3_grid_rooster": chapter3_picture(),
    # The level markers, drawn on the paths and on their pads.
    "spr_chapter3_levelmarker": ["colour 0 0 0  # chosen: a white square ringed in black, clear on the light paths and on their pads",
                                 "fill", WHITE, "rect 2 2 7 7"],
    # The barriers are the grid picture's walls: the plain one while the centre level is locked,
    # the other once the rooster grid opens it.
    "spr_chapter3_collision": chapter3_barrier(CHAPTER3_CENTRE_BLOCK, CHAPTER3_ROOSTER_BLOCK),
    "spr_chapter3_grid": chapter3_barrier(CHAPTER3_ROOSTER_BLOCK, CHAPTER3_CENTRE_BLOCK),
})
# Why a sprite's precise mask is what it is, where its picture says it.
PRECISE_MASK_WHY = {name: "solid where the grid picture has no path" for name in ("spr_chapter3_collision", "spr_chapter3_grid")}

# Room flags the catalogue does not give (the container writer's default leaves them off).
ROOM_FLAGS = {
    # The chapter hub lays its view surface over the window, and what the faint island draws lowers
    # that surface's alpha; the application surface under it, which the hub's view no longer draws
    # into, is cleared every frame so that the title screen it last held does not show through.
    "room_intro": ["  clear_window 1  # chosen: the application surface is cleared before the views"],
}

# The button-icon sprites, drawn as high as a line of text: a keyboard key or mouse button is a dark
# key cap with a light rim, a pad's button is round (face buttons), a cross (the d-pad) or a pill (the
# others) on a dark ground; each shows its name, or where a name would be too small to read at a
# text's height, the symbol printed on it.
KEY_NAMES = {"Bracket_Left": "[", "Bracket_Right": "]", "Backslash": "\\", "Question_Mark": "?", "Quote": "'",
             "Semicolon": ";", "Tilda": "~", "Mark_Left": "<", "Mark_Right": ">", "DPad_None": "D-PAD",
             "DPad_Up": "D-PAD UP", "DPad_Down": "D-PAD DOWN", "DPad_Left": "D-PAD LEFT", "DPad_Right": "D-PAD RIGHT",
             "Left_Stick": "L STICK", "Right_Stick": "R STICK"}


def tile_rim(w, h):
    return max(2, min(w, h) // 16)


def rimmed_tile(w, h, tile_why):
    """A dark tile with a light rim, the pen left light."""
    rim = tile_rim(w, h)
    return [DARK, "fill  # chosen: " + tile_why, WHITE, "rect 0 0 %d %d" % (w, rim), "rect 0 %d %d %d" % (h - rim, w, rim),
            "rect 0 0 %d %d" % (rim, h), "rect %d 0 %d %d" % (w - rim, rim, h)]


def labelled_tile(words, w, h, tile_why, words_why):
    """A dark tile with a light rim and its words inside the rim."""
    rim = tile_rim(w, h)
    return rimmed_tile(w, h, tile_why) + [
        "box %d %d %d %d  # chosen: the words keep within the rim" % (2 * rim, w - 1 - 2 * rim, h - 1 - 2 * rim, 2 * rim),
        "text %s %s  # chosen: %s" % (WORD_FONT, quote(words), words_why)]


# Symbols on a 100 x 100 icon, as polygons: an arrow key's arrow points up (the others are turned),
# Shift's is the hollow arrow printed on the key, Enter's the bent arrow, Space's the open bracket.
ARROW_UP = [(50, 14), (80, 46), (60, 46), (60, 86), (40, 86), (40, 46), (20, 46)]
SHIFT_OUTER = [(50, 12), (86, 50), (66, 50), (66, 86), (34, 86), (34, 50), (14, 50)]
SHIFT_INNER = [(50, 27), (64, 42), (56, 42), (56, 76), (44, 76), (44, 42), (36, 42)]
ENTER_ARROW = [(76, 16), (76, 64), (42, 64), (42, 78), (18, 56), (42, 34), (42, 50), (62, 50), (62, 16)]
SPACE_BRACKET = [(14, 44), (26, 44), (26, 62), (74, 62), (74, 44), (86, 44), (86, 74), (14, 74)]
ARROW_TURNS = {"Up": 0, "Right": 1, "Down": 2, "Left": 3}   # quarter turns clockwise from up
# The PlayStation face buttons' symbols, each a light shape with the dark ground cut out of it.
PS_CROSS = [[(24, 34), (34, 24), (76, 66), (66, 76)], [(66, 24), (76, 34), (34, 76), (24, 66)]]
PS_SYMBOLS = {
    "X": (PS_CROSS, []),
    "Square": ([[(27, 27), (73, 27), (73, 73), (27, 73)]], [[(38, 38), (62, 38), (62, 62), (38, 62)]]),
    "Triangle": ([[(50, 22), (78, 72), (22, 72)]], [[(50, 42), (61, 62), (39, 62)]]),
}
PAD_FACES = {"PS3_": ("X", "Circle", "Square", "Triangle"), "PS4_": ("X", "Circle", "Square", "Triangle"),
             "Xbox360_": ("A", "B", "X", "Y"), "XboxOne_": ("A", "B", "X", "Y")}
DPAD_DIM = "colour 110 100 150"   # the d-pad's arms that are not lit
DPAD_ARMS = {"Up": (38, 12, 24, 30), "Down": (38, 58, 24, 30), "Left": (12, 38, 30, 24), "Right": (58, 38, 30, 24)}
# The multi-frame icons show the same button in the frame of each button layout: the PlayStation
# pad's, the Xbox pad's and the keyboard's; the frames after those show them in inverted colours.
LAYOUT_LOOKS = {
    "PS4_X": ("PS4_X", "XboxOne_A", "Keyboard_Enter"),
    "PS4_Triangle": ("PS4_Triangle", "XboxOne_Y", "Keyboard_Space"),
    "PS4_DPad_Left": ("PS4_DPad_Left", "XboxOne_DPad_Left", "Keyboard_Left"),
    "PS4_DPad_Right": ("PS4_DPad_Right", "XboxOne_DPad_Right", "Keyboard_Right"),
    "PS4_R2": ("PS4_R2", "XboxOne_RT", "Keyboard_Shift"),
}
# Small pictures on pages of their own, their places on the shared page kept clear: a room that draws
# only these from a shared page loads just them, and a page left with pictures of grey alone is kept
# at two bytes a texel.
KEEPING_PLACE = "  own_pages_keeping_place  # chosen: %s"
ICON_PAGES = KEEPING_PLACE % "a button icon the hints draw beside their words, loaded without the page of pictures it lay on"
ONE_COLOUR_MARKER = "a marker of one colour the level selects draw, loaded without the page of pictures it lay on"
PAGES_KEEPING_PLACE = {
    "spr_levelmarker_played": ONE_COLOUR_MARKER,
    "spr_chapter2_levelmarker": ONE_COLOUR_MARKER,
    "spr_destroy_obstacles": "the one picture in colour on the page of the death screen's grey words, which is kept grey without it",
}
# The pictures in colour on the page of the levels' grey pictures (the walls, the turtles, the
# bullets), which is kept grey without them.
LEVEL_PAGE_COLOUR = "a picture in colour on the page of the levels' grey pictures, which is kept grey without it"
for name in ("spr_triangle_prince", "spr_incubator_logo", "spr_camera", "spr_camera2"):
    PAGES_KEEPING_PLACE[name] = LEVEL_PAGE_COLOUR


def scaled(points, w, h, turns=0):
    """Points on a 100 x 100 icon, turned by quarter turns clockwise about its middle, on a w x h one."""
    for _ in range(turns):
        points = [(100 - y, x) for x, y in points]
    return [(x * w / 100, y * h / 100) for x, y in points]


def pad_ground(w, h):
    return [DARK, "fill  # chosen: a pad button's ground", WHITE]


def keyboard_icon(key, w, h):
    if key == "Shift":
        return rimmed_tile(w, h, "a key cap") + [("polygon", scaled(SHIFT_OUTER, w, h)), DARK, ("polygon", scaled(SHIFT_INNER, w, h))]
    if key == "Enter":
        return rimmed_tile(w, h, "a key cap") + [("polygon", scaled(ENTER_ARROW, w, h))]
    if key == "Space":
        return rimmed_tile(w, h, "a key cap") + [("polygon", scaled(SPACE_BRACKET, w, h))]
    if key in ARROW_TURNS:
        return rimmed_tile(w, h, "a key cap") + [("polygon", scaled(ARROW_UP, w, h, ARROW_TURNS[key]))]
    return labelled_tile(KEY_NAMES.get(key, key.replace("_", " ").upper()), w, h, "a key cap", "the key's name")


def pad_icon(family, key, w, h):
    ring = ["disc %g %g %g" % (w / 2, h / 2, min(w, h) * 0.46), DARK, "disc %g %g %g" % (w / 2, h / 2, min(w, h) * 0.4),
            WHITE]
    if key in PAD_FACES[family]:
        if key == "Circle":
            return pad_ground(w, h) + ring + ["disc %g %g %g" % (w / 2, h / 2, min(w, h) * 0.24), DARK,
                                              "disc %g %g %g" % (w / 2, h / 2, min(w, h) * 0.14)]
        if key in PS_SYMBOLS and family.startswith("PS"):
            shapes, holes = PS_SYMBOLS[key]
            return (pad_ground(w, h) + ring + [("polygon", scaled(p, w, h)) for p in shapes] + [DARK] +
                    [("polygon", scaled(p, w, h)) for p in holes])
        return pad_ground(w, h) + ring + ["box %d %d %d %d  # chosen: the letter keeps within the ring" %
                                          (w * 20 // 100, w * 80 // 100, h * 80 // 100, h * 20 // 100),
                                          "text %s %s  # chosen: the button's letter" % (WORD_FONT, key)]
    if key.startswith("DPad_"):
        lit = key.partition("_")[2]
        lines = pad_ground(w, h) + [DPAD_DIM, "rect %d %d %d %d" % (w * 38 // 100, h * 12 // 100, w * 24 // 100, h * 76 // 100),
                                    "rect %d %d %d %d" % (w * 12 // 100, h * 38 // 100, w * 76 // 100, h * 24 // 100)]
        if lit in DPAD_ARMS:
            x, y, aw, ah = DPAD_ARMS[lit]
            lines += [WHITE, "rect %d %d %d %d" % (w * x // 100, h * y // 100, w * aw // 100, h * ah // 100)]
        return lines
    words = KEY_NAMES.get(key, key.replace("_", " ").upper())
    return pad_ground(w, h) + ["rect %d %d %d %d" % (w * 4 // 100, h * 18 // 100, w * 92 // 100, h * 64 // 100), DARK,
                               "rect %d %d %d %d" % (w * 10 // 100, h * 24 // 100, w * 80 // 100, h * 52 // 100), WHITE,
                               "box %d %d %d %d  # chosen: the words keep within the pill" %
                               (w * 13 // 100, w * 86 // 100, h * 73 // 100, h * 27 // 100),
                               "text %s %s  # chosen: the button's name" % (WORD_FONT, quote(words))]


def button_look(name, w, h):
    family, _, key = name.partition("_")
    if family == "Keyboard":
        return keyboard_icon(key, w, h)
    if family == "Mouse":
        return labelled_tile("MOUSE " + KEY_NAMES.get(key, key.replace("_", " ").upper()), w, h, "a key cap",
                             "the key's name")
    return pad_icon(family + "_", key, w, h)


def inverted(look):
    """The same drawings in inverted colours (each starts from a pen of its own)."""
    out = []
    for item in look:
        if isinstance(item, str) and item.startswith("colour "):
            out.append("colour %d %d %d" % tuple(255 - int(v) for v in item.split()[1:4]))
        else:
            out.append(item)
    return out


def key_icon(name, w, h, frames):
    """The icon's picture; a multi-frame icon's frames each show their layout's button."""
    looks = LAYOUT_LOOKS.get(name)
    if not looks:
        return button_look(name, w, h)
    picture = []
    for frame in range(frames):
        look = button_look(looks[frame % len(looks)], w, h)
        assert look[0].startswith("colour "), "each frame sets its own pen first"
        picture += ["frame %d  # chosen: button layout %d shows %s%s" % (
            frame, frame, looks[frame % len(looks)], ", inverted" if frame >= len(looks) else "")]
        picture += inverted(look) if frame >= len(looks) else look
    return picture


# The level editor's wall types whose pictures no text gives, and which only the editors draw, one
# grid cell each: a wall type shows its number, so that types painted side by side tell apart; the
# two that the enemy editor also draws for its enemies show the enemy's name instead.
EDITOR_CELL = 32
EDITOR_WALL_TYPES = {
    "spr_gate1": "3", "spr_player_new": "4", "spr_player_image": "5", "spr_player_blue_image": "6",
    "spr_ghost_body_powerup": "7", "spr_camera": "8", "spr_camera2": "10", "spr_circleBurst": "BURST",
    "spr_turtlespr": "TURTLE", "spr_rail_wall": "14", "spr_lethal_circle": "15", "spr_destroy_obstacles": "16",
    "spr_player_blue_image2": "17", "spr_smileybullet": "18",
}


# The logo the credits show below their text.
CREDITS_LOGO = "spr_incubator_logo"
KEY_FAMILIES = ("Keyboard_", "Mouse_", "PS3_", "PS4_", "Xbox360_", "XboxOne_")
# Sprites whose names say they show a round thing; without a stated picture they get a disc.
ROUND_WORDS = ("circle", "circ", "orb", "body", "bullet", "ball")


def sprite_lines(cat, row, index):
    lines = []
    chosen = row["name"] in cat.chosen_sprites
    lines.append("sprite_asset %s  # %d%s" % (row["name"], index, ", index chosen" if chosen else ""))
    words = WORD_SPRITES.get(row["name"])
    if row["width"] and int(row["width"]) > 0 and int(row["height"]) > 0:
        w, h = int(row["width"]), int(row["height"])
        lines.append("  size %d %d" % (w, h))
    elif row["name"] in EDITOR_WALL_TYPES:
        w, h = EDITOR_CELL, EDITOR_CELL
        lines.append("  size %d %d  # chosen: one cell of the editor's grid" % (w, h))
    elif row["width"]:
        w, h = 1, 1
        lines.append("  size 1 1  # chosen: a picture has at least one pixel (the catalogue gives %sx%s)"
                     % (row["width"], row["height"]))
    elif words:
        w, h = WORD_SPRITE_SIZE
        lines.append("  size %d %d  # chosen: room for its words" % (w, h))
    else:
        w, h = 64, 64
        lines.append("  size 64 64  # chosen")
    if row["xorigin"]:
        lines.append("  origin %s %s" % (row["xorigin"], row["yorigin"]))
    elif words:
        lines.append("  origin %d %d  # chosen: %s" % (w // 2 + WORD_ORIGIN_SHIFT.get(row["name"], 0), h // 2,
                                                       WORD_ORIGIN_WHY.get(row["name"], "the centre of its words")))
    else:
        lines.append("  origin 0 0  # chosen")
    lines.append("  frames %s" % row["frames"] if row["frames"] else "  frames 1  # chosen")
    detail = row["mask_detail"]
    if row["bbox"]:
        left, right, top, bottom = (int(v) for v in row["bbox"].split(","))
        if "by hand" in detail:
            lines.append("  box %d %d %d %d" % (left, right, bottom, top))
        elif (left, right, top, bottom) == (0, w - 1, 0, h - 1) and ("full" in detail or "whole" in detail):
            lines.append("  box_mode 1")
    if row["mask"] == "precise":
        why = PRECISE_MASK_WHY.get(row["name"])
        lines.append("  precise 1" + ("  # " + why if why else ""))
    elif row["mask"] == "":
        lines.append("  precise 0  # chosen")
    if row["name"] in OWN_PAGES:
        lines.append("  own_pages  # chosen: a large picture drawn alone, its page loaded only where it is drawn")
    if row["name"] in PAGES_KEEPING_PLACE:
        lines.append(KEEPING_PLACE % PAGES_KEEPING_PLACE[row["name"]])
    picture = SPRITE_PICTURES.get(row["name"])
    if picture is None and row["name"].startswith(KEY_FAMILIES) and w > 1 and h > 1:
        lines.append(ICON_PAGES)
        picture = key_icon(row["name"], w, h, int(row["frames"] or 1))
    if row["name"] == CREDITS_LOGO:
        picture = labelled_tile("GELSHAPE", w, h, "a logo", "the game's name")
    if row["name"] in EDITOR_WALL_TYPES:
        picture = labelled_tile(EDITOR_WALL_TYPES[row["name"]], w, h, "an editor's wall type", "its number or enemy")
    if words:
        picture = ["text %s \"%s\"  # chosen words" % (WORD_FONT, words)]
    if picture is None:
        if any(word in row["name"].lower() for word in ROUND_WORDS):
            r = min(w, h) / 2
            picture = ["disc %g %g %g  # chosen: a round thing, by its name" % (w / 2, h / 2, r)]
        else:
            picture = ["fill  # placeholder: no picture is known"]
    for item in picture:
        if isinstance(item, str):
            lines.append("  " + item)
            continue
        spans = polygon_spans(item[1], w, h) if item[0] == "polygon" else row_spans(item[1], item[2], w)
        for y, x0, x1 in spans:
            lines.append("  span %d %d %d" % (y, x0, x1))
    return lines


# Fonts: DejaVu (fonts-dejavu-core) stands in for the named faces. Each family gets the characters of
# the languages that use it (piece of the language table: Polish takes crete and archivo, Russian
# the oswald fonts, every other language patua and play); U+25AF is the glyph drawn for a character
# a font lacks.
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
ASCII = [(32, 126)]
LATIN1 = ASCII + [(0xA0, 0xFF)]
LATIN_EXTENDED_A = LATIN1 + [(0x100, 0x17F)]
CYRILLIC = LATIN1 + [(0x400, 0x45F)]
FONT_FAMILIES = [  # (name prefix, face, stand-in file, ranges, why)
    ("font_arial", "Arial", "DejaVuSans.ttf", LATIN1, "the editor's labels"),
    ("font_archivo_", "Archivo", "DejaVuSans.ttf", LATIN_EXTENDED_A, "Polish"),
    ("font_crete", "Crete Round", "DejaVuSerif-Bold.ttf", LATIN_EXTENDED_A, "Polish"),
    ("font_cyrillic_oswald_", "Oswald", "DejaVuSans-Bold.ttf", CYRILLIC, "Russian"),
    ("font_patua196", "Patua One", "DejaVuSerif-Bold.ttf", ASCII, "only its title words are drawn in it"),
    ("font_patua", "Patua One", "DejaVuSerif-Bold.ttf", LATIN1, "the western languages"),
    ("font_play_", "Play", "DejaVuSans.ttf", LATIN1, "the western languages"),
]
FALLBACK_GLYPH = 0x25AF
# A text drawn within a width breaks its lines at carriage returns only and draws a line feed after
# one as a character; the writer gives it an empty glyph, so that it does not show as a missing one.
LINE_FEED = 0x0A
# Sprites whose pictures are words; the words are chosen (no text gives them), the font is font_60's.
WORD_FONT = "font_patua60"
WORD_SPRITES = {
    "spr_tut_paint": "PAINT THE WALLS",
    # the rail's head, the dot its line carries in the second layer, is what the merged body pushes
    "spr_tut_push": "GET THE GHOST, PUSH THE DOT",
    "spr_tut_pop": "POP",
    "spr_tut_detach": "DETACH",
    "spr_tut_detach_new": "DETACH",
    "spr_tut_avoidProjectiles": "AVOID THE PROJECTILES",
    "spr_tut_useGhost": "USE THE GHOST",
    "spr_tut_moveSlower": "MOVE SLOWER",
    "spr_drawing_useghost": "USE GHOST",
    "spr_drawn_hardmode": "HARD MODE",
    "spr_drawn_tutorial": "TUTORIAL",
    "spr_drawing_congrats": "CONGRATULATIONS",
    "spr_drawing_continue": "CONTINUE",
    "spr_drawing_tryagain": "TRY AGAIN",
    # the hard game's title, in English; other languages draw the line chapter_title_text_3 instead
    "spr_drawn_sgplus": "THE BEGINNING",
}
WORD_SPRITE_SIZE = (1200, 160)   # for word sprites whose size no text gives
# A word picture whose origin no text gives has it at the centre of its words, so the words stand
# centred where the game draws the picture, as the word pictures with a stated origin do. The death
# screen draws its picture 100 pixels (at 1920 wide, scaled with the window as the picture is) right
# of the window's centre: that picture's origin lies as far right of its words.
WORD_ORIGIN_SHIFT = {"spr_drawing_tryagain": 100}
WORD_ORIGIN_WHY = {"spr_drawing_tryagain": "100 right of its words' centre, which so stand centred on the death screen"}

# Two masks that no object draws but the editors do, for wall types 9 and 13 and their enemies: a
# solid white stand-in would hide the cells around the one it is placed in, and its own group number.
# The triangle prince keeps its solid triangle (its mask is precise), dark within a light rim; the
# path enemy's box (its mask) shows the square its spiral sweeps as a light rim, and the cell at its
# origin, where it is placed, as a dark tile with a light rim.
SPRITE_PICTURES.update({
    "spr_triangle_prince": [WHITE, ("polygon", [(111.5, 0), (223, 193), (0, 193)]),
                            DARK, ("polygon", [(111.5, 8), (216, 189), (7, 189)])],
    "spr_pathEnemy": [WHITE, "rect 0 0 320 2", "rect 0 318 320 2", "rect 0 0 2 320", "rect 318 0 2 320",
                      "rect 160 160 32 32", DARK, "rect 162 162 28 28"],
})



def font_size(row):
    """The size the catalogue states ("size N"), else the number ending the name (chosen)."""
    for note in row["details"].split(" || "):
        if note.startswith("size "):
            return int(note.split(" ")[1]), False
    digits = ""
    for c in reversed(row["name"]):
        if not c.isdigit():
            break
        digits = c + digits
    return int(digits), True


def font_lines(cat):
    rows = [r for r in cat.other if r["kind"] == "font"]
    slots, chosen = place_by_index(rows, len(rows))
    lines = []
    for index, row in enumerate(slots):
        family = next(f for f in FONT_FAMILIES if row["name"].startswith(f[0]))
        _, face, file, ranges, why = family
        size, size_chosen = font_size(row)
        lines.append("font %s  # %d%s" % (row["name"], index, ", index chosen" if row["name"] in chosen else ""))
        lines.append("  face \"%s\"  # chosen: the face its name names" % face)
        lines.append("  file %s  # chosen: DejaVu stands in for %s" % (DEJAVU + file, face))
        lines.append("  size %d%s" % (size, "  # chosen: the number in its name" if size_chosen else ""))
        for i, (first, last) in enumerate(ranges):
            lines.append("  range 0x%X 0x%X%s" % (first, last, "  # chosen: the characters of %s" % why if i == 0 else ""))
        lines.append("  range 0x%X 0x%X  # the glyph drawn for a missing character" % (FALLBACK_GLYPH, FALLBACK_GLYPH))
        lines.append("  range 0x%X 0x%X  # a line feed after a carriage return, drawn as nothing" % (LINE_FEED, LINE_FEED))
    return lines


SOUND_SLOTS = 165   # the highest catalogued sound index is 164
LONG_SOUND_WORDS = ("music", "bgsound", "opera", "strings", "festival", "climbing", "jazz", "hum")
# Sounds played once under a whole scene: each stand-in lasts the scene it plays under, so that the
# scene is not silent once a short tone has ended.
SCENE_SOUND_SECONDS = {
    "snd_bg_1": 70,            # the new-age opening: risen over 5 s, it plays the scene's 66 s and its fade-out
    "snd_acapella_jazz": 35,   # the hard game's ending: from 5 s until the outline reaches the centre at 40 s
    "snd_race_01": 150,        # from 40 s into that ending, slowed at first, through room_brain_exploration_3
}


def sound_lines(row, index, chosen):
    lines = ["sound %s  # %d%s" % (row["name"], index, ", index chosen" if chosen else "")]
    group = row["group"] or "0"
    lines.append("  group %s%s" % (group, "" if row["group"] else "  # chosen"))
    if row["kind"].startswith("streamed"):
        lines.append("  kind 100")
        lines.append("  type .ogg")
        lines.append("  file %s.ogg  # chosen name: game/assets/sounds/, copied beside the game by the build"
                     % row["name"])
    else:
        # Sounds of the audio groups above 0 are music tracks: their tones go to the group's own file.
        long = group != "0" or any(word in row["name"].lower() for word in LONG_SOUND_WORDS)
        frequency = 220 * 2 ** ((index % 24) / 12)
        seconds = SCENE_SOUND_SECONDS.get(row["name"], 2 if long else 0.25)
        lines.append("  tone %.2f %g  # chosen: a placeholder tone" % (frequency, seconds))
    return lines


def straight_path(name, points, closed=False, kind=0):
    lines = ["path " + name, "  kind %d" % kind, "  closed %d" % int(closed), "  precision 4"]
    lines += ["  point %g %g 100" % p for p in points]
    return lines


def path_lines():
    enemy = [(176, 176), (176, 240), (240, 240), (240, 176), (240, 112), (112, 112), (112, 272), (272, 272),
             (272, 80), (80, 80), (80, 304), (304, 304), (304, 48), (48, 48), (48, 336), (336, 336), (336, 16),
             (16, 16)]
    steps = [(16, 48), (48, -16), (-16, -48), (-48, 16)]
    tilted = [(192, 192)]
    for leg, count in enumerate([1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6]):
        for _ in range(count):
            x, y = tilted[-1]
            dx, dy = steps[leg % 4]
            tilted.append((x + dx, y + dy))
    assert len(tilted) == 49 and tilted[-1] == (96, 384)
    offsets = [(0, 0), (0, 64), (-64, 64), (-64, 0), (-64, -64), (64, -64), (64, 96), (-96, 96), (-96, -96),
               (96, -96), (96, 128), (-128, 128), (-128, -128), (128, -128), (128, 160), (-160, 160), (-160, -160),
               (160, -160)]
    burst = [(176 + dx, 176 + dy) for dx, dy in offsets]
    lines = straight_path("path_pathEnemy", enemy)
    lines[0] += "  # 0"
    lines += straight_path("path_pathEnemy_30deg", tilted)
    lines += straight_path("path_pathEnemy_circleBurst", burst)
    ghost = straight_path("path_ghostbody", [(0, 48), (80, 48), (80, -32), (0, -32)], closed=True, kind=1)
    ghost[0] += "  # 3, index chosen"
    return lines + ghost


VERTEX_SHADER = """#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
out vec4 v_vColour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}"""

PLAIN_FRAGMENT = """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    fragColour = v_vColour * texture(cl_BaseTexture, v_vTexcoord);
}"""

# Each shader's fragment stage (and the vertex stage where it differs from the plain one above).
SHADERS = {
    "shd_invert": (None, """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
uniform float strength;
out vec4 fragColour;
// Each colour channel's distance from the strength: at 1 the colours are inverted; alpha is kept.
void main()
{
    vec4 texel = texture(cl_BaseTexture, v_vTexcoord);
    fragColour = vec4(abs(texel.rgb - vec3(strength)), texel.a);
}"""),
    "shd_ripple": (None, """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
uniform float time;
uniform vec2 mouse_pos;
uniform vec2 resolution;
uniform float wave_amount;
uniform float wave_distortion;
uniform float wave_speed;
uniform float alpha;
out vec4 fragColour;
// Rings round the mouse position: the texture lookup moves along the direction from it by
// sin(distance * wave_amount - time * wave_speed) / wave_distortion; the alpha is replaced.
void main()
{
    vec2 position = v_vTexcoord * resolution;
    vec2 away = position - mouse_pos;
    float d = length(away) / max(resolution.x, 1.0);
    vec2 direction = length(away) > 0.0 ? normalize(away) : vec2(0.0);
    vec2 shift = direction * sin(d * wave_amount - time * wave_speed) / wave_distortion;
    fragColour = vec4(texture(cl_BaseTexture, v_vTexcoord + shift).rgb, alpha);
}"""),
    "sh_halfsize": ("""#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec2 v_vTexcoord;
out vec4 v_vColour;
// w = 2: everything drawn comes out at half its size, towards the view's centre.
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 2.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}""", """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
out vec4 fragColour;
void main()
{
    fragColour = v_vColour * texture(cl_BaseTexture, v_vTexcoord);
}"""),
    "shd_radial_blur": ("""#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
uniform vec2 mouse_pos;
uniform vec2 resolution;
out vec2 v_vTexcoord;
out vec4 v_vColour;
// The half-texel shift and the centre in texture coordinates, worked out here once a vertex
// rather than once a pixel: the same at every vertex, the value reaches each pixel as it is.
out vec4 v_shiftAndCentre;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
    vec2 rs = vec2(1.0 / resolution.x, 1.0 / resolution.y);
    rs.x *= resolution.x / resolution.y;
    v_shiftAndCentre = vec4(rs * 0.5, mouse_pos / resolution);
}""", """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
in vec4 v_shiftAndCentre;
uniform sampler2D cl_BaseTexture;
uniform float radial_blur_offset;
uniform float radial_brightness;
uniform float strength;
out vec4 fragColour;
// 30 samples along the line through the pixel and the centre, summed and divided by 29; with
// strength 1 the picture is inverted. The vertex colour and draw alpha take no part.
void main()
{
    const int blur_amount = 30;
    vec2 o = v_shiftAndCentre.zw;
    vec2 uv = v_vTexcoord + v_shiftAndCentre.xy - o;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < blur_amount; ++i) {
        float k = 1.0 - radial_blur_offset * float(i) / float(blur_amount - 1);
        sum += texture(cl_BaseTexture, uv * k + o);
    }
    vec4 c = abs(vec4(strength) - sum);
    c = c / float(blur_amount - 1) * radial_brightness;
    fragColour = vec4(abs(c.rgb - vec3(strength)), 1.0);
}"""),
    "shd_smaa_sharper": (None, """#version 330 core
in vec2 v_vTexcoord;
in vec4 v_vColour;
uniform sampler2D cl_BaseTexture;
uniform vec2 rubyTextureSize;
out vec4 fragColour;
// Sharpening: the texel against the mean of its four neighbours.
void main()
{
    vec2 texel = 1.0 / max(rubyTextureSize, vec2(1.0));
    vec4 centre = texture(cl_BaseTexture, v_vTexcoord);
    vec4 around = texture(cl_BaseTexture, v_vTexcoord + vec2(texel.x, 0.0)) +
                  texture(cl_BaseTexture, v_vTexcoord - vec2(texel.x, 0.0)) +
                  texture(cl_BaseTexture, v_vTexcoord + vec2(0.0, texel.y)) +
                  texture(cl_BaseTexture, v_vTexcoord - vec2(0.0, texel.y));
    fragColour = vec4(clamp(centre.rgb * 2.0 - around.rgb * 0.25, 0.0, 1.0), centre.a) * v_vColour;
}"""),
}
SHADER_SLOTS = 9


def shader_lines(cat):
    rows = [r for r in cat.other if r["kind"] == "shader"]
    slots, chosen = place_by_index(rows, SHADER_SLOTS)
    lines = []
    for index, row in enumerate(slots):
        if row is None:
            # The container holds nine shader records and the loader numbers records, not slots: a
            # record no text names draws plainly under a chosen name, so later shaders keep their index.
            name = "shd_unnamed_%d" % index
            lines.append("shader %s  # %d: chosen; no shader of the catalogue holds this index" % (name, index))
            vertex, fragment = None, PLAIN_FRAGMENT
        else:
            lines.append("shader %s  # %d%s" % (row["name"], index, ", index chosen" if row["name"] in chosen else ""))
            vertex, fragment = SHADERS[row["name"]]
        lines.append("  vertex")
        lines += ["  |" + text for text in (vertex or VERTEX_SHADER).split("\n")]
        lines.append("  fragment")
        lines += ["  |" + text for text in fragment.split("\n")]
    return lines


def write_manifest(cat, out):
    entries = []          # (name, kind) in compile order: kind script or event
    lines = []
    per_room, last_id = assign_instance_ids(cat)

    # Entries in compile order: scripts, object events, timeline moments, then creation code in room order.
    for script in cat.scripts:
        name = "ksl_Script_" + script["name"]
        if name in cat.entries:
            entries.append((name, "script", "stated"))
    object_rows = []
    for index, row in enumerate(cat.object_slots):
        events = object_events(cat, row) if row else []
        object_rows.append(events)
        for _, _, _, entry, how in events:
            if entry:
                entries.append((entry, "event", how))
    for timeline in cat.timelines:
        for n in range(12):
            entries.append(("Timeline_%s_%d" % (timeline["name"], n), "event", "stated"))
    for room in cat.rooms:
        name = "ksl_Room_%s_Create" % room["name"]
        if name in cat.entries:
            entries.append((name, "event", "stated"))
        for inst in per_room[room["name"]]:
            if inst[4]:
                cc = "ksl_RoomCC_%s_%d_Create" % (room["name"], inst[3])
                if cc in cat.entries:
                    entries.append((cc, "event", "stated"))
                else:
                    entries.append((cc, "event", "chosen"))

    lines.append("# The game's assets, for the container writer (format: tools/container_writer/manifest.h).")
    lines.append("# Written by tools/asset_manifest/make_manifest.py from the asset catalogue; \"# chosen\"")
    lines.append("# marks a value that the catalogue does not give and that was chosen here.")
    lines.append("gen8")
    lines.append("  version 15")
    lines.append("  name gelshape          # chosen")
    lines.append("  game_name gelshape     # chosen: the save area's folder")
    lines.append("  display_name gelshape  # chosen")
    lines.append("  window 1920 1080       # chosen: the rooms' common view size")
    lines.append("  last_instance_id %d" % last_id)
    lines.append("  feature_set 0x4        # the gamepad layer scans devices; nothing else")
    lines.append("  info_flags 0x898       # the game's own: colours interpolated between pixels (0x8), the aspect ratio kept (0x10)")
    lines.append("  room_order " + " ".join(str(r["index"]) for r in cat.rooms))
    lines.append("options")
    lines.append("  flags 0x%X  # the default bits and new audio (0x4); the collision tree (0x4000000) off"
                 % (0x10 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x40000 | 0x4))
    lines.append("  window_colour 0        # chosen")
    lines.append("# The code is compiled into the program: an empty code list says the container holds none,")
    lines.append("# so the engine alone runs the rooms without code instead of reading scripts as source text.")
    lines.append("raw CODE 00000000")
    lines.append("")
    lines.append("# Compiled entries, by code index (compile order).")
    for name, _, how in entries:
        lines.append("entry " + name + ("  # chosen: the naming rule" if how == "chosen" else ""))
    lines.append("")
    lines.append("# Audio groups, then sounds by index.")
    for group in sorted((r for r in cat.other if r["kind"] == "audiogroup"), key=lambda r: int(r["index"])):
        lines.append("audio_group " + group["name"])
    sound_slots, chosen_sounds = place_by_index(cat.sounds, SOUND_SLOTS)
    for index, row in enumerate(sound_slots):
        if row is None:
            lines.append("sound -  # %d: no sound of the catalogue holds this index" % index)
        else:
            lines.extend(sound_lines(row, index, row["name"] in chosen_sounds))
    lines.append("")
    lines.append("# Paths by index.")
    lines.extend(path_lines())
    lines.append("")
    lines.append("# Fonts by index, rasterised when the container is written.")
    lines.extend(font_lines(cat))
    lines.append("")
    lines.append("# Shaders by index: GLSL for the OpenGL device.")
    lines.extend(shader_lines(cat))
    lines.append("")
    lines.append("# Sprites by index.")
    for index, row in enumerate(cat.sprite_slots):
        if row is None:
            lines.append("sprite_asset -  # %d: no sprite of the catalogue holds this index" % index)
        else:
            lines.extend(sprite_lines(cat, row, index))
    lines.append("")
    lines.append("# Scripts (asset order = name order).")
    for script in cat.scripts:
        name = "ksl_Script_" + script["name"]
        code = "@" + name if name in cat.entries else "-1"
        lines.append("script %s %s" % (script["name"], code))
    lines.append("")
    for timeline in cat.timelines:
        lines.append("timeline " + timeline["name"])
        for n in range(12):
            lines.append("  moment %d @Timeline_%s_%d" % (4 * (n + 1), timeline["name"], n))
    lines.append("")
    lines.append("# Objects by index.")
    for index, row in enumerate(cat.object_slots):
        if row is None:
            lines.append("object -  # %d: no object of the catalogue holds this index" % index)
            continue
        note = "  # %d" % index + (", index chosen" if row["name"] in cat.chosen_objects else "")
        lines.append("object " + row["name"] + note)

        def field(word, value, default, convert=lambda v: v):
            if value == "":
                lines.append("  %s %s  # chosen" % (word, default))
            else:
                lines.append("  %s %s" % (word, convert(value)))

        field("sprite", row["sprite"], -1, lambda v: -1 if v == "none" else cat.sprite_index[v])
        field("visible", row["visible"], 1)
        field("solid", row["solid"], 0)
        field("depth", row["depth"], 0)
        field("persistent", row["persistent"], 0)
        field("parent", row["parent"], -100, lambda v: -100 if v == "none" else cat.object_index[v])
        if row["mask"] not in ("", "none"):
            lines.append("  mask %d  # %s" % (cat.sprite_index[row["mask"]], row["mask"]))
        for kind, number, text, entry, how in object_rows[index]:
            if entry:
                lines.append("  event %s %d @%s" % (MANIFEST_EVENT_WORDS[kind], number, entry))
            else:
                lines.append("  # %s: its entry is not named and it may be the parent's" % text)
    lines.append("")
    lines.append("# Rooms in room order.")
    for room in cat.rooms:
        lines.append("room " + room["name"] + "  # %s" % room["index"])
        lines.append("  size %s %s" % (room["width"], room["height"]))
        lines.append("  speed " + room["speed"])
        if room["colour"] == "not drawn":
            lines.append("  colour 0")
            lines.append("  show_colour 0")
        elif room["colour"] == "":
            lines.append("  colour 0  # chosen")
        else:
            lines.append("  colour %d  # %s" % (colour_value(room["colour"]), room["colour"].split(" ")[0]))
        if room["persistent"] == "":
            lines.append("  persistent 0  # chosen")
        else:
            lines.append("  persistent " + room["persistent"])
        lines.append("  views_enabled " + room["views_enabled"])
        lines += ROOM_FLAGS.get(room["name"], [])
        lines.append(view_line(cat, room))
        name = "ksl_Room_%s_Create" % room["name"]
        if name in cat.entries:
            lines.append("  creation_code @" + name)
        for obj, x, y, ident, has_cc, notes in per_room[room["name"]]:
            code = "@ksl_RoomCC_%s_%d_Create" % (room["name"], ident) if has_cc else "-1"
            comment = "  # " + obj + ("; " + "; ".join(notes) if notes else "")
            lines.append("  instance %d %d %d %d %s%s" % (x, y, cat.object_index[obj], ident, code, comment))
    lines.append("")
    with open(os.path.join(out, "game/assets/gelshape.manifest"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return entries


def read_entry_names(path):
    """The entry names of an entry list, or an empty set when there is none."""
    if not os.path.exists(path):
        return set()
    with open(path) as f:
        return set(line[line.index("(") + 1:line.index(")")] for line in f if line.startswith("GAME_"))


def write_entry_list(entries, out):
    table_path = os.path.join(out, "game/foundation/compiled_entries.inc")
    unwritten_path = os.path.join(out, "game/foundation/unwritten_entries.inc")
    # Entries of the old table that the old list no longer holds have been written by game code.
    written = read_entry_names(table_path) - read_entry_names(unwritten_path)
    lines = ["// The compiled entries in compile order: code index i runs the i-th entry. Written once by",
             "// tools/asset_manifest/make_manifest.py; game code adds its entries' bodies in game/<area>/.",
             "// GAME_SCRIPT_ENTRY(name) takes a script's arguments, GAME_EVENT_ENTRY(name) does not."]
    for name, kind, _ in entries:
        lines.append("%s(%s)" % ("GAME_SCRIPT_ENTRY" if kind == "script" else "GAME_EVENT_ENTRY", name))
    with open(table_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    # An entry does nothing until game code writes it and takes its line out.
    lines = ["// The compiled entries whose bodies are not written yet: each does nothing. Code that writes an",
             "// entry in game/<area>/ takes its line out of this list (tools/unwritten_entries prints it)."]
    for name, kind, _ in entries:
        if name not in written:
            lines.append("%s(%s)" % ("GAME_SCRIPT_ENTRY" if kind == "script" else "GAME_EVENT_ENTRY", name))
    with open(unwritten_path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_expected_values(cat, out):
    """The values the catalogue states (not chosen ones), for the test of the built container."""
    lines = ["// Stated values of the asset catalogue that the game's container must hold. Written by",
             "// tools/asset_manifest/make_manifest.py.",
             "// OBJECT(name, index, parent or \"\" for none, sprite or \"\" for none)"]
    for row in cat.objects:
        if row["index"] == "" or row["parent"] == "" or row["sprite"] == "":
            continue
        parent = "" if row["parent"] == "none" else row["parent"]
        sprite = "" if row["sprite"] == "none" else row["sprite"]
        lines.append('OBJECT("%s", %s, "%s", "%s")' % (row["name"], row["index"], parent, sprite))
    lines.append("// SPRITE(name, index, width, height, x origin, y origin, frames)")
    for row in cat.sprites:
        if row["index"] and row["width"] and row["xorigin"] and row["frames"]:
            lines.append('SPRITE("%s", %s, %s, %s, %s, %s, %s)' % (row["name"], row["index"], row["width"], row["height"],
                                                                 row["xorigin"], row["yorigin"], row["frames"]))
    lines.append("// SOUND(name, index)")
    for row in cat.sounds:
        if row["index"]:
            lines.append('SOUND("%s", %s)' % (row["name"], row["index"]))
    lines.append("// ROOM(name, index, width, height, speed)")
    for row in cat.rooms:
        if row["width"] and row["speed"]:
            lines.append('ROOM("%s", %s, %s, %s, %s)' % (row["name"], row["index"], row["width"], row["height"],
                                                       row["speed"]))
    lines.append("// FONT(name, index or -1, size or -1): every font, with the values the catalogue states")
    for row in (r for r in cat.other if r["kind"] == "font"):
        size, size_chosen = font_size(row)
        lines.append('FONT("%s", %s, %d)' % (row["name"], row["index"] or "-1", -1 if size_chosen else size))
    with open(os.path.join(out, "tests/game/catalogue_values.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_manifest.py CATALOGUE_FOLDER REPOSITORY")
    cat = Catalogue(sys.argv[1])
    for name, events in OWN_EVENTS.items():
        listed = [text for _, _, text in cat.events_of(cat.object_by_name[name])]
        for event in events:
            if event not in listed:
                sys.exit("%s: %s is not among the object's events" % (name, event))
    entries = write_manifest(cat, sys.argv[2])
    write_entry_list(entries, sys.argv[2])
    write_expected_values(cat, sys.argv[2])


if __name__ == "__main__":
    main()
