#!/usr/bin/env bash
# A delay-load slot that holds an address outside the image's code (data, as
# a stray relocation would leave it) fails the check: a copy of a sound
# program with its first delay-load slot pointed at its first data section.
#   stray_slot_test.sh SYSTEM_DLLS.txt PROGRAM.exe
set -euo pipefail
here=$(dirname "$0")
copy=$(mktemp --suffix=.exe)
trap 'rm -f "$copy"' EXIT
python3 - "$here" "$2" "$copy" <<'PY'
import struct, sys
sys.path.insert(0, sys.argv[1])
import list_imports
data = bytearray(open(sys.argv[2], "rb").read())
image = list_imports.Image(bytes(data))
descriptors, _ = list_imports.delay_descriptors(image)
if not descriptors:
    sys.exit("the program has no delay imports to spoil")
slots = struct.unpack_from("<I", data, image.offset(descriptors[0]) + 12)[0]
target = next(address for (_, address, _, _, raw_size), flags in zip(image.sections, image.flags)
              if raw_size and not flags & 0x20000000)
fmt = "<Q" if image.wide else "<I"
struct.pack_into(fmt, data, image.offset(slots), image.image_base + target)
open(sys.argv[3], "wb").write(data)
PY
# The sound program passes; its spoilt copy must not.
"$here/check_imports.sh" "$1" "$2" >/dev/null
exec "$here/check_imports.sh" "$1" "$copy"
