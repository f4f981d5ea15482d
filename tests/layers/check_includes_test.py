#!/usr/bin/env python3
"""The include check on small trees of its own: each case a README table and a few files, and the faults
the check must name (file:line and the edge), or none."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

TABLE = """| module | folder | may include |
|---|---|---|
| `engine_core` | `engine/core` | nothing |
| `engine_scene` | `engine/scene` | `engine_core` |
| `engine_device` | `engine/device` | `engine_scene` |
| `engine_sdl` | `engine/sdl` | `engine_device` |
| `engine_web` | `engine/web` | `engine_device` |
| `game_shell` | `game/shell` | `engine_scene` |
| `velkoris_app` | `app` | `game_shell` `engine_sdl` |
"""

CASES = [
    ("includes along the table, and a header beside the file by its own name",
     TABLE, {"engine/scene/Scene.h": '#include "engine/core/Log.h"\n#include "Other.h"\n',
             "engine/scene/Other.h": "", "engine/core/Log.h": "#include <vector>\n#include \"stb_image.h\"\n",
             "app/main.cpp": '#include "engine/core/Log.h"\n#include "game/shell/SA.h"\n'}, []),
    ("an upward include",
     TABLE, {"engine/core/Engine.h": '#pragma once\n\n#include "engine/scene/Scene.h"\n',
             "engine/scene/Scene.h": ""},
     ["engine/core/Engine.h:3: engine_core -> engine_scene (engine/scene/Scene.h)"]),
    ("an upward include by a header's own name, beside nothing of its module",
     TABLE, {"engine/core/Engine.cpp": '#include "../scene/Scene.h"\n', "engine/scene/Scene.h": ""},
     ["engine/core/Engine.cpp:1: engine_core -> engine_scene (engine/scene/Scene.h)"]),
    ("one back end including another",
     TABLE, {"engine/web/WebServices.h": '#include "engine/device/AlertQueue.h"\n#include "engine/sdl/SdlServices.h"\n',
             "engine/device/AlertQueue.h": "", "engine/sdl/SdlServices.h": ""},
     ["engine/web/WebServices.h:2: engine_web -> engine_sdl (engine/sdl/SdlServices.h)"]),
    ("the engine including the game",
     TABLE, {"engine/scene/Scene.cpp": '#include "game/shell/SA.h"\n', "game/shell/SA.h": ""},
     ["engine/scene/Scene.cpp:1: engine_scene -> game_shell (game/shell/SA.h)"]),
    ("a folder without a row",
     TABLE, {"engine/gl/GlRenderer.cpp": '#include "engine/core/Log.h"\n', "engine/core/Log.h": ""},
     ["engine/gl/GlRenderer.cpp:1: no row of the module table holds this folder"]),
    ("two folders that name each other in the table",
     TABLE.replace("| `engine_core` | `engine/core` | nothing |", "| `engine_core` | `engine/core` | `engine_scene` |"),
     {"engine/core/Log.h": ""},
     ["module table: cycle engine_core -> engine_scene -> engine_core"]),
    ("a row naming a module that has none",
     TABLE.replace("`engine_device` |\n| `engine_web`", "`engine_gpu` |\n| `engine_web`"),
     {"engine/core/Log.h": ""}, ["module engine_sdl may include engine_gpu, which has no row"]),
]


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for what, table, files, want in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
                    f.write("# A game\n\n" + table)
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                faults, _ = check_includes.check(root)
                self.assertEqual(len(faults), len(want), faults)
                for fault, start in zip(faults, want):
                    self.assertIn(start, fault)


if __name__ == "__main__":
    unittest.main()
