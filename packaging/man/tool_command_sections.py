#!/usr/bin/env python3
"""Writes the part of shp-tool's manual page that help2man cannot make from 'shp-tool --help'
alone: a COMMANDS section with each command's own help, plus the sections every page of the
package has. Usage: tool_command_sections.py SHP_TOOL OUTPUT

The commands are read from the "Commands:" block of the main help, so a new command shows up in
the page without touching this script. Each command's help is turned into roff: its unindented
lines are filled paragraphs (its usage line one of its own), and an indented line that starts with a dash begins an option entry
whose description runs on over the more indented lines below it.
"""
import re
import subprocess
import sys


def escape(text):
    """Plain text as roff sees it: backslashes and dashes escaped, no line taken for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def help_of(tool, *arguments):
    return subprocess.run([tool, *arguments, "--help"] if arguments else [tool, "--help"],
                          check=True, capture_output=True, text=True).stdout


def command_names(main_help):
    names, inside = [], False
    for line in main_help.splitlines():
        if line.startswith("Commands:"):
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            names.append(line.split()[0])
    if not names:
        sys.exit("no \"Commands:\" block in the help of shp-tool")
    return names


def command_roff(name, text):
    lines = text.rstrip("\n").splitlines()
    out = [".SS \"shp\\-tool %s\"" % escape(name)]
    paragraph, entry = [], None

    def flush():
        nonlocal paragraph, entry
        if paragraph:
            out.extend([".PP", escape(" ".join(paragraph))])
        if entry:
            out.extend([".TP", "\\fB%s\\fR" % escape(entry[0]), escape(" ".join(entry[1]))])
        paragraph, entry = [], None

    for line in lines:
        if not line.strip():
            flush()
            continue
        if line.startswith("Usage: "):
            flush()
            out.extend([".PP", escape(line)])
            continue
        option = re.match(r"^  (-\S*(?: [A-Z]+)?)\s{2,}(.*)$", line)
        if option:
            flush()
            entry = (option.group(1), [option.group(2).strip()])
        elif line.startswith(" ") and entry:
            entry[1].append(line.strip())
        else:
            if entry:
                flush()
            paragraph.append(line.strip())
    flush()
    return out


def main():
    tool, output = sys.argv[1], sys.argv[2]
    sections = ["[COMMANDS]"]
    for name in command_names(help_of(tool)):
        sections.extend(command_roff(name, help_of(tool, name)))
    sections += [
        "[AUTHOR]",
        "The SHP sprite editor developers.",
        "[COPYRIGHT]",
        "Copyright 2026 The SHP sprite editor developers. Released under the MIT licence.",
        "[SEE ALSO]",
        ".BR shp\\-editor (1)",
    ]
    with open(output, "w", encoding="utf-8") as file:
        file.write("\n".join(sections) + "\n")


if __name__ == "__main__":
    main()
