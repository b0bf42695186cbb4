"""ORVANEL_LANG chooses the language of the widgets' own texts, the
pseudo-language included."""
import os
import unittest
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


class Language(unittest.TestCase):
    def texts(self, language):
        g = uitest.Gallery(WIDGETS, uitest.offscreen_env(ORVANEL_LANG=language))
        try:
            g.command(object="triBox", set={"state": 2})
            include = g.command(object="include", get="label")["value"]
            mixed = g.command(object="triBox", get="accessible_description")["value"]
            save = g.command(get="MainState.prompt_ok_text")["value"]
            return include, mixed, save
        finally:
            g.close()

    def test_languages(self):
        cases = [
            ("en", ("Include this one", "mixed", "Save")),
            ("de", ("Dieses einbeziehen", "gemischt", "Speichern")),
            ("fr", ("Inclure celui-ci", "mixte", "Enregistrer")),
            ("zh_CN", ("包括这一项", "混合", "保存")),
            ("qps", ("[Îñçļûđé ţĥîš öñé ~~~~~~]", "[ɱîẋéđ ~~]", "[Šåṽé ~]")),
        ]
        for language, expected in cases:
            with self.subTest(language):
                self.assertEqual(self.texts(language), expected)


if __name__ == "__main__":
    uitest.main()
