"""The notices of a start in the real program under a private X server: jobs
that didn't finish and a backup that couldn't be restored are both told, one
after the other and the restore last. The notice bar is read through AT-SPI on
a private D-Bus session."""
from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


class StartNotices(AccessTest):
    tools = ("sqlite3",)

    def shown(self, prefix):
        """The node on the screen whose name begins with `prefix`, or None."""
        return uitest.find_accessible(
            self.app, lambda n: (n.name or "").startswith(prefix)
            and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def test_unfinished_jobs_and_a_failed_restore_are_both_told(self):
        self.home.stop(self.home.start_ready(env=self.env))
        sqlite(self.db, "insert into jobs (id, kind, state, queue_key, created_at, updated_at) "
                        "values ('j1', 'copy', 'running', 'other', 1, 1)")
        # A staged restore that isn't a database: the settings from before come back.
        with open(self.db + ".restore", "wb") as f:
            f.write(b"not a database " * 400)
        proc = self.home.start_ready(env=self.env)
        self.find_app()
        jobs = until(lambda: self.shown("1 job didn't finish"), 30, "the jobs' notice")
        self.assertIsNone(self.shown("Couldn't restore your backup"))
        # Its close button (24 px, 12 px in) brings the restore's notice.
        e = self.extents(jobs)
        self.click_at(e.x + e.width - 24, e.y + 24)
        until(lambda: self.shown("Couldn't restore your backup"), 20, "the restore's notice")
        self.assertEqual(sqlite(self.db, "select state from jobs where id = 'j1'"), "aborted")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
