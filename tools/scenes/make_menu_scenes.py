#!/usr/bin/python3
"""Writes the splash (Velquor.json) and every menu scene of the way into a match.

The one-view menus are placed in front of camera 0, which stands at (-300.122, 27.653, 198.838) looking along
+x, so screen right is +z. Boards face that camera at rotation (90, -90, 0). The ship choice has one station
per split-screen camera (cameras 1 to 4 look along -x from z = -350, 200, -900 and 612, so screen right is -z);
its boards face them at (90, 90, 0). Buttons rest at 90 degrees about x, the angle the menus ease them back to,
and a menu's button indices rise upward on screen (Up steps to the next index).
"""
import engine_format as ef

CAMERA = (-300.122, 27.653, 198.838)
# The extra 4.9 degrees square the boards to the camera, which looks slightly toward -z.
BOARD_ROT = (90.0, -85.1, 0.0)


def game_object(name, mesh, pos, rot, scale, shader="texture"):
    return ef.game_object(name, [ef.transform(pos, rot, scale), ef.model(mesh, shader)])


def controller(type_name):
    """The object carrying a scene's menu component (it has no keys of its own)."""
    return ef.game_object("Menucontroller", [ef.keyless(type_name)])


def bobbing(obj, flip=False):
    """obj with a MenuEffect: it bobs, and sways when it is the "Galleon"."""
    obj["Components"].append({"Rtti Type": "MenuEffect", "flip": flip})
    return obj


def scene(name, objects):
    return ef.scene(name, [ef.space("level", objects)], CAMERA)


def splash():
    return scene("Velquor", [game_object("SplashCard", "menu_splash.obj", (-235, 28, 193), BOARD_ROT, (1.2, 1.2, 1.2))])


def title():
    return game_object("Title", "menu_title.obj", (-235, 55.5, 193), BOARD_ROT, (0.8, 0.8, 0.8))


def column(buttons, z=158, bottom=6, spacing=7):
    """Buttons (name, mesh) from index 0 at the bottom upward, one above the other."""
    return [game_object(name, mesh, (-235, bottom + spacing * index, z), BOARD_ROT, (1, 1, 1))
            for index, (name, mesh) in enumerate(buttons)]


def sea_of_ships():
    """The five ships on the sea behind the one-view menus, each bobbing; the galleon sways."""
    # Drawn at the scales their menu meshes are stored for, broadside-on to the camera.
    ships = [
        ("Galleon", "galleon_with_sails.obj", (-165, 0, 218), 0.15, 100),
        ("PhantomGalleon", "phantom_with_sails.obj", (-90, 0, 290), 0.15, 70),
        ("Junk", "junk_with_sails.obj", (-60, 0, 160), 0.15, 120),
        ("Frigate", "frigate.obj", (-200, 0, 262), 2.0, 125),
        ("Trirreme", "our_trirreme.obj", (-185, 0, 174), 0.016, 70),
    ]
    return [bobbing(game_object(name, mesh, pos, (0, yaw, 0), (scale, scale, scale)))
            for name, mesh, pos, scale, yaw in ships]


def one_view_menu(name, menu, objects):
    return scene(name, [controller(menu), title()] + objects + sea_of_ships())


def main_menu():
    return one_view_menu("MainMenu", "MainMenu", column([
        ("Quit", "menu_quit.obj"), ("Credits", "menu_credits.obj"), ("Options", "menu_options.obj"),
        ("Controls", "menu_controls.obj"), ("OnlinePlay", "menu_online_play.obj"),
        ("Multiplayer", "menu_multiplayer.obj")]))


def confirmation_menu():
    return one_view_menu("ConfirmationMenu", "ConfirmationMenu",
                         column([("Quit", "menu_quit.obj"), ("Return", "menu_return.obj")], z=193, bottom=20, spacing=9))


def credits_menu():
    return one_view_menu("CreditsMenu", "CreditsMenu", [
        game_object("CreditsBoard", "menu_credits_board.obj", (-235, 21, 193), BOARD_ROT, (0.8, 0.8, 0.8))])


