#!/usr/bin/env python3
# A stand-in application: writes the arguments it got after the first (a
# JSON list) into the file the first argument names, in one rename.
import json
import os
import sys

out = sys.argv[1]
with open(out + ".part", "w") as f:
    json.dump(sys.argv[2:], f)
os.rename(out + ".part", out)
