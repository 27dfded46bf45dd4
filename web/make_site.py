#!/usr/bin/env python3
"""Puts the page together as the folder to publish, and nothing else in it.

Every file index.html and the web app manifest name (the scripts, the style, the program
and its WebAssembly, the icons) is copied under a name that carries a hash of its content,
so that a browser holding one build's files can never mix them with another's, and a
server may let browsers keep them for good. index.html, the manifest and the service
worker keep their names (they are how a new build is found, and how an installed page is
known) and are written with the hashed names, the build's name, and for the service worker
the list of files to keep. Hashed files are written first and index.html last, so a server
reading the folder meanwhile finds either the old page or the new one, each with its files.

usage: make_site.py --page DIR --program DIR --icons DIR --out DIR
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import sys

PAGE = "index.html"
SERVICE_WORKER = "service_worker.js"
MANIFEST = "manifest.webmanifest"
CONTENT_TYPES = {".html": "text/html", ".css": "text/css", ".js": "text/javascript",
                 ".wasm": "application/wasm", ".png": "image/png",
                 ".webmanifest": "application/manifest+json"}
# The attributes of index.html that name a file of the site.
REFERENCE = re.compile(r'\b(src|href|data-wasm)="([^"#?:]+)"')


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{content_hash(data)}{extension}"


def read(path):
    with open(path, "rb") as source:
        return source.read()


def find(name, folders, where):
    for folder in folders:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return path
    sys.exit(f"make_site: {name}, named in {where}, is in none of {', '.join(folders)}")


def write_whole(path, data):
    """Written beside its place and renamed over it, so a reader sees the old or the new."""
    partial = path + ".partial"
    with open(partial, "wb") as out:
        out.write(data)
    os.replace(partial, path)


def substitute(text, placeholder, value, where):
    if placeholder not in text:
        sys.exit(f"make_site: {where} has no {placeholder}")
    return text.replace(placeholder, value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the page's own files (web/)")
    parser.add_argument("--program", required=True, help="tesselcraft.js and .wasm")
    parser.add_argument("--icons", required=True, help="the icons, icon-SIZE.png")
    parser.add_argument("--out", required=True, help="the folder to publish")
    args = parser.parse_args()
    folders = [args.page, args.program, args.icons]

    page = read(os.path.join(args.page, PAGE)).decode()
    worker = read(os.path.join(args.page, SERVICE_WORKER)).decode()
    manifest = json.loads(read(os.path.join(args.page, MANIFEST)))

    files = {}  # hashed name -> bytes
    renamed = {}  # name in index.html or the manifest -> hashed name

    def take(name, where):
        if os.path.splitext(name)[1] not in CONTENT_TYPES:
            sys.exit(f"make_site: {name}, named in {where}, is of no kind the site serves")
        data = read(find(name, folders, where))
        renamed[name] = hashed_name(name, data)
        files[renamed[name]] = data

    for name in sorted({match.group(2) for match in REFERENCE.finditer(page)} - {MANIFEST}):
        take(name, PAGE)
    for icon in manifest.get("icons", []):
        take(icon["src"], MANIFEST)
        icon["src"] = renamed[icon["src"]]
    manifest = json.dumps(manifest, indent=2) + "\n"

    build = content_hash("\n".join([*sorted(files), page, worker, manifest]).encode())
    page = REFERENCE.sub(lambda m: f'{m.group(1)}="{renamed.get(m.group(2), m.group(2))}"',
                         page)
    page = substitute(page, "@BUILD@", build, PAGE)
    kept = {PAGE: CONTENT_TYPES[".html"], MANIFEST: CONTENT_TYPES[".webmanifest"]}
    kept.update({name: CONTENT_TYPES[os.path.splitext(name)[1]] for name in sorted(files)})
    worker = substitute(worker, "@BUILD@", build, SERVICE_WORKER)
    worker = substitute(worker, "/* @FILES@ */ {}", json.dumps(kept, indent=2), SERVICE_WORKER)

    os.makedirs(args.out, exist_ok=True)
    for name, data in files.items():
        path = os.path.join(args.out, name)
        if not (os.path.isfile(path) and read(path) == data):
            write_whole(path, data)
    write_whole(os.path.join(args.out, SERVICE_WORKER), worker.encode())
    write_whole(os.path.join(args.out, MANIFEST), manifest.encode())
    write_whole(os.path.join(args.out, PAGE), page.encode())
    # What an earlier build left, and nothing of this one.
    wanted = set(files) | {PAGE, SERVICE_WORKER, MANIFEST}
    for name in os.listdir(args.out):
        if name not in wanted:
            path = os.path.join(args.out, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
    print(f"make_site: build {build}, {len(wanted)} files in {args.out}")


if __name__ == "__main__":
    main()
