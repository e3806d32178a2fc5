// The files a run writes for tests and tools: the headless report (JSON, to a
// file or standard output) and the reports beside each screenshot.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace hop {

// JSON text of `value`, with a newline. Every text in it is valid UTF-8
// already; replacing keeps the dump from ever throwing.
std::string DumpJson(const nlohmann::json& value, int indent);

// Writes `text` to the file `where` or, for "-", to standard output. A write
// that fails, even only when flushed or closed (a full disk), is an error,
// written to standard error; returns false then.
bool WriteReport(const std::string& where, const std::string& text);

// Beside a picture just written (FILE.png): what is on it (FILE.json, see
// game/ui/ScreenReport) and, when `sceneOnScreen` names a file, where things are in
// the scene (app/SceneOnScreen) in it, or for the `shot`-th of several
// pictures in it with "-shot" before its extension.
void WritePictureReports(const std::string& png, int shot, const std::string& sceneOnScreen);

}  // namespace hop
