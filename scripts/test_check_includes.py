#!/usr/bin/env python3
"""Small trees of sources and what check_includes.py says about each."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_includes import violations  # noqa: E402


def found(files):
    """The violations in a tree made of files {path: text}, as (path, line) pairs."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            file = pathlib.Path(root, path)
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(text)
        return [tuple(line.split(":")[:2]) for line in violations(pathlib.Path(root))]


class CheckIncludesTest(unittest.TestCase):
    def test_allowed_includes_pass(self):
        self.assertEqual(found({
            "platform/core/Engine.cpp": '#include "platform/core/Engine.h"\n#include <vector>\n',
            "platform/desktop/Window.cpp": "#include <GLFW/glfw3.h>\n#include <GLES3/gl3.h>\n",
            "platform/render/gl/GlModels.cpp": '#include "platform/render/gl/GlModels.h"\n',
            "game/ui/Menu.cpp": '#include "platform/ui/Button.h"\n#include "game/ui/Menu.h"\n',
            "app/main.cpp": '#include "platform/desktop/DesktopPlatform.h"\n#include "game/flow/Start.h"\n',
        }), [])

    def test_each_forbidden_include_is_found(self):
        cases = [
            ("platform/core/Engine.cpp", '#include "game/flow/GameManager.h"'),
            ("platform/ui/Button.h", "#include <app/CommandLine.h>"),
            ("platform/render/Model.cpp", '#include "../../game/look/Colors.h"'),
            ("game/ui/Menu.cpp", '#include "platform/desktop/DesktopPlatform.h"'),
            ("game/flow/Start.cpp", '#include "platform/web/WebPlatform.h"'),
            ("game/flow/Start.h", '#  include "platform/headless/HeadlessPlatform.h"'),
            ("game/look/Look.cpp", '#include "platform/render/gl/GlRenderer.h"'),
            ("game/sound/Sounds.cpp", '#include "../../platform/audio/openal/OpenAlAudio.h"'),
            ("game/look/Look.cpp", "#include <GLES3/gl3.h>"),
            ("game/look/Look.cpp", "#include <EGL/egl.h>"),
            ("game/input/Keys.cpp", "#include <GLFW/glfw3.h>"),
            ("game/sound/Sounds.cpp", "#include <AL/al.h>"),
            ("game/flow/Start.cpp", "#include <emscripten/html5.h>"),
        ]
        for path, line in cases:
            with self.subTest(path=path, line=line):
                self.assertEqual(found({path: f"// first\n{line}\n"}), [(path, "2")])

    def test_text_that_is_not_an_include_is_ignored(self):
        self.assertEqual(found({
            "game/ui/Menu.cpp": '// never #include "platform/web/WebPlatform.h" here\n'
                                'const char* k = "#include <GLES3/gl3.h>";\n',
            "platform/core/Notes.md": '#include "game/flow/GameManager.h"\n',
        }), [])


if __name__ == "__main__":
    unittest.main()
