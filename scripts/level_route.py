"""The puzzle route of Level_A, from the bedroom key to the front door, for scripts/make-level
(which calls build() with itself as `L`, so the plan's pieces are shared): the inventory HUD, the
item layouts and the saved layout choice, the glass cabinet, the attic hatch and its ladder, the
gap and its board, the binoculars and the tap, the shed code and the basement keypad, the study
safe behind the pictures, the planter, the fuse box and the tool cage, the padlock and chain on
the front door, the escape, and the hint line's variations with a mark on every puzzle object.

Where things are (metres, see the room table at the top of Level_A.json):
  kitchen: drawer unit on the east wall, broom closet on the west wall, pantry and fridge door on
           the north wall; dining: sideboard on the west wall; ground bathroom: wall cabinet;
  living:  the glass cabinet in the south-west corner (the brick breaks its pane);
  corridor ceiling: the hatch (x -1.7..-0.5, z 1.8..3.1), the ladder under it once it drops;
  attic:   the gap (x -4.2..-3) with the board's place, the binoculars on the crate beyond it, the
           round window over the garden; the shed roof carries the keypad code on a sign that
           only the attic window looks down on;
  study:   four pictures on the east wall (the safe code), the safe on the west wall;
  basement: the keypad door at the top of its stairs, the fuse box, the tool cage;
  garden:  the winter garden's planter (the front key is buried there).
"""

import json
import os

STEPS = [  # the hint line's steps, in route order; "{}" is the layout's letter
    ("wardrobe", "H_Wardrobe"), ("bedroomKey", "H_Nightstand"), ("bedroomDoor", "H_BedroomDoor"),
    ("knife", "H_Knife_{}"), ("stick", "H_Stick_{}"), ("brick", "H_Brick_{}"),
    ("cabinet", "H_Cabinet"), ("whetstone", "H_Whetstone"), ("sharpen", "H_Sharpen"),
    ("hatch", "H_Hatch"), ("board", "H_Board_{}"), ("placeBoard", "H_PlaceBoard"),
    ("binoculars", "H_Binoculars"), ("wash", "H_Wash"), ("window", "H_Window"),
    ("safe", "H_Safe"), ("shovel", "H_Shovel"), ("dig", "H_Dig"), ("keypad", "H_Keypad"),
    ("fuse", "H_Fuse_{}"), ("fuseBox", "H_FuseBox"), ("cutters", "H_Cutters"),
    ("padlock", "H_Padlock"), ("chain", "H_Chain"), ("escape", "H_Escape")]
STEP = {name: i for i, (name, _) in enumerate(STEPS)}
LAYOUTS = ["A", "B", "C"]

CAMERA = "player/Player/Head/Main Camera"
CAMERA_FOV = 65          # the player template's
BINOCULAR_FOV = 9        # the view through the binoculars

Y = 3.0    # upper floor
HATCH_Y = 5.8             # the corridor ceiling's underside, where the hatch hangs
HATCH_X = -1.1            # the middle of the hatch (x -1.7..-0.5)
HATCH_NORTH = 3.1         # the hatch's north edge (its hinge); it is 1.3 m long
LADDER_Z = -0.18          # the ladder's foot (by the hatch's north edge), from the hinge
LADDER_TOP = 6.3          # where its volume ends: the climb ends with the feet a step above the attic floor
HATCH_LADDER_DOWN = Y - HATCH_Y          # the ladder deployed: its foot on the corridor floor
HATCH_LADDER_UP = HATCH_LADDER_DOWN + 3.3  # folded up into the attic
AY = 6.0   # attic floor
BY = -3.0  # basement floor


