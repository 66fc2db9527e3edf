#!/usr/bin/env python3
"""The manual page and the bash completion of trelvik-cli against its --help.

--help is written from the program's option table. Every operation and
every option it lists must be described in the manual page, and for every
operation the completion must offer exactly the long options that --help
says apply to it, also when options (and their values) come before the
operation.

    cli_docs_match_help.py TRELVIK_CLI MANUAL_PAGE COMPLETION
"""
import os
import re
import subprocess
import sys

cli, manual, completion = sys.argv[1:4]
env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")
help_text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout

# Operations: the indented words under "Operationen:".
section = help_text.split("Operationen:\n", 1)[1].split("\n\n", 1)[0]
operations = [line.split()[0] for line in section.splitlines() if line.startswith("  ")]

# Options: each row starts with "  -"; a following "(bei a, b)" or
# "(nicht bei c)" line limits it.
options = {}  # long flag -> set of operations
valued = []  # the long flags that take a value
rows = help_text.split("Optionen:\n", 1)[1].split("\n\n", 1)[0].splitlines()
for i, line in enumerate(rows):
    if not line.startswith("  -"):
        continue
    flag = re.findall(r"--[a-z-]+", line.split("  ", 2)[1])[0]
    if re.search(re.escape(flag) + r"[= ]", line.split("  ", 2)[1]):
        valued.append(flag)  # "--flag=VALUE" or "--flag N": also "--flag VALUE"
    applies = set(operations)
    for follow in rows[i + 1 : i + 3]:
        if follow.startswith("  -"):
            break
        m = re.search(r"\((nicht )?bei ([a-z0-9, ]+)\)", follow)
        if m:
            named = {op.strip() for op in m.group(2).split(",")}
            applies = set(operations) - named if m.group(1) else named
    options[flag] = applies

failures = []
if len(operations) < 5 or len(options) < 15 or len(valued) < 4:
    failures.append(f"--help parsed badly: {operations} {sorted(options)} {valued}")

page = subprocess.run(["man", "-l", manual], capture_output=True, text=True, env=env).stdout
page = page.replace("\u2010", "-").replace("\u2212", "-")
for word in operations + list(options):
    if not re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", page):
        failures.append(f"manual page does not mention {word}")


def complete(*words):
    """COMPREPLY of the completion for the command line `words` (last one is typed)."""
    script = f"""
source /usr/share/bash-completion/bash_completion
source {completion}
COMP_WORDS=(trelvik-cli {' '.join(repr(w) for w in words)})
COMP_CWORD=$(( ${{#COMP_WORDS[@]}} - 1 ))
COMP_LINE="${{COMP_WORDS[*]}}"
COMP_POINT=${{#COMP_LINE}}
_trelvik_cli trelvik-cli "${{COMP_WORDS[COMP_CWORD]}}" "${{COMP_WORDS[COMP_CWORD-1]}}"
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    out = subprocess.run(["bash", "-c", script], capture_output=True, text=True, env=env)
    return {w for w in out.stdout.split("\n") if w}


if complete("") != set(operations):
    failures.append(f"first word completes to {sorted(complete(''))}, not the operations")
# Options may come before the operation; the value of one given as a word
# of its own is not taken for the operation.
for before in [["-n"], ["-j", "2"]] + [[flag, "2"] for flag in valued]:
    if complete(*before, "") != set(operations):
        failures.append(f"after {before} completes to {sorted(complete(*before, ''))}")
    offered = {w.rstrip("=") for w in complete(*before, "indent", "--")}
    if "--eol" not in offered:
        failures.append(f"after {before} indent: the options of indent are not offered")
for op in operations:
    offered = {w.rstrip("=") for w in complete(op, "--")}
    wanted = {flag for flag, ops in options.items() if op in ops and flag not in ("--help", "--version")}
    wanted |= {"--help", "--version"}
    if offered != wanted:
        failures.append(
            f"completion for {op}: offers {sorted(offered - wanted)} too much, "
            f"lacks {sorted(wanted - offered)}"
        )
if not complete("indent", "--eol=") >= {"auto", "crlf", "lf"}:
    failures.append(f"--eol= completes to {sorted(complete('indent', '--eol='))}")

print("\n".join(failures))
sys.exit(1 if failures else 0)
