#pragma once

#include <string_view>

namespace engine::renderlog
{

// Engine-internal: errors of the renderer go to the engine log. Once() writes a given key's
// message only the first time, so a fault repeated every frame cannot flood the log.
void Error(std::string_view message);
void Warning(std::string_view message);
void Info(std::string_view message);
void Once(std::string_view key, std::string_view message);

} // namespace engine::renderlog
