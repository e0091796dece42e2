"""A busier play scene for measuring how the simulation's cost grows with the world: every
mission's enemies, the street cars and the walkers, each copied `factor` times over the city.

The copies keep their originals' components and routes; only their places differ, so that each
doubling adds as much city life as the shipped scene has, spread over other streets instead of
piled onto the hero or queued behind one another.
"""
import copy

STREETS = [-100, -50, 0, 50, 100]   # the street centre lines of main_scene_city
# Where each copy of a mission's squad goes, in turn: shifted by whole blocks, so that whoever stood
# on a street stands on one again, and never onto the squad itself. The last mission's squad, the
# one the growth benchmark plays, stays on the walkable surface (160 m out from the centre).
SQUAD_SHIFTS = [(dx, dz) for dz in (0, -100, -200, -50, -150) for dx in (-50, -150, 50, -100, 0) if (dx, dz) != (0, 0)]
STEP = 6                            # metres between walkers' copies along a street
# Away from an intersection along each of its four streets, in turn, for a car's later copies.
OUT = [(0, 0), (20, 0), (0, 20), (-20, 0), (0, -20)]


def _spread(o, dx, dz, suffix):
    c = copy.deepcopy(o)
    c["name"] = f"{o['name']}{suffix}"
    x, y, z = c.get("position", [0, 0, 0])
    c["position"] = [x + dx, y, z + dz]
    return c


def _waypoint(name):
    """The intersection a waypoint path such as "Waypoints/WP_m50_100" names."""
    x, z = name.split("/")[-1].split("_")[1:]
    return [float(v.replace("m", "-")) for v in (x, z)]


def _car(car, j):
    """Copy j of a street car: at the next intersections of its own route, then further out along
    the streets that meet there, so that the copies spread over the city instead of queueing."""
    c = copy.deepcopy(car)
    c["name"] = f"{car['name']}x{j}"
    route = next(p for p in c["components"] if p["type"] == "Patrolligpoints")
    n = len(route["waypoints"])
    route["number"] = (route.get("number", 0) + j) % n
    x, z = _waypoint(route["waypoints"][route["number"]])
    dx, dz = OUT[(j // n) % len(OUT)]
    c["position"] = [x + 3 + dx, 0, z + dz]
    return c


def _along(j):
    """Copy j's shift along a street: alternately ahead and behind, further every second copy."""
    return STEP * ((j + 1) // 2) * (1 if j % 2 else -1)


def multiply(scene, factor):
    if factor <= 1:
        return
    objects = scene["objects"]
    for level in (o for o in objects if o["name"].startswith("Level")):
        enemies = [o for o in level.get("children", []) if o.get("template", "").startswith("Enemy")]
        for j in range(1, factor):
            dx, dz = SQUAD_SHIFTS[j - 1]
            level["children"] += [_spread(e, dx, dz, f"x{j}") for e in enemies]
    cars = [o for o in objects if o["name"].startswith("StreetCar")]
    walkers = [o for o in objects if o["name"].startswith("Walker")]
    for j in range(1, factor):
        objects += [_car(c, j) for c in cars] + [_spread(w, 0, _along(j), f"x{j}") for w in walkers]
