"""Writes assets/scenes/MainMenu.json, the first scene: the start-up cover with its loading bar,
then the menu (play, more games, exit with a rating question, sound on or off, the coin count)
with the promotion's panel, over a hero on a plaza at dusk.
"""
import menu_skylines
import scene_art
import scene_sound
from scene_parts import (BLUE, DUSK, GOLD, GREEN, ORANGE, PANEL, RED, SHADE, TITLE, button, coins, fill,
                         graphics_options, interstitial, look, podium, promotion_button, question, rect, scenery,
                         skyline, text, title, with_key_hints)

MENU = "Handling"
PROMO = "Canvas/CP_Pannel"


def ads():
    return [
        {"name": "AdsManager", "tag": "AdsManager", "components": [
            {"type": "orvaAdManager", "RewardPlayerPreference": "Score", "AmountOfReward": 250},
            {"type": "InterstitialAds"}, {"type": "RewardedVideo"}, {"type": "StartInitilaze"},
            {"type": "DontDestroOnload"}, {"type": "DontDestroyonload"}]},
        # The menu's music plays on through the scenes that follow.
        {"name": "BG_Sound", "tag": "BG_Sound", "components": [
            {"type": "SoundSource", "clip": "music_menu", "loop": True, "playOnStart": True},
            {"type": "Dontdestroyonload_sound"}, scene_sound.PLAY_MUSIC]},
        {"name": "Banner", "components": [{"type": "BannerAd"}]},
    ]


def sound_switch():
    def state(name, picture, label, active):
        return {"name": name, "active": active, "components": [
            {"type": "Image", "picture": picture}, rect("fill", 0, 0, 0, 0, opacity=0, label=label)]}
    return button("VolumeHandler", MENU, rect("top_left", 24, 24, 200, 64, BLUE),
                  children=[state("VolumeOn", "volume_on", "Sound: on", True),
                            state("VolumeOff", "volume_off", "Sound: off", False)])


def promotion_panel():
    """The promoted game's icon, or the scrolling list of promoted games, beside the menu."""
    scroller = f"{PROMO}/CrossPromotionScroller"
    close_list = button("hidePanel", "CrossPromotion", rect("top_right", -6, 6, 40, 40, RED, font=30, label="×"),
                        picture="button_close", active=None)
    return {"name": "CP_Pannel", "active": True, "components": [rect("right", -24, 30, 230, 470, opacity=0)],
            "children": [
        # The close mark belongs to the promoted game's box: with nothing promoted there is nothing to close.
        {"name": "CPShort", "active": False, "components": [rect("top", 0, 56, 230, 230, opacity=0)],
         "children": [promotion_button(f"{PROMO}/CPShort", "New game!", font=28),
                      button("hide_CP_Pannel", MENU, rect("top_right", 6, -50, 44, 44, PANEL, font=32, label="×"))]},
        {"name": "CrossPromotionScroller", "active": False, "components": [
            {"type": "ScrollView", "content": f"{scroller}/Content", "viewportHeight": 400, "contentHeight": 1200},
            rect("top", 0, 56, 230, 400, PANEL, 0.85)],
         "children": [{"name": "Content", "components": [rect("top", 0, 0, 230, 1200, opacity=0)]}, close_list]},
    ]}


def settings_panel():
    """The graphics settings, over the menu until closed (Esc or Return close it as they do a question)."""
    panel = "Canvas/settings_panel"
    return {"name": "settings_panel", "active": False, "components": [fill(SHADE, 0.72), {"type": "PanelSwitch"}],
            "children": [
        look("Box", rect("centre", 0, 0, 660, 420, PANEL, 0.98),
             children=[look("BoxHeader", rect("top", 0, 0, 660, 64, BLUE, font=30, label="Settings")),
                       *graphics_options(f"{panel}/Look_Box", 29, 92)]),
        button("settings_close", panel, rect("centre", 0, 150, 290, 70, RED, font=30, label="Close"), call="Close")]}


def answer(name, x, colour, label):
    return button(name, MENU, rect("centre", x, 110, 290, 84, colour, font=30, label=label))


