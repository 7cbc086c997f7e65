#pragma once
// Screenshots: what a renderer's output holds, or the platform's stage drawn off screen, written as PNG files.

#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/log.h"

namespace pf {

class Platform;

// Writes what the renderer's output holds now as a PNG file, whole or not at all; false (with a log line and,
// when asked, why) when that fails.
bool saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, Log& log,
                     std::string* error = nullptr);
// Draws the platform's stage into a software surface of width by height pixels and writes it as a PNG file,
// whole or not at all; false (and, when asked, why) when that fails.
bool writeStagePng(Platform& platform, int width, int height, const std::filesystem::path& file,
                   std::string* error = nullptr);

}  // namespace pf
