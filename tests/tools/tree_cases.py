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


def check_cases(test, script, tree, cases):
    """Each case (what, changes, fails, text the report holds) run on the tree as a subtest of
    `test`: the status says whether it fails, and the output holds the text."""
    for what, changes, fails, text in cases:
        with test.subTest(what):
            run = run_on_tree(script, tree, changes)
            test.assertEqual(run.returncode, 1 if fails else 0, run.stdout + run.stderr)
            test.assertIn(text, run.stdout)