def build(L):
    guid, saved, box, mesh = L.guid, L.saved, L.box, L.mesh
    section, add = L.section, L.add
    WOOD, PAINT, BRASS = L.WOOD, L.PAINT, L.BRASS
    METAL = "materials/house/Metal"
    GLASS = "materials/Glass"

    def call(target, component, operation, arg=None):
        c = {"target": target, "component": component, "call": operation}
        if arg is not None:
            c["arg"] = arg
        return c

    def activate(target, on=True):
        return {"target": target, "call": "SetActive", "arg": on}

    def hint(step_name):
        """A HintMark for one route step (the same index in every variation)."""
        return {"type": "HintMark", "variations": [{"name": v, "idHint": STEP[step_name]} for v in LAYOUTS]}

    def mark(target):
        return call(target, "HintMark", "MarkHint")

    def events(**kw):
        return {k: v for k, v in kw.items() if v}

    # ---- items -------------------------------------------------------------------------------
    database = os.path.join(L.ROOT, "content", "resources", "Database")
    missing = []

    # Small items get a larger box to be looked at (and taken) by: a 4 cm key is hard to aim at.
    PICK_BOX = {"Key_Bedroom": [0.12, 0.06, 0.16], "Key_Front": [0.14, 0.06, 0.22], "Fuse": [0.09, 0.08, 0.14]}

    def item(oid, item_id, pos=(0, 0, 0), rot=None, kinematic=True, step=None, on_pick=()):
        """A copy of the item template `item_id` (resources/Database/<id>), named like the item.
        kinematic: held still where it lies (in drawers and on shelves); the brick falls and is
        thrown, so it keeps its body. step: the hint step its pick-up marks."""
        if not os.path.exists(os.path.join(database, item_id + ".json")):
            missing.append(item_id)
            return None
        comps = [
            {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": saved_object(oid)},
            L.interactable(oid),
            {"type": "Ferrowin.InventorySystem.Item", "usageCount": {"Guid": guid(oid + ".usageCount")}}]
        if kinematic:
            comps.append({"type": "Lantern.RigidBody", "isKinematic": True})
        if item_id in PICK_BOX:
            comps.append({"type": "Lantern.BoxCollider", "size": PICK_BOX[item_id]})
        picked = list(on_pick)
        if step:
            comps.append(hint(step))
            picked.append(mark(oid))
        if picked:
            comps.append({"type": "Ferrowin.Interactions.EventInteraction", "onOpenBeginEvent": picked})
        o = {"id": oid, "template": "resources/Database/" + item_id,
             "pos": list(pos), "components": comps}
        if rot:
            o["rot"] = list(rot)
        return o

    def kids(*objs):
        return [o for o in objs if o]

    # ---- clips of the route's movements --------------------------------------------------------
    clips = {
        "HatchOpen": ("The attic hatch drops open about its hinge and the folding ladder slides down.",
                      {"length": 1.2, "tracks": [
                          {"path": "Attic Hatch Hinge", "rotation": [[0, 0, 0, 0], [0.5, -70, 0, 0], [0.8, -96, 0, 0], [1.0, -92, 0, 0]]},
                          {"path": "Attic Ladder", "position": [[0, 0, HATCH_LADDER_UP, LADDER_Z], [0.5, 0, HATCH_LADDER_UP, LADDER_Z],
                                                                [1.2, 0, HATCH_LADDER_DOWN, LADDER_Z]]}]}),
        "BoardPlace": ("The board laid across the attic gap: it grows from nothing where it lies.",
                       {"length": 0.5, "tracks": [
                           {"path": "Place_Board", "scale": [[0, 0.001, 0.001, 0.001], [0.5, 1, 1, 1]]}]}),
        "SoilDig": ("The planter's soil dug out: it sinks and the key buried in it shows.",
                    {"length": 0.8, "tracks": [{"path": "", "position": [[0, 0, 0, 0], [0.8, 0, -0.16, 0]]}]}),
        "PadlockOpen": ("The padlock opened: it drops off the door.",
                        {"length": 0.6, "tracks": [{"path": "", "position": [[0, 0, 0, 0], [0.6, 0, -0.95, 0.12]]},
                                                   {"path": "", "rotation": [[0, 0, 0, 0], [0.6, 0, 0, 80]]}]}),
        "ChainFall": ("The chain cut: it slides down the door to the floor.",
                      {"length": 0.7, "tracks": [{"path": "", "position": [[0, 0, 0, 0], [0.7, 0, -1.0, 0.1]]},
                                                 {"path": "", "rotation": [[0, 0, 0, 0], [0.7, 0, 0, 60]]}]}),
        "HingeOpenBack": ("A hinged door swinging open by 100 degrees the other way about its hinge.",
                          {"length": 1.0, "tracks": [{"path": "", "rotation": [[0, 0, 0, 0], [0.3, 0, -40, 0], [1.0, 0, -100, 0]]}]}),
        "HingeOpenBackSquare": ("A hinged door swinging the other way about its hinge until it lies along the wall beside it.",
                                {"length": 1.0, "tracks": [{"path": "", "rotation": [[0, 0, 0, 0], [0.3, 0, -36, 0], [1.0, 0, -88, 0]]}]}),
        "HingePairOpen": ("A pair of doors swinging open by 100 degrees each about its own hinge, at either side.",
                          {"length": 1.0, "tracks": [
                              {"path": "Left Hinge", "rotation": [[0, 0, 0, 0], [0.3, 0, 40, 0], [1.0, 0, 100, 0]]},
                              {"path": "Right Hinge", "rotation": [[0, 0, 0, 0], [0.3, 0, -40, 0], [1.0, 0, -100, 0]]}]}),
        "HingePairRattle": ("A locked pair of doors tried: both give two degrees twice and fall back.",
                            {"length": 0.4, "tracks": [
                                {"path": "Left Hinge", "rotation": [[0, 0, 0, 0], [0.1, 0, 2, 0], [0.2, 0, 0, 0],
                                                                    [0.3, 0, 2, 0], [0.4, 0, 0, 0]]},
                                {"path": "Right Hinge", "rotation": [[0, 0, 0, 0], [0.1, 0, -2, 0], [0.2, 0, 0, 0],
                                                                     [0.3, 0, -2, 0], [0.4, 0, 0, 0]]}]}),
        "TapTurn": ("The tap handle turned a quarter round.",
                    {"length": 0.3, "tracks": [{"path": "", "rotation": [[0, 0, 0, 0], [0.3, 0, 90, 0]]}]}),
        "KeypadPress": ("A keypad pressed: it gives a little and comes back (its panel opens on the screen).",
                        {"length": 0.15, "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.07, 0.94, 0.94, 0.8],
                                                                           [0.15, 1, 1, 1]]}]}),
    }
    clip_dir = os.path.join(L.ROOT, "content", "anim", "route")
    os.makedirs(clip_dir, exist_ok=True)
    for name, (comment, clip) in clips.items():
        with open(os.path.join(clip_dir, name + ".json"), "w") as f:
            f.write("// " + comment + " Made by scripts/level_route.py.\n" + json.dumps(clip) + "\n")

    def animation(*names):
        return {"type": "Lantern.Animation", "clip": "anim/route/" + names[0],
                "clips": ["anim/route/" + n for n in names]}

    def mount(name, pos, o):
        """A still parent for an object whose clip moves it from its own local origin."""
        return {"name": name, "pos": pos, "children": [o]}

    def animated(oid, name, pos, size, anim_target, clip, lock=None, messages=None, ev=None,
                 sounds=("creak", "thud"), renderer=None, collider=True, trigger=False, extra=(), children=(),
                 rot=None, layer=None, tag=None):
        """An interactable whose open movement is `clip` (on `anim_target`'s Animation)."""
        fields = dict(lock or {})
        if fields.get("_lockedAtStart") and fields.get("_itemIdRequiredToUnlock"):
            fields.setdefault("_openAfterUnlocking", True)
        comps = []
        if collider:
            c = {"type": "Lantern.BoxCollider", "size": size}
            if trigger:
                c["isTrigger"] = True
            comps.append(c)
        comps.append(L.interactable(oid, **fields))
        comps += L.reactions(oid, anim_target, clip, sounds=sounds, renderer=renderer, messages=messages,
                             events=ev, locked_sound=bool(fields.get("_lockedAtStart")))
        comps += list(extra)
        o = {"id": oid, "name": name, "pos": pos, "components": comps, "children": list(children)}
        if rot:
            o["rot"] = rot
        if layer:
            o["layer"] = layer
        if tag:
            o["tag"] = tag
        return o

    # ============================================================================================
    section("the inventory (templates/inventory/InventoryUI) and the binoculars' view")
    full = {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    # The view through the binoculars: a dark mask with two round eyepieces; while they are
    # dirty the view is blurred and smeared. E, Space or the right mouse button put them down.
    binocular_view = {"id": "binocularView", "name": "Binocular View", "layer": "UI", "active": False, "components": [
        dict(full), {"type": "CloseBinoculars", "onCloseEvent": [
            activate("binocularView", False), call(CAMERA, "Lantern.Camera", "SetFieldOfView", CAMERA_FOV)]}],
        # (the close button is added below)
        "children": [
            {"id": "binocularDirt", "name": "Binocular Dirt", "layer": "UI", "components": [
                dict(full), {"type": "Lantern.Image", "color": [0.75, 0.68, 0.55, 1], "raycastTarget": False},
                {"type": "Lantern.GraphicMaterial", "material": "materials/BinocularBlur"},
                {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": saved_object("binocularDirt")}],
             "children": [{"name": "Smears", "layer": "UI", "components": [
                 dict(full), {"type": "Lantern.Image", "sprite": "textures/ui/binocular_dirt.png",
                              "raycastTarget": False}]}]},
            {"id": "binocularLens", "name": "Binocular Lens", "layer": "UI", "active": False, "components": [
                dict(full), {"type": "Ferrowin.SavingSystem.SaveableObject",
                             "saveableParameters": saved_object("binocularLens", active=False)}]},
            {"name": "Binocular Mask", "layer": "UI", "components": [
                dict(full), {"type": "Lantern.Image", "sprite": "textures/ui/binocular_mask.png",
                             "raycastTarget": False}]}]}
    raise_binoculars = [activate("binocularView"), call(CAMERA, "Lantern.Camera", "SetFieldOfView", BINOCULAR_FOV)]
    lower_binoculars = [activate("binocularView", False), call(CAMERA, "Lantern.Camera", "SetFieldOfView", CAMERA_FOV)]

    def screen_button(oid, name, anchor, pos, text, calls, active=True):
        return {"id": oid, "name": name, "layer": "UI", "active": active, "components": [
            {"type": "Lantern.RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
             "sizeDelta": [220, 80]},
            {"type": "Lantern.Image", "color": [0.15, 0.15, 0.17, 0.8]},
            {"type": "Lantern.Button", "onClick": calls}], "children": [
            {"name": "Label", "layer": "UI", "components": [
                {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Lantern.StyledText", "text": text, "fontSize": 30, "alignment": "MiddleCenter"}]}]}
    # Touch (or a click): a button beside the bar raises the selected binoculars, one on the
    # view puts them down.
    binocular_view["children"].append(screen_button("binocularClose", "Binocular Close Button", [1, 1], [-150, -70],
                                                    "Level_PutDown", lower_binoculars))
    add({"id": "binocularCanvas", "name": "Binocular Canvas", "layer": "UI", "components": [
        {"type": "Lantern.RectTransform"},
        {"type": "Lantern.Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortingOrder": 1},
        {"type": "Translator"}],
        "children": [binocular_view,
                     screen_button("binocularButton", "Binoculars Button", [1, 0], [-150, 70], "Level_Look",
                                   raise_binoculars, active=False)]})
    # F with the binoculars selected raises them to the eyes (the button shows while they are
    # the selected item).
    binocular_rows = [{"nameItem": "Binoculars", "buttonMobile": "binocularButton", "OnUse": raise_binoculars}]
    add({"id": "inventory", "template": "templates/inventory/InventoryUI", "components": [
        {"type": "Ferrowin.InventorySystem.Inventory", "itemThrowRoot": CAMERA + "/ThrowRoot",
         "_savedItems": saved("inventory.savedItems"),
         "combineSharpKnife": [mark("hintSharpen")], "combineShovel": [mark("hintShovel")]},
        {"type": "Ferrowin.InventorySystem.InventoryUI", "input": "player/Player",
         "_selectedItem": saved("inventory.selectedItem")},
        {"type": "Ferrowin.InventorySystem.DynamicButton", "dynamicButton": binocular_rows}],
        "children": [
            # The two combinations mark their steps (the inventory raises their events).
            {"id": "hintSharpen", "name": "Sharpen Hint", "components": [hint("sharpen")]},
            {"id": "hintShovel", "name": "Shovel Hint", "components": [hint("shovel")]}]})

    # ============================================================================================
    section("bedroom items: the key in the nightstand drawer (the drawer is in the bedroom section)")
    L.obj("nightstandDrawer")["children"].extend(kids(
        item("keyBedroom", "Key_Bedroom", (0, -0.035, 0.03), rot=(0, 80, 0), step="bedroomKey")))
    for oid, step, kind in (("wardrobeDoor", "wardrobe", "onOpenBeginEvent"),
                            ("bedroomDoor", "bedroomDoor", "onUnlockEvent")):
        o = L.obj(oid)
        o["components"].append(hint(step))
        ev = next((c for c in o["components"] if c["type"] == "Ferrowin.Interactions.EventInteraction"), None)
        if ev is None:
            ev = {"type": "Ferrowin.Interactions.EventInteraction"}
            o["components"].append(ev)
        ev.setdefault(kind, []).append(mark(oid))

    # ============================================================================================
    section("kitchen: the drawer unit, the broom closet, the pantry and the fridge door")
    add({"id": "kitchenUnit", "name": "Kitchen Drawer Unit", "pos": [7.6, 0, -4.5], "children": [
        box("Body", [0, 0.33, 0], [0.56, 0.66, 0.8], WOOD, collide=True),
        box("Rail", [0, 0.89, 0], [0.56, 0.02, 0.8], WOOD),
        box("Side North", [0, 0.78, 0.39], [0.56, 0.22, 0.02], WOOD, collide=True),
        box("Side South", [0, 0.78, -0.39], [0.56, 0.22, 0.02], WOOD, collide=True),
        L.drawer("kitchenDrawer", "Kitchen Drawer", [-0.02, 0.78, 0], 90, size=(0.74, 0.2, 0.5))]})
    # The broom closet against the east wall between the counters and the fridge, out of the way
    # from the hall to the back hall; its pair of doors faces the room (-x) and swings open to
    # either side, out of the way of one reaching in.
    add({"id": "broomCloset", "name": "Broom Closet", "pos": [7.55, 0, -1.9], "children": [
        box("Back", [0.3, 1.0, 0], [0.04, 2.0, 0.9], WOOD, collide=True),
        box("Side North", [0, 1.0, 0.43], [0.64, 2.0, 0.04], WOOD, collide=True),
        box("Side South", [0, 1.0, -0.43], [0.64, 2.0, 0.04], WOOD, collide=True),
        box("Top", [0, 2.02, 0], [0.64, 0.04, 0.9], WOOD, collide=True),
        box("Broom", [0.18, 0.75, -0.25], [0.04, 1.5, 0.04], WOOD, rot=[0, 0, -6]),
        box("Bucket", [0.12, 0.15, 0.2], [0.28, 0.3, 0.28], METAL),
        L.door("broomDoor", "Broom Closet Door", [-0.32, 0.02, 0.43], 90, width=0.86, height=1.96,
               material=WOOD, thick=0.04, pair=True)]})
    # The pantry: a tall cupboard against the north wall with shelves, its pair of doors facing -z
    # (one 1.36 m door swept 1.4 m into the kitchen over one standing in front of it).
    shelves = [box(f"Shelf {i + 1}", [0, y, 0], [1.36, 0.03, 0.5], WOOD, collide=True)
               for i, y in enumerate((0.45, 1.0, 1.55))]
    add({"id": "pantry", "name": "Pantry", "pos": [6.15, 0, -0.37], "children": [
        box("Back", [0, 1.05, 0.27], [1.44, 2.1, 0.04], WOOD, collide=True),
        box("Side West", [-0.7, 1.05, 0], [0.04, 2.1, 0.56], WOOD, collide=True),
        box("Side East", [0.7, 1.05, 0], [0.04, 2.1, 0.56], WOOD, collide=True),
        box("Top", [0, 2.12, 0], [1.44, 0.04, 0.56], WOOD, collide=True),
        box("Jar 1", [0.4, 1.1, 0.1], [0.12, 0.16, 0.12], GLASS),
        box("Jar 2", [0.55, 1.1, 0.1], [0.12, 0.12, 0.12], GLASS),
        box("Sack", [0.45, 0.16, 0.05], [0.35, 0.3, 0.3], "materials/BookCover"),
        *shelves,
        L.door("pantryDoor", "Pantry Door", [-0.68, 0.02, -0.29], 0, width=1.36, height=2.06,
               material=WOOD, thick=0.04, pair=True)]})
    # The fridge's door (the body is the house's): open side toward -x, hinged at its north end.
    add(L.door("fridgeDoor", "Fridge Door", [7.18, 0.02, -0.12], 90, width=0.86, height=1.82,
               material="materials/house/Linen", thick=0.06))

    # ============================================================================================
    section("dining room: the sideboard; ground bathroom: the wall cabinet")
    add({"id": "sideboard", "name": "Sideboard", "pos": [-7.6, 0, 3.0], "children": [
        box("Body", [0.0, 0.3, 0], [0.5, 0.6, 1.6], WOOD, collide=True),
        box("Top", [0.0, 0.84, 0], [0.54, 0.03, 1.64], WOOD, collide=True),
        box("Side North", [0.0, 0.72, 0.78], [0.5, 0.21, 0.04], WOOD, collide=True),
        box("Side South", [0.0, 0.72, -0.78], [0.5, 0.21, 0.04], WOOD, collide=True),
        box("Vase", [0.05, 1.0, 0.5], [0.14, 0.3, 0.14], "materials/BlueGlaze"),
        L.drawer("sideboardDrawer", "Sideboard Drawer", [0.02, 0.715, 0], -90, size=(1.5, 0.2, 0.46))]})
    add({"id": "bathCabinet", "name": "Bathroom Cabinet", "pos": [7.7, 1.0, 4.8], "children": [
        box("Back", [0.15, 0.35, 0], [0.03, 0.7, 0.8], WOOD, collide=True),
        box("Side North", [0, 0.35, 0.39], [0.33, 0.7, 0.02], WOOD, collide=True),
        box("Side South", [0, 0.35, -0.39], [0.33, 0.7, 0.02], WOOD, collide=True),
        box("Top", [0, 0.71, 0], [0.33, 0.02, 0.8], WOOD, collide=True),
        box("Bottom", [0, 0.0, 0], [0.33, 0.02, 0.8], WOOD, collide=True),
        box("Shelf", [0, 0.36, 0], [0.3, 0.02, 0.76], WOOD, collide=True),
        box("Soap", [0.05, 0.41, 0.25], [0.1, 0.06, 0.06], "materials/GreenGlaze"),
        L.door("bathCabinetDoor", "Bathroom Cabinet Door", [-0.17, 0.0, 0.4], 90, width=0.8, height=0.72,
               material="materials/house/Linen", thick=0.03, handle=False, pair=True)]})

    # ============================================================================================
    section("living room: the glass cabinet (the brick breaks its pane) with the whetstone")
    shards = []
    for i, (x, y, rz, w, h) in enumerate(((-0.3, 0.3, 12, 0.3, 0.25), (0.25, 0.28, -20, 0.35, 0.22),
                                          (-0.25, -0.05, 35, 0.28, 0.3), (0.2, -0.1, -5, 0.4, 0.28),
                                          (-0.1, -0.35, 50, 0.3, 0.2), (0.3, -0.33, -40, 0.25, 0.24))):
        shards.append({"name": f"Shard {i + 1}", "pos": [x, y, 0], "rot": [0, 0, rz], "components": [
            mesh("Box", GLASS, castShadows=False), {"type": "Lantern.BoxCollider", "size": [w, h, 0.02]},
            {"type": "Lantern.RigidBody", "mass": 0.2, "isKinematic": True}], "scale": [w, h, 0.02]})
    add({"id": "glassCabinet", "name": "Glass Cabinet", "pos": [-7.3, 0, -5.6], "children": kids(
        box("Base", [0, 0.35, 0], [1.1, 0.7, 0.5], WOOD, collide=True),
        box("Case Back", [0, 1.2, -0.23], [1.1, 1.0, 0.04], WOOD, collide=True),
        box("Case Left", [-0.53, 1.2, 0], [0.04, 1.0, 0.5], WOOD, collide=True),
        box("Case Right", [0.53, 1.2, 0], [0.04, 1.0, 0.5], WOOD, collide=True),
        box("Case Top", [0, 1.72, 0], [1.1, 0.04, 0.5], WOOD, collide=True),
        box("Plate", [0.3, 0.95, -0.12], [0.3, 0.3, 0.02], "materials/BlueGlaze"),
        {"id": "cabinetPane", "name": "Glass Cabinet Pane", "pos": [0, 1.2, 0.24], "scale": [1.02, 0.98, 0.02],
         "components": [
             mesh("Box", GLASS, castShadows=False), {"type": "Lantern.BoxCollider"},
             {"type": "Ferrowin.Interactions.BreakableInteraction", "m_PiecesRoots": ["cabinetShards"],
              "m_BreakThreshold": 1.5, "m_HidePiecesTimer": 6, "m_Broken": saved("cabinetPane.broken", IsSave=True)},
             # Something heavy hitting the pane marks the step (the pane breaks in the same hit).
             {"type": "EventCollision", "forceCollision": 2, "onCollisionEvent": [mark("cabinetPane")]},
             hint("cabinet"),
             {"type": "Lantern.AudioSource", "spatialBlend": 1, "outputGroup": "Effects"}]},
        {"id": "cabinetShards", "name": "Glass Cabinet Shards", "pos": [0, 1.2, 0.24], "active": False,
         "children": shards},
        item("whetstone", "Whetstone", (-0.15, 0.72, 0.02), rot=(0, 20, 0), step="whetstone"))})

    # ============================================================================================
    section("the item layouts: where the knife, the stick, the brick, the board and the fuse lie")
    # Each placement is a holder object (the item inside it): RandomSpawnItems switches and
    # destroys holders, so an item that was picked up, thrown or used keeps its own saved state.
    UP = [90, 0, 0]   # an item standing on its end (items lie along their z)
    PLACES = {
        # item: (layout A, layout B, layout C), each (parent or None, local position, rotation)
        "Knife": (("kitchenDrawer", [0.1, -0.065, 0.02], [0, 70, 0]),
                  ("sideboardDrawer", [-0.3, -0.065, 0.0], [0, 100, 0]),
                  ("bathCabinet", [0.02, 0.387, -0.15], None)),
        # (near the closet's door: the nearest floor to it is then the kitchen's, not the yard's
        # behind the wall)
        "Stick": (("broomCloset", [-0.15, 0.47, 0.1], UP),
                  (None, [-7.65, 0.47, -1.4], UP),
                  (None, [-7.7, 0.47, 5.7], UP)),
        "Brick": ((None, [3.2, 0.08, 7.0], [0, 25, 0]),
                  (None, [-6.6, Y + 0.08, -4.72], [0, 80, 0]),  # just in under the bed's open side
                  (None, [3.0, 0.08, 12.9], [0, -15, 0])),
        # (layout B: against the wall on the wardrobe's east side; in the corner on its west side
        # the open wardrobe door, a hand's breadth from the bed's end, shut the way to it)
        "Board": (("spareEast", [0, 0.66, 0], UP),
                  (None, [-4.75, Y + 0.66, -1.2], UP),
                  ("pantry", [0, 0.035, -0.05], [0, 90, 0])),
        "Fuse": (("pantry", [0.1, 1.04, -0.05], [0, 30, 0]),
                 ("bathCabinet", [0.0, 0.392, 0.15], [0, 90, 0]),
                 (None, [-7.2, Y + 0.625, 5.2], [0, 15, 0])),
    }
    step_of = {"Knife": "knife", "Stick": "stick", "Brick": "brick", "Board": "board", "Fuse": "fuse"}
    # A corner of the east spare room for the board of layout A.
    add({"id": "spareEast", "name": "East Spare Room Corner", "pos": [7.6, Y, 0.6]})
    holders = {v: [] for v in LAYOUTS}
    for item_id, places in PLACES.items():
        for v, (parent, pos, rot) in zip(LAYOUTS, places):
            hid = f"place{item_id}{v}"
            oid = f"{item_id[0].lower()}{item_id[1:]}{v}"
            it = item(oid, item_id, kinematic=item_id != "Brick", step=step_of[item_id])
            if it is None:
                continue
            h = {"id": hid, "name": f"{item_id} Place {v}", "pos": pos, "children": [it]}
            if rot:
                h["rot"] = rot
            holders[v].append(hid)
            if parent:
                L.obj(parent).setdefault("children", []).append(h)
            else:
                add(h)
    add({"id": "layouts", "name": "Layouts", "components": [
        {"type": "RandomSpawnItems", "scriptHintManager": "menu",
         "Variations": [{"name": v, "Items": holders[v]} for v in LAYOUTS]},
        {"type": "SavedLayout", "spawnItems": "layouts", "layout": saved("layouts.layout"),
         "doneSteps": saved("layouts.doneSteps")}]})

    # ============================================================================================
    section("corridor ceiling: the attic hatch, tied with rope (the sharp knife cuts it), and its ladder")
    rungs = [box(f"Rung {i + 1}", [0, 0.3 + 0.3 * i, 0], [0.5, 0.04, 0.05], WOOD) for i in range(12)]
    # The ladder's origin is its foot; deployed, it stands on the corridor floor by the hatch's
    # north edge, in front of the leaf hanging there, and is climbed facing north from the
    # corridor's south. Its trigger fills the column under the hatch up to just above the attic
    # floor: the climb ends with the feet there, and forward carries the climber off the top onto
    # the attic floor north of the hatch.
    ladder_height = round(LADDER_TOP - Y, 3)
    ladder = {"id": "atticLadder", "name": "Attic Ladder", "tag": "Ladder", "layer": "Trigger",
              "pos": [0, HATCH_LADDER_DOWN, LADDER_Z], "components": [
                  {"type": "Lantern.BoxCollider", "isTrigger": True, "size": [1.2, ladder_height, 1.3],
                   "center": [0, round(ladder_height / 2, 3), round(-0.65 - LADDER_Z, 3)]}],
              "children": [
                  # A board behind the rungs up to the attic floor: walking into the ladder keeps
                  # the climber in the hatch's column until his feet clear the floor.
                  {"name": "Ladder Back", "pos": [0, 1.5, 0.13], "components": [
                      {"type": "Lantern.BoxCollider", "size": [1.2, 3.0, 0.06]}]},
                  box("Rail West", [-0.27, 1.8, 0], [0.05, 3.6, 0.07], WOOD),
                  box("Rail East", [0.27, 1.8, 0], [0.05, 3.6, 0.07], WOOD)] + rungs}
    # The leaf is hinged at the hatch's north edge: opened, it hangs down behind the ladder, out
    # of the way of one coming to the ladder along the corridor (hinged at the south edge it hung
    # at head height in front of the ladder). The rope is tied at its free, south edge.
    hatch_leaf = animated(
        "atticHatch", "Attic Hatch", [0, 0.03, -0.65], [1.2, 0.05, 1.3], "atticHatchFrame", "HatchOpen",
        lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "SharpKnife", "_openOnce": True},
        messages=[("", "Level_Rope"), ("Knife", "Level_KnifeBlunt")],
        ev=events(onUnlockEvent=[mark("atticHatch"), call("host", "AILogic", "AddWayPoint", "Attic")]),
        renderer="atticHatchPanel", extra=[hint("hatch")], children=[
            box("Panel", [0, 0, 0], [1.2, 0.05, 1.3], WOOD, oid="atticHatchPanel"),
            box("Rope", [0, -0.09, -0.55], [0.03, 0.16, 0.03], "materials/house/Linen"),
            box("Rope Knot", [0, -0.17, -0.55], [0.08, 0.05, 0.08], "materials/house/Linen"),
            {"name": "Ring", "pos": [0, -0.05, -0.55], "scale": [0.08, 0.03, 0.08], "components": [mesh("Sphere", BRASS)]}])
    # The frame sits at the hatch's hinge (its north edge, on the ceiling's underside).
    add({"id": "atticHatchFrame", "name": "Attic Hatch Frame", "pos": [HATCH_X, HATCH_Y, HATCH_NORTH], "components": [
        animation("HatchOpen")], "children": [
        {"id": "atticHatchHinge", "name": "Attic Hatch Hinge", "children": [hatch_leaf]}, ladder]})

    # ============================================================================================
    section("attic: the gap and the board's place, the binoculars on the crate, the window")
    add({"id": "atticGapFrame", "name": "Attic Gap", "pos": [-3.6, AY, 0], "components": [
        animation("BoardPlace"), {"type": "BoardPlaceEnable"}], "children": [
        animated("atticGap", "Attic Gap Edge", [0, -0.1, 0], [1.2, 0.2, 1.6], "atticGapFrame", "BoardPlace",
                 lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "Board", "_openOnce": True},
                 messages=[("", "Level_Gap")], trigger=True, sounds=("thud", "thud"),
                 ev=events(onUnlockEvent=[mark("atticGap"), call("atticGapFrame", "BoardPlaceEnable", "PlaceBoardEnable"),
                                          activate("atticBoardLink")]),
                 extra=[hint("placeBoard")]),
        {"id": "placeBoard", "name": "Place_Board", "pos": [0, 0.13, 0], "children": [
            # Wide enough to walk across without stepping off (the capsule is 0.8 m wide).
            {"name": "Laid Board", "scale": [1.8, 0.05, 0.7], "components": [
                mesh("Box", "materials/Wood"), {"type": "Lantern.BoxCollider"}]}]}]})
    # The laid board is a way across the gap for paths on the navigation mesh (baked before it
    # lies there): a link from edge to edge along it, open once the board is laid (kept in the save).
    add({"id": "atticBoardLink", "name": "Attic Board Link", "pos": [-3.6, AY, 0], "active": False, "components": [
        {"type": "Lantern.NavMeshLink", "startPoint": [1.05, 0, 0], "endPoint": [-1.05, 0, 0], "radius": 0.3,
         "speed": 0},
        {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": saved_object("atticBoardLink", active=False)}]})
    add({"id": "atticCrateTop", "name": "Attic Crate Top", "pos": [-5.15, AY + 0.6, 2.65], "children": kids(
        item("binoculars", "Binoculars", (0, 0.03, 0), rot=(0, 30, 0), step="binoculars"))})
    # Looking at the shed sign through clean binoculars from the round window marks the step:
    # a look check like the tap's (its water always on), with the clean lens as the binoculars.
    # The look checks' volumes are on layer Trigger, which the interaction ray passes through (on
    # Default the sink's stood in front of the tap for a player coming from the door).
    add({"id": "atticWindowView", "name": "Attic Window View", "layer": "Trigger", "pos": [3.9, 7.6, 4.1], "components": [
        {"type": "Lantern.BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.2]},
        {"type": "WashBinoculars", "mainCamera": CAMERA, "target": "shedSign", "binoculars": "binocularLens",
         "OnClean": [mark("atticWindowView")]},
        {"type": "EventStart", "onStartEvent": [call("atticWindowView", "WashBinoculars", "Water", True)]},
        hint("window")]})

    # ============================================================================================
    section("upper bathroom: the tap; the binoculars held under it come out clean")
    add({"id": "sinkTap", "name": "Sink Tap", "pos": [5.78, Y + 0.99, -4.0], "children": [
        box("Tap Pipe", [0, 0.1, 0], [0.05, 0.2, 0.05], "materials/house/Metal"),
        box("Spout", [-0.1, 0.19, 0], [0.2, 0.04, 0.04], "materials/house/Metal"),
        animated("tap", "Tap", [0, 0.22, 0.0], [0.18, 0.08, 0.18], "tap", "TapTurn", sounds=("switch", "switch"),
                 ev=events(onOpenBeginEvent=[activate("tapWater"), call("sinkWash", "WashBinoculars", "Water", True)],
                           onCloseBeginEvent=[activate("tapWater", False), call("sinkWash", "WashBinoculars", "Water", False)]),
                 extra=[animation("TapTurn")],
                 children=[box("Handle", [0, 0.02, 0], [0.16, 0.04, 0.04], BRASS, oid="tapHandle")],
                 renderer="tapHandle"),
        {"id": "tapWater", "name": "Tap Water", "tag": "Tap", "pos": [-0.18, 0.05, 0], "active": False,
         "scale": [0.025, 0.24, 0.025], "components": [
             mesh("Box", "materials/Water", castShadows=False),
             {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": saved_object("tapWater", active=False)}]}]})
    add({"id": "sinkWash", "name": "Sink Wash", "layer": "Trigger", "pos": [5.25, Y + 1.55, -4.0], "components": [
        {"type": "Lantern.BoxCollider", "isTrigger": True, "size": [1.4, 1.3, 1.0]},
        # The tap's own state is saved (Interactable); the water's with it.
        {"type": "WashBinoculars", "mainCamera": CAMERA, "target": "sinkDrain", "binoculars": "binocularView",
         "OnClean": [activate("binocularDirt", False), activate("binocularLens"), mark("sinkWash")],
         "savedWater": saved("sinkWash.water", IsSave=True)},
        hint("wash")]})
    add({"id": "sinkDrain", "name": "Sink Drain", "pos": [5.6, Y + 0.84, -4.0], "scale": [0.06, 0.01, 0.06],
         "components": [mesh("Sphere", "materials/house/Metal")]})

    # ============================================================================================
    section("the shed's roof: the basement code on a sign that faces the attic window")
    digits = "textures/digits/digits.png"
    sprite_digits = [{"id": f"shedDigit{i}", "name": f"Shed Digit {i + 1}", "pos": [-0.15 + 0.1 * i, 0, -0.012],
                      "components": [{"type": "Lantern.SpriteRenderer", "pixelsPerUnit": 260}]} for i in range(4)]
    add({"id": "shedSign", "name": "Shed Code Sign", "pos": [5.25, 2.55, 14.6], "rot": [25, 7, 0], "components": [
        {"type": "GenerateSpriteCode", "spriteArray": [{"texture": digits, "rect": [16 * d, 0, 16, 24]} for d in range(10)],
         "renderArray": [f"shedDigit{i}" for i in range(4)]},
        {"type": "SavedSpriteCode", "spriteCode": "shedSign", "code": saved("shedSign.code")}],
        "children": [box("Sign Board", [0, 0, 0.01], [0.5, 0.16, 0.015], "materials/house/Plaster")] + sprite_digits})

    # ============================================================================================
    section("the keypads: the basement door's and the safe's, each a panel on the screen")

    def keypad_panel(prefix, lock, title):
        """The on-screen keypad of CodeLock `lock`: its display, 1-9, Del, OK and Close, all
        named "<prefix> Keypad ..." (the autoplay run clicks them by name)."""
        kid = lock + "Panel"
        keys = []

        def key(text, pos, calls, width=84):
            label = text.replace("Keypad_", "")
            keys.append({"name": f"{prefix} Keypad {label}", "layer": "UI", "components": [
                {"type": "Lantern.RectTransform", "anchoredPosition": pos, "sizeDelta": [width, 84]},
                {"type": "Lantern.Image", "color": [0.82, 0.8, 0.72, 1]},
                {"type": "Lantern.Button", "onClick": calls}], "children": [
                {"name": "Label", "layer": "UI", "components": [
                    {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Lantern.Text", "text": text, "fontSize": 34, "alignment": "MiddleCenter",
                     "color": [0.1, 0.1, 0.1, 1]}]}]})
        for d in range(1, 10):
            col, row = (d - 1) % 3, (d - 1) // 3
            key(str(d), [-100 + 100 * col, 110 - 100 * row], [call(lock, "CodeLock", "AddNumberToPassword", str(d))])
        key("Keypad_Del", [-100, -190], [call(lock, "CodeLock", "DeleteLastNumber")])
        key("Keypad_OK", [100, -190], [call(lock, "CodeLock", "CheckPassword")])
        key("Keypad_Close", [0, -290], [call(lock + "Button", "Ferrowin.Interactions.Interactable", "ForceClose")], width=284)
        display_text = {"id": lock + "Text", "name": f"{prefix} Keypad Entry", "layer": "UI", "components": [
            {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Lantern.Text", "text": "", "fontSize": 48, "alignment": "MiddleCenter", "color": [0.3, 1, 0.5, 1]}]}
        display = {"id": lock + "Display", "name": f"{prefix} Keypad Display", "layer": "UI", "components": [
            {"type": "Lantern.RectTransform", "anchoredPosition": [0, 215], "sizeDelta": [300, 80]},
            {"type": "Lantern.Image", "color": [0.05, 0.08, 0.06, 1]},
            {"type": "Lantern.InputField", "textComponent": lock + "Text", "readOnly": True, "characterLimit": 4}],
            "children": [display_text]}
        return {"id": kid, "name": f"{prefix} Keypad Panel", "layer": "UI", "active": False, "components": [
            {"type": "Lantern.RectTransform", "sizeDelta": [380, 720]},
            {"type": "Lantern.Image", "color": [0.12, 0.12, 0.14, 0.92]}], "children": [
            {"name": "Title", "layer": "UI", "components": [
                {"type": "Lantern.RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [360, 50]},
                {"type": "Lantern.StyledText", "text": title, "fontSize": 30, "alignment": "MiddleCenter"}]},
            display] + keys}

    add({"id": "keypadCanvas", "name": "Keypad Canvas", "layer": "UI", "components": [
        {"type": "Lantern.RectTransform"},
        {"type": "Lantern.Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortingOrder": 6},
        {"type": "Translator"}], "children": [
        keypad_panel("Basement", "basementLock", "Level_KeypadTitle"),
        keypad_panel("Safe", "safeLock", "Level_SafeTitle")]})

    # While a keypad's panel shows, the cursor is free, the view holds still and picking rests
    # (a click on a key is the use button too: it would use the keypad again and close it).
    picking = lambda on: call("picking", "Ferrowin.Interactions.InteractionRaycaster", "SetEnabled", on)

    def panel_open(lock):
        return [activate(lock + "Panel"), picking(False),
                call("player/Cursor", "Ferrowin.PlayerControls.FP_CursorController", "SetEnabled", False),
                call("player/Player", "Ferrowin.PlayerControls.FP_CameraLook", "SetEnabled", False),
                call("menu", "ManagerMenu", "EnableCursor")]

    def panel_close(lock):
        return [activate(lock + "Panel", False), picking(True),
                call("player/Player", "Ferrowin.PlayerControls.FP_CameraLook", "SetEnabled", True),
                call("player/Cursor", "Ferrowin.PlayerControls.FP_CursorController", "SetEnabled", True),
                call("menu", "ManagerMenu", "DisableCursor")]

    def keypad(lock, name, pos, rot, code_from, on_correct, step):
        """The keypad box on a wall (using it opens its panel) and its CodeLock; a correct code
        opens the latch `lock`Latch that the door's lock condition waits for."""
        add({"id": lock + "Latch", "name": name + " Latch", "components": [L.interactable(lock + "Latch")]})
        add({"id": lock, "name": name + " Lock", "components": [
            {"type": "CodeLock", "passwordField": lock + "Display", "GenerateCode": code_from,
             "OnCorrectPassword": [call(lock + "Latch", "Ferrowin.Interactions.Interactable", "ForceOpen"),
                                   call(lock + "Button", "Ferrowin.Interactions.Interactable", "ForceClose"),
                                   mark(lock + "Button")] + on_correct}]})
        add(animated(lock + "Button", name, pos, [0.2, 0.28, 0.06], lock + "Button", "KeypadPress",
                     sounds=("switch", "switch"), rot=rot,
                     ev=events(onOpenBeginEvent=panel_open(lock), onCloseBeginEvent=panel_close(lock)),
                     extra=[animation("KeypadPress"), hint(step)], renderer=lock + "Face",
                     children=[box("Face", [0, 0, 0], [0.2, 0.28, 0.05], "materials/house/Metal", oid=lock + "Face"),
                               box("Keys", [0, -0.02, -0.03], [0.14, 0.16, 0.01], "materials/house/Screen")]))

    # ============================================================================================
    section("basement door: the keypad's latch opens it (the code is on the shed)")
    keypad("basementLock", "Basement Keypad", [-0.7, 1.35, -4.5], [0, -90, 0], "shedSign",
           [call("host", "AILogic", "AddWayPoint", "Basement")], "keypad")
    # Hinged at the front wall, it swings onto the landing and lies along that wall (swung into
    # the hall it lay across the front door's opening).
    add(L.door("basementDoor", "Basement Door", [-0.8, 0, -5.87], -90, width=1.1,
               lock={"_lockedAtStart": True, "_requiredInteractionsToUnlock": [{"Target": "basementLockLatch"}]},
               messages=[("", "Level_KeypadDoor")], opens="route/HingeOpenBackSquare"))

    # ============================================================================================
    section("study: the four pictures of the safe code, the safe with the shovel head")
    pictures = []
    for i, z in enumerate((0.9, 1.8, 2.7, 3.6)):
        pictures.append({"id": f"picture{i}", "name": f"Study Picture {i + 1}", "pos": [1.84, 1.6, z], "rot": [0, 90, 0],
                         "components": [{"type": "Lantern.SpriteRenderer", "pixelsPerUnit": 44}]})
        pictures.append(box(f"Picture Canvas {i + 1}", [1.855, 1.6, z], [0.01, 0.66, 0.62], "materials/house/Plaster"))
    add({"id": "studyPictures", "name": "Study Pictures", "components": [
        {"type": "GenerateSpriteCode", "spriteArray": [{"texture": digits, "rect": [16 * d, 0, 16, 24]} for d in range(10)],
         "renderArray": [f"picture{i}" for i in range(4)]},
        {"type": "SavedSpriteCode", "spriteCode": "studyPictures", "code": saved("studyPictures.code")}],
        "children": pictures})
    keypad("safeLock", "Safe Keypad", [-1.89, 1.3, 4.6], [0, 90, 0], "studyPictures", [], "safe")
    # The safe is 0.7 m wide, its door hinged at its south end, away from the keypad: one who
    # typed the code stands north-east of it, clear of the door's swing (a 0.92 m door swung
    # into him there and shut him into the corner between the safe and the wall).
    add({"id": "safe", "name": "Safe", "pos": [-1.7, 0.9, 3.8], "children": kids(
        box("Back", [-0.2, 0.4, 0], [0.04, 0.8, 0.7], METAL, collide=True),
        box("Side North", [0, 0.4, 0.33], [0.44, 0.8, 0.04], METAL, collide=True),
        box("Side South", [0, 0.4, -0.33], [0.44, 0.8, 0.04], METAL, collide=True),
        box("Top", [0, 0.78, 0], [0.44, 0.04, 0.7], METAL, collide=True),
        box("Bottom", [0, 0.02, 0], [0.44, 0.04, 0.7], METAL, collide=True),
        box("Stand", [0, -0.45, 0], [0.44, 0.9, 0.7], WOOD, collide=True),
        L.door("safeDoor", "Safe Door", [0.22, 0.04, -0.31], -90, width=0.62, height=0.72, material=METAL,
               thick=0.05, lock={"_lockedAtStart": True, "_requiredInteractionsToUnlock": [{"Target": "safeLockLatch"}]},
               messages=[("", "Level_SafeLocked")]),
        item("shovelHead", "ShovelHead", (0.08, 0.065, 0), rot=(0, 0, 0), step="safe"))})

    # ============================================================================================
    section("winter garden: the planter; the shovel digs out the front door key")
    add({"id": "planterSoilSpot", "name": "Planter", "pos": [-5.0, 0, 11.5], "children": kids(
        mount("Planter Soil Mount", [0, 0.36, 0], animated("planterSoil", "Planter Soil", [0, 0, 0], [1.04, 0.14, 1.04], "planterSoil", "SoilDig",
                 lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "Shovel", "_openOnce": True},
                 messages=[("", "Level_Planter")], sounds=("thud", "thud"),
                 ev=events(onUnlockEvent=[mark("planterSoil")]),
                 extra=[animation("SoilDig"), hint("dig")], renderer="planterSoilSurface",
                 children=[box("Soil", [0, 0, 0], [1.04, 0.14, 1.04], "materials/house/Soil", oid="planterSoilSurface")])),
        item("keyFront", "Key_Front", (0.1, 0.30, -0.1), rot=(0, 40, 0)))})

    # ============================================================================================
    section("basement: the fuse box (the fuse brings the power), its lights, the tool cage")
    add({"id": "basementLights", "name": "Basement Lights", "active": False, "components": [
        {"type": "Ferrowin.SavingSystem.SaveableObject", "saveableParameters": saved_object("basementLights", active=False, parented=False)}],
        "children": [
            {"name": "Basement Bulb 1", "pos": [0, BY + 2.6, -2], "components": [
                {"type": "Lantern.Light", "lightType": "Point", "color": [1, 0.85, 0.6], "intensity": 1.4, "range": 8}]},
            {"name": "Basement Bulb 2", "pos": [3.5, BY + 2.6, 0], "components": [
                {"type": "Lantern.Light", "lightType": "Point", "color": [1, 0.85, 0.6], "intensity": 1.1, "range": 6}]}]})
    # (a small door: 0.8 m wide it swung open over one standing at it and shoved him into the
    # corner between the shelves, and a fuse box opens only once)
    add(L.door("fuseBox", "Fuse Box", [3.9, BY + 1.0, -5.76], 180, width=0.5, height=0.6, material=METAL,
               thick=0.04, lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "Fuse", "_openOnce": True},
               messages=[("", "Level_FuseBox")],
               events=events(onUnlockEvent=[activate("basementLights"), mark("fuseBox")])))
    L.obj("fuseBox")["components"].append(hint("fuseBox"))
    add(L.door("cageDoor", "Tool Cage Door", [2.52, BY, 0.79], 0, width=1.96, height=1.95, material=GLASS, thick=0.03,
               lock={"_lockedAtStart": True, "_requiredInteractionsToUnlock": [{"Target": "fuseBox"}]},
               messages=[("", "Level_Cage")], handle=True, pair=True,
               children=[box(f"Bar {i + 1}", [-0.4 + 0.2 * i, 0, -0.02], [0.02, 1.9, 0.02], METAL) for i in range(5)]))
    add({"id": "cageShelfTop", "name": "Tool Cage Shelf", "pos": [3.5, BY + 0.85, 1.6], "children": kids(
        item("boltCutters", "BoltCutters", (0, 0.02, 0), rot=(0, 10, 0), step="cutters"))})

    # ============================================================================================
    section("front door: the padlock (front key) and the chain (bolt cutters); outside, the escape")
    padlock = animated("padlock", "Padlock", [0, 0, 0], [0.1, 0.14, 0.06], "padlock", "PadlockOpen",
                       lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "Key_Front", "_openOnce": True},
                       messages=[("", "Level_Padlock")], sounds=("unlock", "clank"),
                       ev=events(onUnlockEvent=[mark("padlock")]),
                       extra=[animation("PadlockOpen"), hint("padlock")], renderer="padlockBody",
                       children=[box("Body", [0, 0, 0], [0.1, 0.09, 0.04], BRASS, oid="padlockBody"),
                                 box("Shackle", [0, 0.07, 0], [0.06, 0.06, 0.015], METAL)])
    links = [box(f"Link {i + 1}", [-0.5 + 0.1 * i, 0.5 - 0.1 * i, 0], [0.09, 0.04, 0.03], METAL) for i in range(11)]
    # (Its box covers the chain's middle only: at 1.1 m it lay over the padlock beside it, which
    # no look could then reach.)
    chain = animated("doorChain", "Door Chain", [0, 0, 0], [0.7, 0.7, 0.06], "doorChain", "ChainFall",
                     lock={"_lockedAtStart": True, "_itemIdRequiredToUnlock": "BoltCutters", "_openOnce": True},
                     messages=[("", "Level_Chain")], sounds=("clank", "clank"),
                     ev=events(onUnlockEvent=[mark("doorChain")]),
                     extra=[animation("ChainFall"), hint("chain")], renderer=None, children=links)
    add(L.door("frontDoor", "Front Door", [-0.6, 0, -6.0], 0, width=1.2, height=2.18, material=PAINT, thick=0.06,
               lock={"_lockedAtStart": True, "_requiredInteractionsToUnlock": [{"Target": "padlock"}, {"Target": "doorChain"}]},
               messages=[("", "Level_FrontDoor")], children=[mount("Padlock Mount", [0.42, -0.05, 0.07], padlock),
                                                                 mount("Door Chain Mount", [0.0, 0.05, 0.1], chain)]))
    add({"id": "escape", "name": "Escape", "pos": [0, 1.2, -7.4], "components": [
        {"type": "Lantern.BoxCollider", "isTrigger": True, "size": [2.4, 2.4, 1.2]},
        {"type": "EventTriggerTool", "targetTag": "Player", "onEnterEvent": [
            mark("escape"), call("menu", "EndGamePanels", "ShowWin"), call("menu", "ContinueGame", "ClearSave")]},
        hint("escape")]})

    # ============================================================================================
    # The hint line's variations, one per layout in the layouts' order, on the menu's HintManager;
    # the layout is chosen when play starts (a Continue takes the saved one).
    menu = L.obj("menu")
    menu["components"].append({"type": "HintManager", "Variations": [
        {"name": v, "steps": [{"hintMessage": key.format(v)} for _, key in STEPS]} for v in LAYOUTS]})
    start = next(c for c in menu["components"] if c["type"] == "ManagerMenu")["StartEvent"]
    start.insert(0, call("layouts", "SavedLayout", "ChooseLayout"))

    if missing:
        print("make-level: item templates not there yet (left out): " + ", ".join(sorted(set(missing))))


def saved_object(oid, active=True, parented=True):
    """A SaveableObject's parameters: Guids derived from the object's id, and the start values
    of its state (its pose is taken from the scene)."""
    import uuid
    ns = uuid.UUID("6f1c2d5e-4b1a-4f7e-9a61-1d3c5e7f9a21")
    g = lambda n: str(uuid.uuid5(ns, n))
    p = {"Guid": g(oid + ".object"), **{k: {"Guid": g(oid + "." + k)} for k in ("Position", "Rotation")}}
    for k, v in (("IsActive", active), ("IsEnabled", True), ("IsParented", parented), ("WasDestroyed", False)):
        p[k] = {"Guid": g(oid + "." + k), "Value": v}
    return p


def combinations(L):
    """The combination table the inventory uses (the inventory's data asset), when it is there."""
    for name in ("data/ItemCombinations", "data/inventory/ItemCombinations", "data/CombinationConfig"):
        if os.path.exists(os.path.join(L.ROOT, "content", name + ".json")):
            return name
    return None
