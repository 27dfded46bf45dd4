#!/usr/bin/env python3
"""Every command shown in the documentation pages that is meant to run, runs.

Each page gets a fresh copy of the repository (without its build folders) in which its sh
blocks run one after another, each with sh -e from the copy's top folder, as a reader who
follows the page would type them; a block that fails, or takes longer than a minute, fails
the test. The copy's build/ holds the programs of the build under test, and they are on the
PATH, so that a command names them as build/tesselcraft-convert or as tesselcraft-convert,
as an installed program; nothing is built. Blocks marked as not run (see doc_pages) are
left out, but every make target that any sh block names must exist (make -n).

The pictures the pages show are made by commands they show: after its blocks, every file of
the repository (those git tracks) must be in the copy byte for byte as in the checkout, so
a command that makes docs/startup.png must make the picture the page shows.

Exit status 0 when every block runs and changes nothing committed, 1 when one fails, 77
where no Python has PIL (Debian: python3-pil), which a page's commands use.

usage: commands_test.py --source DIR --programs DIR
"""
import argparse
import filecmp
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_pages  # noqa: E402

SKIP = 77
PROGRAMS = ("tesselcraft", "tesselcraft-replay", "tesselcraft-convert")
BLOCK_SECONDS = 60
# Besides the build folders, what the copy of the repository leaves out.
LEFT_OUT = (".git", "out", "tmp")


def python_with_pil():
    """The first python3 that imports PIL: the one on the PATH, else Debian's own."""
    for python in (shutil.which("python3"), "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "import PIL"],
                                     capture_output=True).returncode == 0:
            return python
    return None


def make_targets(block):
    """The make command lines of a block, each as its arguments after make."""
    for line in block.text.replace("\\\n", " ").split("\n"):
        if line.split()[:1] == ["make"]:
            yield shlex.split(line, comments=True)[1:]


def copy_repository(source, scratch, programs):
    """A copy of the repository without its build folders and history, its build/ holding
    the programs."""
    def left_out(folder, names):
        if os.path.samefile(folder, source):
            return [name for name in names if name.startswith("build") or name in LEFT_OUT]
        return [name for name in names if name == "__pycache__"]

    copy = os.path.join(tempfile.mkdtemp(prefix="page-", dir=scratch), "tesselcraft")
    shutil.copytree(source, copy, ignore=left_out, symlinks=True)
    os.mkdir(os.path.join(copy, "build"))
    for program in PROGRAMS:
        os.symlink(os.path.join(programs, program), os.path.join(copy, "build", program))
    return copy


def committed_files(source):
    """The repository's own files: those git tracks, or where there is no git, every file
    outside the build folders. What a reader made in the checkout is not among them."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listed.returncode == 0 and listed.stdout:
        return [path for path in listed.stdout.decode().split("\0") if path]
    found = []
    for folder, names, files in os.walk(source):
        if os.path.samefile(folder, source):
            names[:] = [name for name in names if name not in LEFT_OUT and
                        not name.startswith("build")]
        found += [os.path.relpath(os.path.join(folder, name), source) for name in files]
    return found


def changed_files(source, copy, committed):
    """The repository's files that the copy now holds otherwise."""
    return sorted(path for path in committed
                  if os.path.isfile(os.path.join(copy, path))
                  and not filecmp.cmp(os.path.join(source, path), os.path.join(copy, path),
                                      shallow=False))


def run_page(page, source, scratch, programs, tools, committed):
    """Runs the page's blocks in a copy of its own; the number of failures."""
    runnable = [block for block in page.blocks if block.runs]
    if not runnable:
        return 0
    copy = copy_repository(source, scratch, programs)
    environment = dict(os.environ, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    failures = 0
    try:
        for block in runnable:
            try:
                result = subprocess.run(["sh", "-e", "-c", block.text], cwd=copy,
                                        env=environment, capture_output=True, text=True,
                                        timeout=BLOCK_SECONDS, stdin=subprocess.DEVNULL)
                status = result.returncode
                output = result.stdout + result.stderr
            except subprocess.TimeoutExpired as expired:
                status = f"still running after {BLOCK_SECONDS} s"
                output = (expired.stdout or b"").decode() + (expired.stderr or b"").decode()
            if status != 0:
                print(f"FAILED  {block.where()}: exit status {status}\n{block.text}"
                      f"--- its output:\n{output}")
                failures += 1
            else:
                print(f"ok      {block.where()}")
        for path in changed_files(source, copy, committed):
            print(f"FAILED  {page.path}: its commands make {path} otherwise than committed; "
                  "run them and commit what they make")
            failures += 1
    finally:
        shutil.rmtree(os.path.dirname(copy), ignore_errors=True)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--programs", required=True, help="the build folder with the programs")
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    programs = os.path.abspath(args.programs)
    python = python_with_pil()
    if python is None:
        print("SKIPPED: no Python with PIL installed (Debian: python3-pil)")
        return SKIP

    scratch = tempfile.mkdtemp(prefix="tesselcraft-docs-commands-")
    try:
        # The programs and that Python, as an installed editor and Debian's python3 give them.
        tools = os.path.join(scratch, "bin")
        os.mkdir(tools)
        for program in PROGRAMS:
            os.symlink(os.path.join(programs, program), os.path.join(tools, program))
        os.symlink(python, os.path.join(tools, "python3"))

        pages = doc_pages.read_pages(source)
        committed = committed_files(source)
        failures = 0
        for page in pages:
            failures += run_page(page, source, scratch, programs, tools, committed)

        # A make command a page shows, run or not, names targets that exist.
        checked = set()
        for page in pages:
            for block in page.blocks:
                if block.language not in doc_pages.RUNNABLE:
                    continue
                for arguments in make_targets(block):
                    if tuple(arguments) in checked:
                        continue
                    checked.add(tuple(arguments))
                    result = subprocess.run(["make", "-n", "-C", source] + arguments,
                                            capture_output=True, text=True,
                                            env=dict(os.environ, MAKEFLAGS="", MAKELEVEL=""))
                    if result.returncode != 0:
                        print(f"FAILED  {block.where()}: make {' '.join(arguments)}: "
                              f"{result.stderr.strip()}")
                        failures += 1
        print(f"ok      make -n accepts the {len(checked)} make commands the pages show"
              if not failures else f"{failures} failures")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
