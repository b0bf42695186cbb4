"""What the script tests that need a real server or another user share: the
unprivileged test account of the C++ suites (made when missing, as root
only), vsftpd and sshd (with its SFTP server) on 127.0.0.1."""
import fcntl
import os
import pwd
import secrets
import shutil
import signal
import socket
import subprocess
import tempfile

from apptest import need, until

# The account the remote tests of the C++ suites use (tests/support/remote_servers.cpp):
# the same name, password file and lock, so that both kinds of test share it.
ACCOUNT = "orvtest"
ACCOUNT_FILE = "/tmp/orv-remote-test-account"


def test_account():
    """(name, password, uid, gid) of the unprivileged test account, made when missing; None without root."""
    if os.geteuid() != 0:
        return None
    need("useradd", "chpasswd")
    with open(ACCOUNT_FILE + ".lock", "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            pwd.getpwnam(ACCOUNT)
        except KeyError:
            subprocess.run(["useradd", "-M", "-d", "/", "-s", "/bin/sh", ACCOUNT], check=True, capture_output=True)
        password = ""
        if os.path.exists(ACCOUNT_FILE):
            with open(ACCOUNT_FILE) as f:
                password = f.read().strip()
        if not password:
            password = "Orv-" + secrets.token_hex(10)
            subprocess.run(["chpasswd"], input=f"{ACCOUNT}:{password}\n", text=True, check=True, capture_output=True)
            fd = os.open(ACCOUNT_FILE, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            with os.fdopen(fd, "w") as f:
                f.write(password)
        fcntl.flock(lock, fcntl.LOCK_UN)
    entry = pwd.getpwnam(ACCOUNT)
    return ACCOUNT, password, entry.pw_uid, entry.pw_gid


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class _Server:
    """A server of the test account on 127.0.0.1 on a free port: its folder (`dir`) with the
    account's own folder `root`, which holds docs/a.txt; started, waited for and closed alike."""

    def __init__(self, name, account):
        _, _, uid, gid = account
        self.name = name
        self.dir = tempfile.mkdtemp(prefix=f"orv-{name}-")
        os.chmod(self.dir, 0o755)
        self.root = os.path.join(self.dir, "root")
        os.makedirs(os.path.join(self.root, "docs"))
        with open(os.path.join(self.root, "docs", "a.txt"), "w") as f:
            f.write("a")
        for folder, _, files in os.walk(self.root):
            for p in [folder] + [os.path.join(folder, n) for n in files]:
                os.lchown(p, uid, gid)
        self.port = free_port()

    def _start(self, command):
        """Runs the server (its output to its log) and waits until it listens."""
        self.log = open(os.path.join(self.dir, f"{self.name}.log"), "w")
        self.proc = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

        def answers():
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                return self.proc.poll() is not None
        until(answers, 30, f"{self.name} listening")
        if self.proc.poll() is not None:
            raise AssertionError(f"{self.name} ended with {self.proc.returncode}")

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
        self.proc.wait(30)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class Vsftpd(_Server):
    """vsftpd on 127.0.0.1 on a free port, signing the test account in to a folder of its own;
    `extra`: more lines of its configuration (a rate limit)."""

    def __init__(self, account, extra=""):
        super().__init__("vsftpd", account)
        os.makedirs(os.path.join(self.dir, "empty"))
        conf = os.path.join(self.dir, "vsftpd.conf")
        with open(conf, "w") as f:
            f.write(f"listen=YES\nlisten_address=127.0.0.1\nlisten_port={self.port}\nbackground=NO\n"
                    "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
                    f"chroot_local_user=YES\nallow_writeable_chroot=YES\nlocal_root={self.root}\n"
                    f"secure_chroot_dir={os.path.join(self.dir, 'empty')}\npam_service_name=vsftpd\n"
                    "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\nxferlog_enable=NO\nuse_localtime=NO\n"
                    "pasv_address=127.0.0.1\nconnect_from_port_20=NO\n" + extra)
        self._start(["/usr/sbin/vsftpd", conf])


class Sshd(_Server):
    """OpenSSH's sshd on 127.0.0.1 on a free port with its SFTP server, signing the test account in by
    password to a folder of its own (`root`, which holds docs/a.txt)."""

    def __init__(self, account):
        need("/usr/sbin/sshd", "ssh-keygen")
        super().__init__("sshd", account)
        os.makedirs("/run/sshd", exist_ok=True)
        key = os.path.join(self.dir, "host_ed25519")
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True, capture_output=True)
        conf = os.path.join(self.dir, "sshd_config")
        with open(conf, "w") as f:
            f.write(f"Port {self.port}\nListenAddress 127.0.0.1\nPidFile {os.path.join(self.dir, 'sshd.pid')}\n"
                    f"HostKey {key}\nAuthorizedKeysFile {os.path.join(self.dir, 'authorized_keys')}\n"
                    "StrictModes no\nPasswordAuthentication yes\nKbdInteractiveAuthentication no\nUsePAM no\n"
                    "PermitRootLogin no\nSubsystem sftp /usr/lib/openssh/sftp-server\nLogLevel ERROR\n")
        self._start(["/usr/sbin/sshd", "-D", "-e", "-f", conf])
