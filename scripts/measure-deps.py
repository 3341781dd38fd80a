#!/usr/bin/env python3
"""What each package group of scripts/install-deps.sh brings onto a fresh
Debian system: how many packages, how many bytes to download and how much
disk they take once unpacked, from apt's own solver and package index.

A fresh system is taken to be Debian's minimal base (the packages of
priority "required" and apt, as `debootstrap --variant=minbase` and the
debian:12 container image install them). apt resolves each group against an
empty package database, once with the base alone and once with the base and
the group (and the groups the make target installs before it); what the
second brings beyond the first is the group's share. Nothing is installed
or downloaded. The figures follow the package index of this machine (run
`apt-get update` first); the i386 packages of 32-bit Wine resolve only where
the i386 architecture is added.

usage: measure-deps.py [GROUP[+GROUP...]...]
       (default: each make target's groups: build, build+windows,
        build+windows+package, build+test+windows+package)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = ["build", "build+windows", "build+windows+package", "build+test+windows+package"]


def group_packages(groups):
    out = subprocess.run(["bash", os.path.join(HERE, "install-deps.sh"), "--list", *groups],
                         check=True, capture_output=True, text=True).stdout
    return out.split()


def base_packages():
    """The minimal base: priority required, and apt."""
    dump = subprocess.run(["apt-cache", "dumpavail"], check=True, capture_output=True,
                          text=True).stdout
    names = {"apt"}
    for stanza in dump.split("\n\n"):
        fields = dict(line.split(": ", 1) for line in stanza.splitlines()
                      if ": " in line and not line.startswith(" "))
        if fields.get("Priority") == "required" and fields.get("Architecture") in ("amd64", "all"):
            names.add(fields["Package"])
    return sorted(names)


def resolve(packages, status, archives):
    """The packages apt would install, with their download sizes: name -> bytes.
    An empty archive folder, so that none counts as downloaded already."""
    done = subprocess.run(
        ["apt-get", "-o", f"Dir::State::status={status}", "-o", "Debug::NoLocking=1",
         "-o", f"Dir::Cache::Archives={archives}",
         "install", "--no-install-recommends", "--print-uris", "-qq", *packages],
        capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"apt-get could not resolve the packages:\n{done.stderr}")
    sizes = {}
    for line in done.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0].startswith("'"):
            name = parts[1].split("_")[0]
            arch = parts[1].rsplit("_", 1)[-1].removesuffix(".deb")
            sizes[f"{name}:{arch}"] = int(parts[2])
    return sizes


def installed_kib(packages):
    """The Installed-Size (KiB) of each package, from the index."""
    names = sorted(packages)
    show = subprocess.run(["apt-cache", "show", "--no-all-versions", *names],
                          capture_output=True, text=True).stdout
    total = 0
    for line in show.splitlines():
        if line.startswith("Installed-Size: "):
            total += int(line.split()[1])
    return total


def main():
    wanted = sys.argv[1:] or DEFAULT
    with tempfile.TemporaryDirectory() as work:
        status = os.path.join(work, "status")
        open(status, "w").close()
        archives = os.path.join(work, "archives")
        os.makedirs(os.path.join(archives, "partial"))
        base = resolve(base_packages(), status, archives)
        print(f"{'groups':<28} {'packages':>8} {'download':>10} {'on disk':>10}")
        for joined in wanted:
            groups = joined.split("+")
            brought = resolve(base_packages() + group_packages(groups), status, archives)
            extra = {name: size for name, size in brought.items() if name not in base}
            download = sum(extra.values())
            disk = installed_kib(extra) * 1024
            print(f"{joined:<28} {len(extra):>8} {download / 1e6:>8.0f} MB {disk / 1e6:>8.0f} MB")


if __name__ == "__main__":
    main()