def controls_menu():
    # The page opens on the galleon, seen from the keyboard until a pad is there; the ship on show takes the
    # place of the sea of ships.
    return scene("ControlsMenu", [
        controller("Controls"), title(),
        game_object("Controls", "galleonKeyboard.obj", (-235, 22, 168), BOARD_ROT, (1, 1, 1)),
        game_object("Boat", "galleon_with_sails.obj", (-190, 0, 222), (0, 110, 0), (0.17, 0.17, 0.17))])


def network_menu():
    return one_view_menu("NetworkMenu", "NetworkMenu",
                         column([("HostGame", "menu_host_game.obj"), ("JoinGame", "menu_join_game.obj")],
                                z=193, bottom=20, spacing=9))


def client_menu():
    # The lobby windows are drawn over this background.
    return one_view_menu("ClientMenu", "ClientMenu", [])


def choose_num_players():
    return one_view_menu("ChooseNumPlayers", "NumPlayersMenu",
                         column([("4", "menu_players_4.obj"), ("3", "menu_players_3.obj"),
                                 ("2", "menu_players_2.obj")], z=193, bottom=14, spacing=9))


def level_selection_menu():
    # Two rows of three, left to right; every tile starts unlit ("light"), the menu lights the chosen one.
    # The tile pictures by level: open sea, wind, coral, ice, rocks, big sea.
    pictures = [1, 5, 3, 4, 2, 6]
    tiles = []
    for index in range(6):
        row, place = divmod(index, 3)
        tiles.append(game_object("Level%d" % (index + 1), "menu_level_%d.obj" % pictures[index],
                                 (-235, 36 - 19 * row, 165 + 28 * place), BOARD_ROT, (1, 1, 1), shader="light"))
    return one_view_menu("LevelSelectionMenu", "LevelSelection", tiles)


# Where each split-screen camera looks (its z); player p is seen by camera p + 1.
STATION_Z = [-350, 200, -900, 612]
STATION_ROT = (90.0, 90.0, 0.0)
MARKERS = [("ArrowRed", "menu_marker_red.obj"), ("ArrowBlue", "menu_marker_blue.obj"),
           ("ArrowYellow", "menu_marker_yellow.obj"), ("ArrowGreen", "menu_marker_green.obj")]
# The first choices: galleon, frigate, phantom galleon, trireme (dressed again by the menu on entry).
FIRST_SHIPS = [("galleon_with_sails.obj", "galleon_button.obj", 0.15),
               ("frigate.obj", "frigate_button.obj", 2.0),
               ("phantom_with_sails.obj", "phantom_button.obj", 0.15),
               ("our_trirreme.obj", "trirreme_button.obj", 0.016)]


def player_type_menu():
    objects = [controller("PlayersTypeMenu")]
    for player, z in enumerate(STATION_Z):
        ship_mesh, plate_mesh, scale = FIRST_SHIPS[player]
        marker_name, marker_mesh = MARKERS[player]
        # Seen from x = 250 with two players and from x = 150 with three or four; the marker bobs between
        # heights 75 and 80 over the ship, the plate and its choice arrows float between them.
        objects += [
            game_object("Boat %d" % (player + 1), ship_mesh, (60, 0, z), (0, 0, 0), (scale, scale, scale)),
            game_object("Button%d" % player, plate_mesh, (100, 44, z), STATION_ROT, (1, 1, 1)),
            game_object("arrows%d" % (player + 1), "menu_choice_arrows.obj", (99, 44, z), STATION_ROT, (1, 1, 1)),
            game_object(marker_name, marker_mesh, (30, 77, z), (0, 0, 0), (1.5, 1.5, 1.5)),
        ]
    return scene("PlayerTypeMenu", objects)


def write(name, value):
    ef.write("data/scenes/" + name, value)


if __name__ == "__main__":
    write("Velquor.json", splash())
    write("MainMenu.json", main_menu())
    write("ConfirmationMenu.json", confirmation_menu())
    write("CreditsMenu.json", credits_menu())
    write("ControlsMenu.json", controls_menu())
    write("NetworkMenu.json", network_menu())
    write("ClientMenu.json", client_menu())
    write("ChooseNumPlayers.json", choose_num_players())
    write("PlayerTypeMenu.json", player_type_menu())
    write("LevelSelectionMenu.json", level_selection_menu())
