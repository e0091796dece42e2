"""The twenty missions of the play scene as data: where each one starts, the district its enemies
hold, the groups they stand in, how tough each kind of enemy is in it, where its key, cage,
canisters and zones are, and the time it allows.

Every mission starts at its own crossing of the city and faces along a street into the city. Its
enemies stand in groups around that crossing: one down the street ahead, one down the side street
(the key's guards in key missions), drones on the roof of the block between the two (the flyer's
work), and, later, a group two blocks ahead, far enough that the car form pays. Difficulty rises
from mission 1 to 20 through more enemies, tougher kinds, stronger strikes and less spare time.
"""

STREETS = [-100, -50, 0, 50, 100]
BLOCK_CENTRES = [-75, -25, 25, 75]
MISSIONS = 20
KEY_MISSIONS = {2, 7, 14, 20}
CAGE_MISSIONS = {3, 8, 12, 17}
BOTTLE_MISSIONS = {1, 5, 10, 13, 16, 19}
POLICE_MISSIONS = {4, 9, 15}
CALL_IN_MISSIONS = {3, 6, 11}

# The crossing each mission starts at, in mission order: spread over the map so that two missions
# in a row never share a district.
STARTS = [(0, 0), (0, -100), (50, 50), (-50, -100), (100, 0), (0, 50), (-100, -100), (50, -50),
          (-50, 50), (100, -100), (-100, 0), (-100, 50), (50, -100), (-50, 0), (100, 50), (-50, -50),
          (50, 0), (-100, 100), (0, -50), (100, 100)]

# Ahead of the start (metres along the street): the first group, the far group, the police zone.
AHEAD_GROUP = 30
FAR_GROUP = 100
POLICE_ZONE = 64
SIDE_GROUP = 38      # down the side street: the second group, with the key just behind it
KEY_BEHIND = 8
# A group's members stand this far apart across the street.
SPACING = 3.0
DRONE_AHEAD = 6      # metres a drone hovers in front of the group it scouts for


def kind_stats(n):
    """Health and strike of each kind of enemy in mission n: the one place that sets how tough the
    enemies are. A hero hits 20 a strike, about 50 a second."""
    step = n - 1
    return {
        "Enemy": {"health": 60 + 3 * step, "attackDamage": round(1.6 + 0.05 * step, 2)},
        "EnemyDrone": {"health": 40 + 2 * step, "attackDamage": round(1.2 + 0.03 * step, 2)},
        "EnemyHeavy": {"health": 140 + 5 * step, "attackDamage": round(3.0 + 0.08 * step, 2)},
    }


def mission_time(n):
    """Seconds allowed. Set from the autopilot's plays with both heroes: it has some four fifths of
    the time left in missions 1-5, seven tenths in 6-10, three fifths in 11-15 and about half in
    16-20 (mission 19 the tightest), so the clock matters more as the missions go on; a player
    takes longer than the autopilot."""
    return [50, 150, 40, 50, 70, 60, 120, 100, 80, 110,
            110, 140, 150, 170, 110, 150, 150, 100, 120, 170][n - 1]


def kill_target(n):
    return 3 + (n - 1) * 7 // 19          # 3 in mission 1, 10 in mission 20


def toward_centre(c):
    return 1 if c <= 0 else -1


def directions(start, n):
    """The street ahead and the side street, both heading into the city: odd missions look along
    the streets running north and south, even ones along those running east and west."""
    x, z = start
    along_x, along_z = (toward_centre(x), 0), (0, toward_centre(z))
    return (along_z, along_x) if n % 2 else (along_x, along_z)


def add(p, d, k):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def building_height(i, j):
    return 12 + 6 * ((i * 3 + j * 5) % 4)


def roof_of(start):
    """The centre and height of the block between the two streets of a start."""
    cx, cz = start[0] + 25 * toward_centre(start[0]), start[1] + 25 * toward_centre(start[1])
    return (cx, cz), building_height(BLOCK_CENTRES.index(cx), BLOCK_CENTRES.index(cz))


def group_sizes(n):
    """How many of the mission's enemies stand ahead, down the side street, on the roof and far.
    Mission 1 teaches the fight: its three stand together ahead."""
    if n == 1:
        return 3, 0, 0, 0
    roof = 0 if n < 6 else 2 if n < 14 else 3
    far = 0 if n < 9 else 2 if n < 15 else 3
    rest = kill_target(n) - roof - far
    ahead = (rest + 1) // 2
    return ahead, rest - ahead, roof, far


def heavies(n):
    """The groups that hold a heavy (one each) in mission n."""
    if n < 5:
        return set()
    if n < 12:
        return {"side"}
    return {"side", "far"} if n < 17 else {"side", "far", "ahead"}