def canvas():
    bar = rect("bottom", 0, -90, 640, 22, ORANGE)
    return {"name": "Canvas", "active": True, "children": [
        {"name": "Background", "active": True,
         "components": [{"type": "Image", "picture": "menu_background"}, fill(SHADE, 0.18)]},
        *title("IRONPOLIS", 64, 96, 92),
        look("Tagline", rect("top", 0, 152, 900, 40, opacity=0, font=28, label="Robots, cars and a city to save")),
        coins("Score", "0", rect("top_right", -24, 24, 230, 64, PANEL, 0.85, font=34, text_colour=GOLD)),
        button("play", MENU, rect("centre", 170, 0, 380, 120, ORANGE, font=56, label="PLAY")),
        # The way out, first through the rate question; a page cannot close itself and hides it.
        button("rate_exit", MENU, rect("centre", 170, 206, 380, 76, RED, font=30, label="Exit"),
               components=[{"type": "QuitControl"}]),
        button("moreapps", MENU, rect("centre", 170, 118, 380, 76, BLUE, font=30, label="More games")),
        sound_switch(),
        button("setting_btn", "Canvas/settings_panel", rect("top_left", 24, 100, 200, 64, BLUE, font=28, label="Settings"),
               call="Open"),
        promotion_panel(),
        question("rate_exit_canvas", "Before you go", 720, 380, [
            text("RateQuestion", "Enjoying Ironpolis? Rate us before you go!",
                 rect("centre", 0, -40, 640, 120, opacity=0, font=32)),
            answer("rate_yes", -165, GREEN, "Rate now"), answer("rate_no_exit", 165, RED, "No, exit")]),
        question("exit_canvas", "Exit", 720, 380, [
            text("ExitQuestion", "Leave the city?", rect("centre", 0, -40, 640, 120, opacity=0, font=40)),
            # Stay is not where "No, exit" was: a double press of it leaves, as it meant to.
            answer("exit_no", -165, GREEN, "Stay"), answer("exit_yes", 165, RED, "Yes, leave")]),
        settings_panel(),
        # The start-up cover, shown until the loading bar below fills.
        {"name": "b_g_img", "active": True, "components": [
            {"type": "Image", "picture": "startup_cover"},
            rect("fill", 0, 0, 0, 0, (0.06, 0.07, 0.11), font=120, text_colour=TITLE, label="IRONPOLIS")],
         "children": [
            look("CoverTag", rect("bottom", 0, -130, 800, 50, opacity=0, font=28, text_colour=(0.8, 0.82, 0.9),
                                  label="Waking up the city...")),
            look("BarTrack", dict(bar, colour=[0.18, 0.2, 0.26]))]},
        {"name": "loading_img", "components": [
            {"type": "Image", "picture": "startup_bar"}, {"type": "LoadingBarFill", "seconds": 2.0}, bar]},
    ]}


def controllers():
    return [
        {"name": MENU, "components": [{
            "type": "Handling", "rate_exit_canvas": "Canvas/rate_exit_canvas", "exit_canvas": "Canvas/exit_canvas",
            "VolumeOn": "Canvas/VolumeHandler/VolumeOn", "VolumeOff": "Canvas/VolumeHandler/VolumeOff",
            "CP_Pannel": PROMO, "b_g_img": "Canvas/b_g_img", "loading_img": "Canvas/loading_img",
            "Score": "Canvas/Score"}]},
        {"name": "CrossPromotion", "components": [{
            "type": "CallForData", "CPShort": f"{PROMO}/CPShort",
            "CrossPromotionScroller": f"{PROMO}/CrossPromotionScroller", "JSONHandler": "PromoList"}]},
        {"name": "PromoList", "components": [{
            "type": "JsonScrollHandler", "enabled": False,
            "ScrollViewContent": f"{PROMO}/CrossPromotionScroller/Content", "Button_instantiate": "PromoEntry"}]},
    ]


def hero():
    """The first hero, as the play scene dresses it, standing on a podium on the plaza."""
    o = {"name": "Look_Hero", "position": [-4.2, 0.6, 4], "rotation": [0, 155, 0], "scale": [1.2, 1.2, 1.2],
         "components": [{"type": "Animator", "states": ["idle"]}]}
    scene_art.dress_hero(o, 0)
    return o


def build():
    promo_entry = {"components": [
        {"type": "Image", "picture": "promo_entry_frame"}, {"type": "Button"},
        rect("top", 0, 0, 230, 120, BLUE, label="Play free")]}
    return with_key_hints({"objects": [
        *ads(),
        canvas(),
        *controllers(),
        *scenery(DUSK, (0, 3.2, -9), (2, 0, 0), 50, 0.0, (0.2, 0.19, 0.23)),
        look("Plaza", scene_art.shape("box", [0.36, 0.34, 0.38], [60, 0.04, 18], texture="checker"),
             position=[0, 0.02, 6]),
        podium((-4.2, 0.3, 4), 3.6, 0.6, 4.0, -0.22, (0.28, 0.29, 0.34)),
        hero(),
        *skyline(menu_skylines.MAIN_MENU),
        interstitial(),
    ], "templates": {"PromoEntry": promo_entry}})
