# Runs a Release program with census.so (built beside this file): one window
# on a 500-item folder at rest, in VIEW (details, "large icons", list ...);
# writes the census to OUT.1 and the program's errors to OUT.err.
#   python3 run.py ROOT PROGRAM OUT VIEW
import os, sys, subprocess, tempfile, time, signal
ROOT, P, OUT, VIEW = sys.argv[1:5]
sys.path.insert(0, os.path.join(ROOT, "bench")); sys.path.insert(0, os.path.join(ROOT, "bench/app"))
from folders import make_folder
from xscreen import program_env, start_session_bus, start_xvfb, stop, Screen, Input, wait_still
work = tempfile.mkdtemp(prefix="orv-census-"); folder = os.path.join(work, "folder"); make_folder(folder, count=500, folders=20)
runtime = os.path.join(work, "runtime"); os.makedirs(runtime, mode=0o700)
xvfb, display = start_xvfb(); env = program_env(work, display, runtime); bus, addr = start_session_bus(env)
if addr: env["DBUS_SESSION_BUS_ADDRESS"] = addr
env["ORVANEL_DB"] = os.path.join(work, "db.db")
screen = Screen(display); Input(display).move(1919, 1079)
args = ["--view", VIEW] if VIEW != "details" else []
# a first start to settle the database and caches
b = time.perf_counter(); p = subprocess.Popen([P] + args + [folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL); wait_still(screen, b, [p.pid], 1.0, 120); stop(p)
real = os.path.join(os.path.dirname(P), "orvanel-ui")
e2 = dict(env); e2["LD_PRELOAD"] = os.path.join(os.path.dirname(os.path.abspath(__file__)), "census.so"); e2["CENSUS_OUT"] = OUT
p = subprocess.Popen([real] + args + [folder], env=e2, stdout=subprocess.DEVNULL, stderr=open(OUT+".err","w"))
b = time.perf_counter(); wait_still(screen, b, [p.pid], 1.0, 120); time.sleep(3)
def take(n):
    os.kill(p.pid, signal.SIGUSR1)
    for _ in range(200):
        time.sleep(0.2)
        if os.path.exists(f"{OUT}.{n}"):
            s = -1
            while s != os.path.getsize(f"{OUT}.{n}"):
                s = os.path.getsize(f"{OUT}.{n}"); time.sleep(0.5)
            return
take(1)
os.kill(p.pid, signal.SIGKILL); p.wait()
xvfb.terminate()
if bus: bus.terminate()
subprocess.run(["rm", "-rf", work])
