#!/usr/bin/env python3
"""Makes the user guide's HTML page (what "Online Help" opens when no help
address is configured) from docs/user-guide.md, with Debian's
python3-markdown. One self-contained page: no scripts, no fonts or pictures
from elsewhere, so it opens offline from the program's folder.

usage: make-user-guide.py SOURCE.md TARGET.html VERSION
"""
import html
import sys

import markdown

STYLE = """
body { font-family: sans-serif; max-width: 48em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; color: #1a1a1a; background: #fff; }
code, pre { font-family: monospace; background: #f3f3f3; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
h1, h2, h3 { line-height: 1.2; }
img { max-width: 100%; }
"""


def main():
    source, target, version = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"],
                             output_format="html")
    title = html.escape(f"Tarnby {version}: user guide")
    page = (
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        f"<title>{title}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n")
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
