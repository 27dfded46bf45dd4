#!/usr/bin/env python3
"""Every link and image of the documentation pages leads somewhere: a relative link to a file
or folder of the repository, an #anchor to a heading of its page (or of the page it names),
an image to a file; and every page under docs/ can be reached from the README. Links to the
web (http:, https:, mailto:) are not followed.

Exit status 0 when every link resolves, 1 when one does not.

usage: links_test.py --source DIR
"""
import argparse
import os
import sys
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_pages  # noqa: E402

EXTERNAL = ("http://", "https://", "mailto:")


def broken(page, target, is_image, pages):
    """Why the link to target does not resolve, or None when it does."""
    if target.startswith("[undefined reference"):
        return target[1:-1]
    path, _, anchor = target.partition("#")
    path = urllib.parse.unquote(path)
    if os.path.isabs(path):
        return "an absolute path, which leads nowhere on another machine"
    resolved = os.path.normpath(os.path.join(os.path.dirname(page.path), path))
    if path:
        if resolved.startswith(".."):
            return "outside the repository"
        full = os.path.join(page.source, resolved)
        if not os.path.exists(full):
            return "no such file"
        if is_image and not os.path.isfile(full):
            return "an image that is not a file"
    if not anchor:
        return None if path else "an empty link"
    named = pages.get(resolved if path else page.path)
    if named is None:
        return "an anchor into a file that is not one of the pages"
    if anchor not in named.anchors:
        return f"no heading of {named.path} has the anchor #{anchor}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    pages = {page.path: page for page in doc_pages.read_pages(args.source)}
    failures = 0
    count = 0
    for page in pages.values():
        for line, target, is_image in page.links:
            if target.startswith(EXTERNAL):
                continue
            count += 1
            why = broken(page, target, is_image, pages)
            if why:
                print(f"FAILED  {page.path}:{line}: {target}: {why}")
                failures += 1

    # Every page under docs/ can be reached from the README, following links between pages.
    reached, waiting = set(), ["README.md"]
    while waiting:
        path = waiting.pop()
        if path in reached or path not in pages:
            continue
        reached.add(path)
        for _, target, _ in pages[path].links:
            linked = urllib.parse.unquote(target.partition("#")[0])
            if linked and not linked.startswith(EXTERNAL):
                waiting.append(os.path.normpath(os.path.join(os.path.dirname(path), linked)))
    for path in pages:
        if path not in reached:
            print(f"FAILED  {path}: no link from the README leads to it")
            failures += 1

    if failures:
        return 1
    print(f"ok      {count} links and images of {len(pages)} pages resolve, "
          "and the README leads to every page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
