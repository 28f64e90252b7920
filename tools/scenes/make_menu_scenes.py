#!/usr/bin/python3
"""Writes the splash (Velquor.json) and main menu (MainMenu.json) scenes.

Everything is placed in front of camera 0, which stands at (-300.122, 27.653, 198.838) looking along +x,
so screen right is +z. Boards face that camera at rotation (90, -90, 0).
"""
import engine_format as ef

CAMERA = (-300.122, 27.653, 198.838)
# The extra 4.9 degrees square the boards to the camera, which looks slightly toward -z.
BOARD_ROT = (90.0, -85.1, 0.0)


def game_object(name, mesh, pos, rot, scale, shader="texture"):
    return ef.game_object(name, [ef.transform(pos, rot, scale), ef.model(mesh, shader)])


def scene(name, objects):
    return ef.scene(name, [ef.space("level", objects)], CAMERA)


def splash():
    return scene("Velquor", [game_object("SplashCard", "menu_splash.obj", (-235, 28, 193), BOARD_ROT, (1.2, 1.2, 1.2))])


def main_menu():
    objects = [game_object("Title", "menu_title.obj", (-235, 55.5, 193), BOARD_ROT, (0.8, 0.8, 0.8))]
    # Index order bottom to top: Up on the pad moves to the next index.
    buttons = ["Quit", "Credits", "Options", "Controls", "OnlinePlay", "Multiplayer"]
    meshes = ["menu_quit.obj", "menu_credits.obj", "menu_options.obj", "menu_controls.obj",
              "menu_online_play.obj", "menu_multiplayer.obj"]
    for index, (name, mesh) in enumerate(zip(buttons, meshes)):
        objects.append(game_object(name, mesh, (-235, 6 + 7 * index, 158), BOARD_ROT, (1, 1, 1)))
    # Ships drawn at the scales their menu meshes are stored for, broadside-on to the camera.
    ships = [
        ("Galleon", "galleon_with_sails.obj", (-165, 0, 218), 0.15, 100),
        ("PhantomGalleon", "phantom_with_sails.obj", (-90, 0, 290), 0.15, 70),
        ("Junk", "junk_with_sails.obj", (-60, 0, 160), 0.15, 120),
        ("Frigate", "frigate.obj", (-200, 0, 262), 2.0, 125),
        ("Trirreme", "our_trirreme.obj", (-185, 0, 174), 0.016, 70),
    ]
    for name, mesh, pos, scale, yaw in ships:
        objects.append(game_object(name, mesh, pos, (0, yaw, 0), (scale, scale, scale)))
    return scene("MainMenu", objects)


def write(name, value):
    ef.write("data/scenes/" + name, value)


if __name__ == "__main__":
    write("Velquor.json", splash())
    write("MainMenu.json", main_menu())
