#!/usr/bin/env python3
"""Checks that the checked-in files written from the asset catalogue are what the generator writes.

    generated_files_check.py CATALOGUE_FOLDER REPOSITORY

Runs tools/asset_manifest/make_manifest.py into a scratch copy of the files it writes and compares
each with the repository's own; an edit made to one of them by hand and not carried into the
generator would be undone the next time it runs. Exits 1 and prints the first differences if any.
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

GENERATOR = "tools/asset_manifest/make_manifest.py"
# What the generator writes; it also reads the old entry lists, to keep the entries game code wrote.
OUTPUTS = ["game/assets/gelshape.manifest", "game/foundation/compiled_entries.inc",
           "game/foundation/unwritten_entries.inc", "tests/game/catalogue_values.inc"]
SHOWN_DIFF_LINES = 40


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.readlines()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generated_files_check.py CATALOGUE_FOLDER REPOSITORY")
    catalogue, repository = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="generated_files_")
    try:
        for name in OUTPUTS:
            os.makedirs(os.path.dirname(os.path.join(scratch, name)), exist_ok=True)
            shutil.copyfile(os.path.join(repository, name), os.path.join(scratch, name))
        run = subprocess.run([sys.executable, os.path.join(repository, GENERATOR), catalogue, scratch],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("%s failed (exit %d):\n%s%s" % (GENERATOR, run.returncode, run.stdout, run.stderr))
            return 1
        differing = 0
        for name in OUTPUTS:
            kept, written = read_lines(os.path.join(repository, name)), read_lines(os.path.join(scratch, name))
            if kept == written:
                continue
            differing += 1
            diff = list(difflib.unified_diff(kept, written, name + " (checked in)", name + " (generated)", n=1))
            print("%s differs from what %s writes (%d diff lines); the first:" % (name, GENERATOR, len(diff)))
            sys.stdout.writelines(diff[:SHOWN_DIFF_LINES])
        if differing:
            print("%d of %d generated files differ: carry the edit into the generator" % (differing, len(OUTPUTS)))
            return 1
        print("the %d generated files are what %s writes" % (len(OUTPUTS), GENERATOR))
        return 0
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    sys.exit(main())