def line_across(centre, along, count):
    """`count` points across the street at `centre`, the street running along `along`."""
    across = (along[1], along[0])
    return [add(centre, across, SPACING * (k - (count - 1) / 2)) for k in range(count)]


def groups(n):
    """(group name, kind per member, positions) for mission n; positions are (x, y, z)."""
    start = STARTS[n - 1]
    ahead, side = directions(start, n)
    n_ahead, n_side, n_roof, n_far = group_sizes(n)
    heavy = heavies(n)
    out = []
    for name, count, centre, along in (("ahead", n_ahead, add(start, ahead, AHEAD_GROUP), ahead),
                                       ("side", n_side, add(start, side, SIDE_GROUP), side),
                                       ("far", n_far, add(start, ahead, FAR_GROUP), ahead)):
        if count == 0:
            continue
        # A heavy leads the groups that have one; a drone hovers among those ahead.
        kinds = ["EnemyHeavy" if name in heavy and k == 0 else "EnemyDrone" if name == "ahead" and k == 1 else "Enemy"
                 for k in range(count)]
        points = line_across(centre, along, count)
        # The drone scouts a few metres ahead of its group.
        points = [add(p, along, -DRONE_AHEAD) if kind == "EnemyDrone" else p for kind, p in zip(kinds, points)]
        out.append((name, kinds, [(x, 0, z) for x, z in points]))
    if n_roof:
        (cx, cz), height = roof_of(start)
        spots = [(cx - 4, cz - 4), (cx + 4, cz + 4), (cx + 4, cz - 4)][:n_roof]
        out.append(("roof", ["EnemyDrone"] * n_roof, [(x, height, z) for x, z in spots]))
    return out


def start_yaw(n):
    ahead, _ = directions(STARTS[n - 1], n)
    return {(1, 0): 90, (-1, 0): -90, (0, 1): 0, (0, -1): 180}[ahead]


def key_point(n):
    start = STARTS[n - 1]
    _, side = directions(start, n)
    return add(start, side, SIDE_GROUP + KEY_BEHIND)


def cage_point(n):
    """Beside the street ahead, half way to the first group: seen on the way, never in a wall."""
    start = STARTS[n - 1]
    ahead, side = directions(start, n)
    return add(add(start, ahead, AHEAD_GROUP / 2), side, 5)


def bottle_points(n):
    start = STARTS[n - 1]
    ahead, side = directions(start, n)
    centre = add(start, ahead, 14)
    return add(centre, side, -3), add(centre, side, 3)


def health_points(n):
    """Health pickups: one beside the way to the first group, a second one from mission 8 on, a
    third out towards the far group from mission 14 on."""
    start = STARTS[n - 1]
    ahead, side = directions(start, n)
    points = [add(add(start, ahead, 20), side, -5)]
    if n >= 8:
        points.append(add(start, side, SIDE_GROUP / 2))
    if n >= 14:
        points.append(add(add(start, ahead, FAR_GROUP - 20), side, 5))
    return points


def police_point(n):
    start = STARTS[n - 1]
    ahead, _ = directions(start, n)
    return add(start, ahead, POLICE_ZONE)


def call_in_point(n):
    start = STARTS[n - 1]
    ahead, side = directions(start, n)
    return add(add(start, ahead, 22), side, 4)


def wave_points(n, count, distance):
    """Where a wave that joins the mission later stands: across the street ahead, `distance` out."""
    start = STARTS[n - 1]
    ahead, _ = directions(start, n)
    return line_across(add(start, ahead, distance), ahead, count)


def settle_on_roofs(scene):
    """Puts the rooftop enemies on the roof the finished city has there (the districts reshape the
    blocks), or on the ground where the block holds no building."""
    roofs = []
    for o in scene["objects"]:
        box = next((c for c in o.get("components", []) if c["type"] == "BoxCollider"), None)
        if o["name"].startswith("Building") and box:
            (x, y, z), (w, h, d) = o["position"], box["size"]
            roofs.append((x - w / 2, z - d / 2, x + w / 2, z + d / 2, y + h / 2))
    for level in (o for o in scene["objects"] if o["name"].startswith("Level")):
        for e in level.get("children", []):
            if e.get("template") in ("EnemyDrone",) and e["position"][1] > 0:
                x, _, z = e["position"]
                tops = [r[4] for r in roofs if r[0] + 1 < x < r[2] - 1 and r[1] + 1 < z < r[3] - 1]
                e["position"][1] = round(max(tops), 2) if tops else 0
