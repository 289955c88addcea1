"""The checks' own tests run their script on small source trees laid out in a temporary folder."""

import os
import subprocess
import sys
import tempfile


def run_on_tree(script, tree, changes):
    """`script --root` on the files of `tree` (relative path: text) with `changes` made to them
    (a text of None leaves the file out); the finished process, its output captured."""
    files = dict(tree)
    files.update(changes)
    with tempfile.TemporaryDirectory() as root:
        for rel, body in files.items():
            if body is None:
                continue
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(body)
        return subprocess.run([sys.executable, script, "--root", root], capture_output=True, text=True)
