#!/usr/bin/env python3
"""Lists what a Windows program imports, read from its file: one line per
function, "start-up DLL FUNCTION" for the import table the loader resolves
before the program runs, "delay-load DLL FUNCTION" for the functions the
delay-load helper resolves on first call. DLL names in lower case; a function
imported by ordinal reads "#N". One closing line, "# delay-import directory:
...", says how the delay-import descriptors were found.

    list_imports.py PROGRAM.exe

Every delay-load slot is checked as the listing reads it: before its first
call, a slot holds the address of the linker's stub that calls the helper,
so a slot that holds 0, or an address outside the image's code, would jump
there on the first call. Such a slot fails the listing with the function's
name.

The delay-import descriptors are found through the image's delay-import
directory, or, where the linker left it empty (GNU ld of binutils 2.40 has
no way to fill it in), by the symbols dlltool gives them
(__DELAY_IMPORT_DESCRIPTOR_...), or, in a stripped program, by their shape:
a descriptor of the RVA-based form whose name, slots and lookup table lie in
the image and whose name ends in ".dll".
"""
import struct
import sys


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a Windows program")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        (self.machine, sections, _, self.symbol_table, self.symbol_count, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.wide = magic == 0x20B  # PE32+: 64-bit thunks
        directories = optional + (112 if self.wide else 96)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        self.sections = []
        self.flags = []
        self.image_base = struct.unpack_from("<Q" if self.wide else "<I", data,
                                             optional + (24 if self.wide else 28))[0]
        table = optional + optional_size
        for i in range(sections):
            entry = table + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0")
            size, address, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
            flags = struct.unpack_from("<I", data, entry + 36)[0]
            self.sections.append((name, address, max(size, raw_size), raw, raw_size))
            self.flags.append(flags)

    def offset(self, rva):
        for _, address, size, raw, raw_size in self.sections:
            if address <= rva < address + size:
                if rva - address >= raw_size:
                    raise ValueError(f"RVA {rva:#x} lies in uninitialized data")
                return raw + rva - address
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def is_code(self, rva):
        """Whether RVA lies in an executable section's initialized bytes."""
        for (_, address, _, _, raw_size), flags in zip(self.sections, self.flags):
            if address <= rva < address + raw_size:
                return bool(flags & 0x20000000)  # IMAGE_SCN_MEM_EXECUTE
        return False

    def u32(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def thunk_names(self, rva):
        """The names a lookup table (INT) points at, up to its zero entry."""
        size = 8 if self.wide else 4
        ordinal_flag = 1 << (63 if self.wide else 31)
        names = []
        while True:
            value = struct.unpack_from("<Q" if self.wide else "<I", self.data, self.offset(rva))[0]
            if value == 0:
                return names
            if value & ordinal_flag:
                names.append(f"#{value & 0xFFFF}")
            else:
                names.append(self.string((value & 0x7FFFFFFF) + 2))  # past the hint
            rva += size

    def symbols(self):
        """(name, RVA) of the COFF symbol table's symbols that lie in a section."""
        if not self.symbol_table or not self.symbol_count:
            return
        strings = self.symbol_table + 18 * self.symbol_count
        index = 0
        while index < self.symbol_count:
            entry = self.symbol_table + 18 * index
            raw_name = self.data[entry:entry + 8]
            value, section, _, _, aux = struct.unpack_from("<IhHBB", self.data, entry + 8)
            if raw_name[:4] == b"\0\0\0\0":
                start = strings + struct.unpack_from("<I", raw_name, 4)[0]
                name = self.data[start:self.data.index(b"\0", start)]
            else:
                name = raw_name.rstrip(b"\0")
            if section > 0:
                yield name.decode("latin-1"), self.sections[section - 1][1] + value
            index += 1 + aux


def start_up_imports(image):
    address = image.directories[1][0] if len(image.directories) > 1 else 0
    while address:
        lookup, _, _, name, first_thunk = struct.unpack_from("<IIIII", image.data, image.offset(address))
        if name == 0:
            return
        dll = image.string(name).lower()
        for function in image.thunk_names(lookup or first_thunk):
            yield dll, function
        address += 20


def delay_descriptors(image):
    """(RVAs of the delay-import descriptors, how they were found)."""
    address, size = image.directories[13] if len(image.directories) > 13 else (0, 0)
    if address and size:
        found = []
        while image.u32(address + 4):
            found.append(address)
            address += 32
        return found, "filled in by the linker"
    why = "empty (GNU ld of binutils 2.40 does not fill it in)"
    if image.symbol_count:
        found = [rva for name, rva in image.symbols() if name.lstrip("_").startswith("DELAY_IMPORT_DESCRIPTOR_")]
        return found, why + "; descriptors found by their symbols"
    return shaped_descriptors(image), why + "; stripped, descriptors found by their shape"


def shaped_descriptors(image):
    found = []
    for (_, address, _, raw, raw_size) in image.sections:
        for at in range(0, raw_size - 32 + 1, 4):
            attributes, name, module, slots, lookup = struct.unpack_from("<5I", image.data, raw + at)
            if attributes != 1 or not (name and module and slots and lookup):
                continue
            try:
                image.offset(module)
                image.offset(slots)
                image.offset(lookup)
                if not image.string(name).lower().endswith(".dll"):
                    continue
            except (ValueError, UnicodeDecodeError):
                continue
            found.append(address + at)
    return found


def delay_imports(image, descriptors):
    """(dll, function) of every delay import; a bad slot raises ValueError."""
    bad = []
    size = 8 if image.wide else 4
    for descriptor in descriptors:
        attributes, name, _, slots, lookup = struct.unpack_from("<IIIII", image.data, image.offset(descriptor))
        if not attributes & 1:
            raise ValueError("a delay-import descriptor of the old, address-based form")
        dll = image.string(name).lower()
        for index, function in enumerate(image.thunk_names(lookup)):
            value = struct.unpack_from("<Q" if image.wide else "<I", image.data,
                                       image.offset(slots + index * size))[0]
            if value == 0:
                bad.append(f"the delay-load slot of {function} from {dll} holds 0: its first call jumps to 0")
            elif not image.is_code(value - image.image_base):
                bad.append(f"the delay-load slot of {function} from {dll} holds {value:#x}, "
                           "which is not in the image's code")
            yield dll, function
    if bad:
        raise ValueError("\n".join(bad))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: list_imports.py PROGRAM.exe")
    with open(sys.argv[1], "rb") as program:
        image = Image(program.read())
    try:
        for dll, function in start_up_imports(image):
            print("start-up", dll, function)
        descriptors, how = delay_descriptors(image)
        for dll, function in delay_imports(image, descriptors):
            print("delay-load", dll, function)
        print("# delay-import directory:", how)
    except ValueError as error:
        sys.exit("\n".join(f"{sys.argv[1]}: {line}" for line in str(error).split("\n")))


if __name__ == "__main__":
    main()
