#!/usr/bin/env bash
# The checks of tarnby.exe's file (check_imports.sh) with what the program
# itself must import, and how: the Windows DLLs it is built on at start-up,
# Winsock and WinHTTP delay-loaded by full path from the system folder. For
# the build's program, and for the copies the setup and the zip carry.
#   check_program.sh TARNBY.exe
# A 32-bit program is also held against the functions Windows XP lacks
# (../shared/windows-xp beside the source tree, or $TARNBY_POST_XP_EXPORTS).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
post_xp=${TARNBY_POST_XP_EXPORTS:-$here/../../../shared/windows-xp/post-xp-exports.txt}
machine=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
print(struct.unpack_from("<H", data, struct.unpack_from("<I", data, 0x3C)[0] + 4)[0])' "$program")
xp=()
if [[ $machine == 332 ]]; then  # 0x14C, i386
  xp=("$post_xp")
fi
exec "$here/check_imports.sh" \
  --require kernel32.dll=start-up --require user32.dll=start-up --require gdi32.dll=start-up \
  --require comctl32.dll=start-up \
  --require ws2_32.dll=delay-load --require winhttp.dll=delay-load \
  "$here/system-dlls.txt" "$program" "${xp[@]}"
