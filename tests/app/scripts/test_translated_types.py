"""Types and numbers in the UI's language, in the real program under a
private X server, read through AT-SPI on a private D-Bus session: in German
the Type column shows the desktop's German names of the types
(shared-mime-info's comments in the UI's language, "Ordner" for a folder),
and the count of a folder's 3000 items is written "3.000", whatever the
machine's own locale says."""
import os
import re
import xml.etree.ElementTree as ET

from apptest import catalog_text, cell_of, main_on_a_private_bus, skip_missing, until
from test_texts_fit import WindowTexts


def mime_comment(mime, lang):
    """The comment of `mime` in `lang` from the MIME database the program reads."""
    path = os.path.join("/usr/share/mime", mime + ".xml")
    root = ET.parse(path).getroot()
    for c in root.iter("{http://www.freedesktop.org/standards/shared-mime-info}comment"):
        if c.get("{http://www.w3.org/XML/1998/namespace}lang") == lang:
            return c.text
    return None


class GermanTypesAndNumbers(WindowTexts):
    def setUp(self):
        super().setUp()
        # With a.txt, b.txt, pic.png and sub: 3000 items.
        open(os.path.join(self.work, "pic.png"), "w").close()
        for i in range(2996):
            open(os.path.join(self.work, f"z{i:04}.dat"), "w").close()
        for mime in ("text/plain", "image/png", "inode/directory"):
            if not os.path.exists(os.path.join("/usr/share/mime", mime + ".xml")):
                skip_missing(f"the MIME database has no {mime}")

    def description(self, name):
        node = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == name), 60,
                     f"the row of {name}")
        return node.description or ""

    def test_german_type_names_and_digit_groups(self):
        # The machine's locale is English: the numbers follow the UI language all the same.
        self.start_in("de", LANG="en_US.UTF-8", LC_ALL=None, LC_NUMERIC=None, LANGUAGE=None)
        for name, mime in (("a.txt", "text/plain"), ("pic.png", "image/png"), ("sub", "inode/directory")):
            german = mime_comment(mime, "de")
            self.assertTrue(german, mime)
            until(lambda: cell_of(self.description(name), catalog_text("de", "Type")) == german, 30,
                  f"{name} typed {german!r}")
        status = until(lambda: next((n.name for n in self.labels() if re.match(r"3\D000 ", n.name or "")), None),
                       60, "the status line's count")
        self.assertTrue(status.startswith("3.000 Elemente"), status)

    def labels(self):
        return self.all_nodes(lambda n: n.getRole() == self.a.ROLE_LABEL and n.getState().contains(self.a.STATE_SHOWING))

if __name__ == "__main__":
    main_on_a_private_bus()
