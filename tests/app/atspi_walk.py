#!/usr/bin/env python3
"""Walks the accessibility bus as a screen reader does and checks the roles
the program's controls are announced with.

    atspi_walk.py APP_NAME NAME=ROLE...

Waits (up to 30 s) until an application named APP_NAME (in any case) is on
the bus, walks its tree, and checks that for each NAME=ROLE an object of that name exists
and every object of that name has that role name (as AT-SPI spells it, e.g.
"radio button"). Prints what it found; exits 1 on any difference.
"""
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT_PATH = "/org/a11y/atspi/accessible/root"
REGISTRY = "org.a11y.atspi.Registry"


def accessibility_bus():
    session = dbus.SessionBus()
    launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    address = launcher.GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(str(address))


def children(bus, ref):
    name, path = ref
    obj = bus.get_object(name, path, introspect=False)
    return [(str(n), str(p)) for n, p in obj.GetChildren(dbus_interface=ACCESSIBLE)]


def describe(bus, ref):
    name, path = ref
    obj = bus.get_object(name, path, introspect=False)
    props = dbus.Interface(obj, "org.freedesktop.DBus.Properties")
    label = str(props.Get(ACCESSIBLE, "Name"))
    role = str(obj.GetRoleName(dbus_interface=ACCESSIBLE))
    return label, role


def find_application(bus, app_name, deadline):
    while time.monotonic() < deadline:
        try:
            for ref in children(bus, (REGISTRY, ROOT_PATH)):
                if describe(bus, ref)[0].lower() == app_name.lower():
                    return ref
        except dbus.DBusException:
            pass
        time.sleep(0.2)
    return None


def walk(bus, ref, found, depth=0):
    if depth > 30:
        return
    label, role = describe(bus, ref)
    found.append((label, role))
    for child in children(bus, ref):
        walk(bus, child, found, depth + 1)


def main():
    app_name = sys.argv[1]
    wanted = dict(arg.split("=", 1) for arg in sys.argv[2:])
    bus = accessibility_bus()
    deadline = time.monotonic() + 30
    app = find_application(bus, app_name, deadline)
    if app is None:
        print(f"atspi_walk: no application named {app_name!r} on the bus", file=sys.stderr)
        return 1
    # The window's controls come onto the bus a moment after the application.
    while True:
        found = []
        walk(bus, app, found)
        names = {label for label, _ in found}
        if all(name in names for name in wanted) or time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    failures = 0
    for name, role in wanted.items():
        roles = [r for label, r in found if label == name]
        if not roles:
            print(f"FAIL {name!r}: not on the bus")
            failures += 1
        elif any(r != role for r in roles):
            print(f"FAIL {name!r}: announced as {roles}, expected {role!r}")
            failures += 1
        else:
            print(f"ok   {name!r}: {role}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
