"""The site manager in the real program under a private X server, as a user
meets it: what assistive technology reads of it (names and roles, through
AT-SPI on a private D-Bus session), and the new-folder question opened by a
mouse click on its button taking the keyboard, so a typed name makes the
folder of sites in the store."""
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, until


class SiteManagerInTheWindow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def test_names_and_roles_and_a_folder_typed_after_a_click(self):
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.assertEqual(self.home.run("--send", "run", "ftp", env=self.env).returncode, 0)

        # The dialog is a group named by its title; its parts carry their names and roles.
        dialog = self.node(a.ROLE_DIALOG, "FTP and SFTP sites")
        box = dialog.queryComponent().getExtents(a.DESKTOP_COORDS)
        self.node(a.ROLE_LABEL, "Servers", box)
        self.node(a.ROLE_LIST_ITEM, "Quick connect", box)
        for name in ("Server", "Port", "User name", "Folder to open"):
            self.node(a.ROLE_TEXT, name, box)
        for name in ("New site", "New folder", "Delete", "Close", "Save as a site", "Connect"):
            self.node(a.ROLE_PUSH_BUTTON, name, box)

        # A click on New folder: the question's box has the keyboard, the typed name makes the folder.
        for name in ("Clients", "Second"):
            self.click(self.node(a.ROLE_PUSH_BUTTON, "New folder", box))
            question = self.node(a.ROLE_DIALOG, "New folder for sites")
            until(lambda: question.getState().contains(a.STATE_SHOWING), 20, "the question shown")
            self.focused_text(what="the question's name box", within=self.extents(question))
            self.x.xdotool("type", "--delay", "40", name)
            self.x.xdotool("key", "Return")
            until(lambda: name in sqlite(self.db, "select name from ftp_folders").split("\n"), 30,
                  f"the folder {name} kept")
        # The new folder is selected and its row is in the list.
        self.node(a.ROLE_LIST_ITEM, "Folder Second", box)


if __name__ == "__main__":
    main_on_a_private_bus()
