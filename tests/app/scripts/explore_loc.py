import os, subprocess, sys, time
from apptest import AccessTest, main_on_a_private_bus, uitest, until

class Explore(AccessTest):
    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for name in ("red.png", "a/red.png", "b/c/red.png", "notes.txt"):
            p = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as f:
                f.write("same")
    def dump(self, tag):
        a = self.pyatspi
        out = []
        def walk(n, d=0):
            if n is None or d > 30: return
            try:
                if n.getRole() in (a.ROLE_LABEL, a.ROLE_LIST_ITEM) and n.getState().contains(a.STATE_SHOWING) and n.name:
                    out.append((n.getRoleName(), n.name, n.description))
                for i in range(n.childCount): walk(n.getChildAtIndex(i), d + 1)
            except Exception: pass
        walk(self.app)
        print(tag, out)
        subprocess.run(["import", "-window", "root", f"/tmp/vfsx/{tag}.png"], env=self.display_env())
    def test_dump(self):
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.click(self.named("Search this folder"))
        time.sleep(1)
        self.x.xdotool("type", "--delay", "40", "red")
        self.x.xdotool("key", "Return")
        time.sleep(4)
        print("PATH", self.send("path").stdout)
        self.dump("search")
        self.send("run", "dual")
        time.sleep(3)
        self.dump("dual")

if __name__ == "__main__":
    main_on_a_private_bus()
